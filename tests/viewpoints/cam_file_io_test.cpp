/*
 * Tests readCamFile and writeCamFile against real files in a temporary folder: random round trips,
 * read results for missing, oversized, text and foreign files, failed writes, and writers killed
 * mid-write in a forked child. Generator builds a ViewpointFile from a seeded std::mt19937, so
 * each seed gives the same file on every run. expectSameFile compares poses within a tolerance,
 * copies the written poses over the read ones, and then compares the files whole. Writes go
 * through a ".tmp" file beside the target, and the tests check that it is gone once a write
 * returns.
 */
#include "viewpoints/cam_file.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zelto {
namespace {

// ---- Generated files ----

class Generator {
 public:
  // Draws every value from one engine, so the order of the calls below fixes the file for each
  // seed.
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  ViewpointFile file() {
    ViewpointFile f;
    // Each list is present with even odds and then holds 0 to 6 viewpoints. An absent list stays
    // empty.
    for (ViewKind kind : {ViewKind::Interior, ViewKind::Exterior, ViewKind::Static}) {
      ViewpointList& list = f.list(kind);
      list.present = chance();
      const int n = list.present ? pick(0, 6) : 0;
      for (int i = 0; i < n; ++i) list.viewpoints.push_back(viewpoint(kind));
    }
    f.settingsPresent = chance();
    if (f.settingsPresent) f.settings = settings();
    f.levelsPresent = chance();
    if (f.levelsPresent) f.levels = {levels(), levels()};
    return f;
  }

 private:
  Viewpoint viewpoint(ViewKind kind) {
    Viewpoint v = makeViewpoint(kind);
    v.name = name();
    // Static viewpoints get no offsets. offsetX spans ±1e7 units, offsetY and offsetZ span ±32767,
    // and offsetZ is rounded to a whole unit.
    const double linear = 32767, extreme = 1e7;
    v.pose.offsetX = kind == ViewKind::Static ? 0 : real(-extreme, extreme);
    v.pose.offsetY = kind == ViewKind::Static ? 0 : real(-linear, linear);
    v.pose.offsetZ = kind == ViewKind::Static ? 0 : std::round(real(-linear, linear));
    v.pose.heading = real(-1e6, 1e6);
    v.pose.pitch = real(-16384, 16384);
    v.pose.bank = pick(0, 1) ? 0 : real(-32768, 32768);
    v.pose.zoom = pick(0, 1) ? 64 : real(1e-6, 1e6);
    if (kind == ViewKind::Static) {
      // One static anchor in five sits exactly on a pole, so latitude ±90 is covered.
      v.pose.anchorLatitudeDeg = pick(0, 4) == 0 ? (pick(0, 1) ? 90.0 : -90.0) : real(-90, 90);
      // Longitude stays below 180; the decoder returns anchors in [-180, 180) (see cam_file_test).
      v.pose.anchorLongitudeDeg = real(-180, 179.999999);
      v.pose.anchorAltitudeMetres = real(-500, 20000);
    }
    v.curve = static_cast<std::uint32_t>(pick(0, 7));
    v.easing = static_cast<std::uint32_t>(pick(0, 2));
    // Multiples of 50 from 100 to 100 + 50 × 198 = 10000. This is the grid the decoder snaps to,
    // so these times read back unchanged.
    v.transitionMs = 100 + 50 * pick(0, 198);
    v.hasKey = chance();
    // Without a key the binding is left at its default, so the whole-file comparison still holds.
    v.key = v.hasKey ? input::KeyBinding{static_cast<std::uint16_t>(pick(0x30, 0x5A)),
                                         static_cast<std::uint16_t>(pick(0, 7))}
                     : input::KeyBinding{};
    v.hasButton = chance();
    if (v.hasButton) {
      // The last two fields stay within 0–143 and 0–7, the limits that cam_file_test shows are
      // kept on read (144 and 8 are dropped).
      v.button = {static_cast<std::uint16_t>(pick(0, 65535)), static_cast<std::uint16_t>(pick(0, 65535)),
                  static_cast<std::uint16_t>(pick(0, 3)), static_cast<std::uint16_t>(pick(0, 143)),
                  static_cast<std::uint16_t>(pick(0, 7))};
    }
    // Static viewpoints lose their levels on read, so only the other kinds get them.
    if (kind != ViewKind::Static) v.effects = levels();
    return v;
  }

  std::wstring name() {
    // Names mix non-ASCII letters, spaces and punctuation to exercise the name encoding.
    static const wchar_t* const kParts[] = {L"Pilot", L"Caf\u00e9", L"\u65e5\u672c", L"\u0416\u0443\u043a",
                                            L"wing tip", L"\u00df", L"#1", L"[x]"};
    std::wstring n = kParts[pick(0, 7)];
    n += L' ';
    n += kParts[pick(0, 7)];
    // For one name in four, a code point above U+FFFF is appended: two wchar_t units where wchar_t
    // is 2 bytes, otherwise one.
    if (pick(0, 3) == 0) {  // a character beyond the basic plane, as a surrogate pair on Windows
      if constexpr (sizeof(wchar_t) == 2) {
        n += {static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE80)};
      } else {
        n += static_cast<wchar_t>(0x1F680);
      }
    }
    return n;
  }

  CameraSettings settings() {
    // Only stored parameters are changed. Each value is drawn within its range and snapped, so
    // what is read back equals what was written.
    CameraSettings s = defaultCameraSettings();
    for (int k = 0; k < kViewKindCount; ++k) {
      for (int g = 0; g < kInputGroupCount; ++g) {
        for (int p = 0; p < kCameraParameterCount; ++p) {
          const auto group = static_cast<InputGroup>(g);
          const auto parameter = static_cast<CameraParameter>(p);
          if (!isStoredCameraParameter(group, parameter)) continue;
          const SnapRange range = cameraParameterRange(viewKindOfIndex(k), group, parameter);
          s.kinds[k][group][parameter] = *range.snap(real(range.min, range.max));
        }
      }
    }
    return s;
  }

  EffectLevels levels() {
    EffectLevels l;
    // Levels 0–100. The decoder caps higher values (200 reads as 100 in cam_file_test).
    for (std::uint8_t& v : l.levels) v = static_cast<std::uint8_t>(pick(0, 100));
    return l;
  }

  bool chance() { return pick(0, 1) == 1; }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

  std::mt19937 random_;
};

// The pose goes through metres and degrees: equal within far less than one unit.
void expectSamePose(const CameraPose& a, const CameraPose& b) {
  const double pairs[][2] = {{a.offsetX, b.offsetX}, {a.offsetY, b.offsetY}, {a.offsetZ, b.offsetZ},
                             {a.heading, b.heading}, {a.pitch, b.pitch},     {a.bank, b.bank},
                             {a.zoom, b.zoom},       {a.anchorLatitudeDeg, b.anchorLatitudeDeg},
                             {a.anchorLongitudeDeg, b.anchorLongitudeDeg},
                             {a.anchorAltitudeMetres, b.anchorAltitudeMetres}};
  // The tolerance is relative above magnitude 1 and absolute below it. For example, a heading of
  // 5e5 may differ by 0.5 units.
  for (const auto& p : pairs) EXPECT_NEAR(p[0], p[1], 1e-6 * std::max(1.0, std::fabs(p[0])));
}

// read is taken by value so its poses can be overwritten before the exact comparison.
void expectSameFile(const ViewpointFile& written, ViewpointFile read) {
  for (ViewKind kind : {ViewKind::Interior, ViewKind::Exterior, ViewKind::Static}) {
    auto& got = read.list(kind).viewpoints;
    const auto& want = written.list(kind).viewpoints;
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      expectSamePose(want[i].pose, got[i].pose);
      // With the poses made equal, every other field must match exactly in the comparison below.
      got[i].pose = want[i].pose;
    }
  }
  EXPECT_EQ(read, written);
}

class CamFileIo : public TempFolderTest {};

TEST_F(CamFileIo, EveryWrittenFileReadsBackEqual) {
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    const ViewpointFile file = Generator(seed).file();
    ASSERT_TRUE(writeCamFile(path("viewpoints.cam"), file));
    const CamFileRead read = readCamFile(path("viewpoints.cam"));
    ASSERT_EQ(read.result, CamReadResult::Read);
    EXPECT_FALSE(read.converted);
    expectSameFile(file, read.file);
    // A successful write leaves no temporary file behind.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "viewpoints.cam.tmp"));
  }
}

TEST_F(CamFileIo, ResultsTellMissingFromUnreadable) {
  // A missing file and a missing folder both read as Missing. A path naming a folder reads as
  // Unreadable.
  EXPECT_EQ(readCamFile(path("none.cam")).result, CamReadResult::Missing);
  EXPECT_EQ(readCamFile(path("no folder/none.cam")).result, CamReadResult::Missing);
  EXPECT_EQ(readCamFile(folder_.wstring()).result, CamReadResult::Unreadable);

  ViewpointFile big;
  big.list(ViewKind::Interior).present = true;
  Viewpoint v = makeViewpoint(ViewKind::Interior);
  v.name = std::wstring(1000, L'x');
  // 1100 viewpoints with 1000-character names go past kMaxCamFileBytes. Writing succeeds, but
  // reading refuses the file.
  big.list(ViewKind::Interior).viewpoints.assign(1100, v);  // a little over 1 MiB
  ASSERT_TRUE(writeCamFile(path("big.cam"), big));
  ASSERT_GT(std::filesystem::file_size(folder_ / "big.cam"), kMaxCamFileBytes);
  EXPECT_EQ(readCamFile(path("big.cam")).result, CamReadResult::Unreadable);

  // A file with the text-format header reads as Read and is marked converted.
  std::ofstream(folder_ / "text.cam") << "ZELTO CAM 4\n[Exterior]\nWing\t1\t2\t3\t0\t0\t1\n";
  const CamFileRead text = readCamFile(path("text.cam"));
  EXPECT_EQ(text.result, CamReadResult::Read);
  EXPECT_TRUE(text.converted);
  EXPECT_EQ(text.file.list(ViewKind::Exterior).viewpoints.size(), 1u);

  // Bytes with neither the binary nor the text header are Unreadable and not converted.
  std::ofstream(folder_ / "foreign.cam") << "PK\x03\x04 not ours";
  const CamFileRead foreign = readCamFile(path("foreign.cam"));
  EXPECT_EQ(foreign.result, CamReadResult::Unreadable);
  EXPECT_FALSE(foreign.converted);
}

TEST_F(CamFileIo, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  ViewpointFile old;
  // The old file holds only a settings section, so it is easy to tell apart from next.
  old.settingsPresent = true;
  ASSERT_TRUE(writeCamFile(path("viewpoints.cam"), old));
  ViewpointFile next = Generator(7).file();
  // The temporary name taken by a folder: the write fails before the replacement.
  std::filesystem::create_directory(folder_ / "viewpoints.cam.tmp");
  // The write fails and the old file stays readable and unchanged.
  EXPECT_FALSE(writeCamFile(path("viewpoints.cam"), next));
  std::filesystem::remove(folder_ / "viewpoints.cam.tmp");
  EXPECT_EQ(readCamFile(path("viewpoints.cam")).file, old);
  // The target a folder: the temporary file is written, the replacement fails.
  std::filesystem::create_directory(folder_ / "target.cam");
  // The temporary file is written, but replacing a folder with it fails. The folder stays and the
  // temporary file is removed.
  EXPECT_FALSE(writeCamFile(path("target.cam"), next));
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "target.cam"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "target.cam.tmp"));
  EXPECT_FALSE(writeCamFile(path("no folder/viewpoints.cam"), next));
}

// A process killed at any moment of a write leaves the old file or the new one, whole.
TEST_F(CamFileIo, KilledWriterLeavesTheOldFileOrTheNewOne) {
  ViewpointFile a = Generator(11).file(), b = Generator(12).file();
  for (ViewpointFile* f : {&a, &b}) {
    f->list(ViewKind::Interior).present = true;
    Viewpoint v = makeViewpoint(ViewKind::Interior);
    v.name = f == &a ? L"old" : L"new";
    // 3000 viewpoints named "old" or "new" make each write long enough to be cut off part way.
    f->list(ViewKind::Interior).viewpoints.assign(3000, v);  // large enough to be caught mid-write
  }
  const std::wstring target = path("viewpoints.cam");
  ASSERT_TRUE(writeCamFile(target, a));
  // The file on disk is compared byte for byte with these two encodings.
  const std::vector<std::uint8_t> bytesA = encodeCamFile(a), bytesB = encodeCamFile(b);
  std::mt19937 random(5);
  int sawOld = 0, sawNew = 0;
  for (int round = 0; round < 40; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child writes b, then a, in turn and never returns, so it only ends when it is killed.
      for (int i = 0;; ++i) writeCamFile(target, i % 2 ? a : b);
    }
    // The child is killed after a random 0.2 to 20 ms.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 20000)(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::vector<std::uint8_t> bytes;
    std::ifstream in(folder_ / "viewpoints.cam", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    // Whatever moment the kill came, the target must hold one whole encoding, never a mix or a
    // partial file.
    ASSERT_TRUE(bytes == bytesA || bytes == bytesB) << "round " << round << ": " << bytes.size() << " bytes";
    (bytes == bytesA ? sawOld : sawNew)++;
    EXPECT_EQ(readCamFile(target).result, CamReadResult::Read);
  }
  // A write that follows a killed one goes through, over the temporary file left behind.
  EXPECT_TRUE(writeCamFile(target, a));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "viewpoints.cam.tmp"));
  EXPECT_GT(sawOld + sawNew, 0);
}

}  // namespace
}  // namespace zelto

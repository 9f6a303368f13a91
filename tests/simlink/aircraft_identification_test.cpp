/*
 * Tests reading the loaded aircraft's identity from simulator memory through FakeProcessMemory.
 * findAircraftPointerVariable accepts only an accessor routine that loads one fixed address and
 * returns. readAircraftIdentity follows pointers from that variable to a path buffer and requires
 * the path to lie under the aircraft folder. It then names the aircraft by the rest of the path,
 * reads aircraft.cfg for the tail position and copies view records from the window record. SetUp
 * builds the whole chain, so each test only sets a path or breaks one link.
 */
#include "simlink/aircraft_identification.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/sim_layout.h"
#include "tests/support/temp_folder.h"  // before the fakes: zelto::testing hides ::testing there
#include "tests/simlink/fake_process_memory.h"

namespace zelto {
namespace {

// Separate fixed addresses give each region its own range; 0x7FFF0000 lies in no region and serves
// as an unreadable address.
constexpr std::uint32_t kRecord = 0x10000;
constexpr std::uint32_t kAccessor = 0x20000;
constexpr std::uint32_t kVariable = 0x30000;
constexpr std::uint32_t kP = 0x40000, kQ = 0x50000, kR = 0x60000;
constexpr std::uint32_t kWindowRecord = 0x70000;

// The simulator's memory with the aircraft's chain: record +68 -> accessor -> variable -> p,
// p + 12 -> q, q + 8 -> r, r + 8: the path.
class AircraftIdentificationTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    aircraftFolder = (folder_ / "Aircraft").wstring();
    record = memory.add(kRecord, 128);
    accessor = memory.add(kAccessor, 16);
    variable = memory.add(kVariable, 4);
    p = memory.add(kP, 16);
    q = memory.add(kQ, 16);
    // r holds 8 bytes before a 260-byte path buffer.
    r = memory.add(kR, 8 + 260);
    windowRecord = memory.add(kWindowRecord, sim::kViewRecords + 56 * 32);
    put(record, 68, kAccessor);
    const std::uint8_t code[6] = {0xA1, 0x00, 0x00, 0x03, 0x00, 0xC3};  // mov eax, [0x30000]; ret
    std::memcpy(accessor, code, sizeof code);
    put(variable, 0, kP);
    put(p, 12, kQ);
    put(q, 8, kR);
    // The first 56 bytes after sim::kViewRecords are numbered 1 to 56, so tests can see where the
    // copied view record starts and ends.
    for (int i = 0; i < 56; ++i) windowRecord[sim::kViewRecords + i] = static_cast<std::uint8_t>(i + 1);
  }

  static void put(unsigned char* at, std::uint32_t offset, std::uint32_t value) {
    std::memcpy(at + offset, &value, sizeof value);
  }
  void setPath(const std::string& path) {
    // The whole buffer is zeroed first, so a shorter path is terminated even after a longer one.
    // At most 260 bytes are copied, so a longer path has no terminator.
    std::memset(r + 8, 0, 260);
    std::memcpy(r + 8, path.data(), std::min<std::size_t>(path.size(), 260));
  }
  // The narrow form is what the simulator's buffer would hold.
  std::string folderBytes() const { return (folder_ / "Aircraft").string(); }
  std::optional<AircraftIdentity> identify() {
    // kVariable is passed directly, skipping the accessor search, which is tested on its own.
    return readAircraftIdentity(memory, kVariable, kWindowRecord, aircraftFolder);
  }

  testing::FakeProcessMemory memory;
  std::wstring aircraftFolder;
  unsigned char *record, *accessor, *variable, *p, *q, *r, *windowRecord;
};

TEST_F(AircraftIdentificationTest, AccessorMustLoadAnAbsoluteAddressAndReturn) {
  EXPECT_EQ(findAircraftPointerVariable(memory, kRecord), kVariable);
  const struct {
    const char* what;
    int offset;
    std::uint8_t byte;
  } cases[] = {{"mov eax, [reg] instead", 0, 0x8B}, {"ret n instead", 5, 0xC2}, {"no ret", 5, 0x90}};
  // Each case breaks one byte of the routine and restores it, so the next case starts from a
  // routine that passes.
  for (const auto& c : cases) {
    const std::uint8_t kept = accessor[c.offset];
    accessor[c.offset] = c.byte;
    EXPECT_FALSE(findAircraftPointerVariable(memory, kRecord)) << c.what;
    accessor[c.offset] = kept;
  }
  // A null record, a null routine pointer at +68 and an unmapped routine all fail.
  EXPECT_FALSE(findAircraftPointerVariable(memory, 0));
  put(record, 68, 0);
  EXPECT_FALSE(findAircraftPointerVariable(memory, kRecord));
  put(record, 68, 0x7FFF0000);  // unreadable routine
  EXPECT_FALSE(findAircraftPointerVariable(memory, kRecord));
}

TEST_F(AircraftIdentificationTest, NestedFolderWithItsConfiguration) {
  const std::filesystem::path plane = folder_ / "Aircraft" / "Group" / "Plane";
  std::filesystem::create_directories(plane);
  std::ofstream(plane / "aircraft.cfg") << "[airplane_geometry]\r\nhtail_pos_lon = -17.25 // tail\r\n";
  // In any case of the folder's letters, with a separator after the folder's path.
  std::string path = folderBytes();
  for (char& c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string nested = "/Group/Plane/";
  setPath(path + nested);
  // The folder is given in a different case from the buffer, so matching must ignore case.
  aircraftFolder = (folder_ / "aircraft").wstring();
  // The native test runs in a case-sensitive file system: the configuration is found under the
  // path as the simulator gives it only when the case matches, so read it once each way.
  std::optional<AircraftIdentity> id = identify();
  ASSERT_TRUE(id);
  // The trailing separator is dropped and the buffer's own separators are kept.
  EXPECT_EQ(id->name, L"Group/Plane");
  setPath(folderBytes() + nested);
  id = identify();
  ASSERT_TRUE(id);
  EXPECT_EQ(id->name, L"Group/Plane");
  EXPECT_EQ(id->cfgPath, (plane / "aircraft.cfg").wstring());
  EXPECT_TRUE(id->htailKnown);
  // The trailing comment after the number is not part of the value.
  EXPECT_EQ(id->htailPosLon, -17.25);
  EXPECT_EQ(id->viewRecord[0], 1);
  EXPECT_EQ(id->viewRecord[55], 56);
}

TEST_F(AircraftIdentificationTest, FolderWithoutConfigurationKeepsItsIdentity) {
  setPath(folderBytes() + "/Bare");
  const std::optional<AircraftIdentity> id = identify();
  ASSERT_TRUE(id);
  EXPECT_EQ(id->name, L"Bare");
  EXPECT_FALSE(id->htailKnown);
  // A missing configuration only leaves the tail unknown, with a zero position.
  EXPECT_EQ(id->htailPosLon, 0);
}

TEST_F(AircraftIdentificationTest, NullLinksAndFailedReadsGiveNoIdentity) {
  setPath(folderBytes() + "/Plane");
  ASSERT_TRUE(identify());
  const struct {
    const char* what;
    unsigned char* at;
    std::uint32_t offset;
  } links[] = {{"p", variable, 0}, {"q", p, 12}, {"r", q, 8}};
  // Each link is set to null and then to an unmapped address, and must fail both times. It is then
  // restored so only one link is broken at a time.
  for (const auto& l : links) {
    std::uint32_t kept;
    std::memcpy(&kept, l.at + l.offset, 4);
    put(l.at, l.offset, 0);
    EXPECT_FALSE(identify()) << l.what << " null";
    put(l.at, l.offset, 0x7FFF0000);
    EXPECT_FALSE(identify()) << l.what << " unreadable";
    put(l.at, l.offset, kept);
  }
  // Only the view-record read fails, so every other link of the chain still resolves.
  memory.fault = [](bool, std::uint32_t address, std::uint32_t) { return address == kWindowRecord + sim::kViewRecords; };
  EXPECT_FALSE(identify()) << "view record unreadable";
}

TEST_F(AircraftIdentificationTest, PathMustLieInsideTheAircraftFolder) {
  const std::string folder = folderBytes();
  // The folder itself, the folder with only separators, a sibling sharing its prefix, ".." escapes
  // and a shortened folder name all fall outside it.
  const std::string outside[] = {
      "/elsewhere/Plane", folder, folder + "/", folder + "//", folder + "2/Plane",
      folder + "/../Plane", folder + "/Group/../../Plane", folder.substr(0, folder.size() - 1)};
  for (const std::string& path : outside) {
    setPath(path);
    EXPECT_FALSE(identify()) << path;
  }
}

TEST_F(AircraftIdentificationTest, PathIsAnsiTextCutAt259Bytes) {
  setPath(folderBytes() + "/Caf\xe9");  // Latin-1 natively: the system's ANSI code page on Windows
  std::optional<AircraftIdentity> id = identify();
  ASSERT_TRUE(id);
  EXPECT_EQ(id->name, L"Caf\u00e9");

  const std::string prefix = folderBytes() + "/";
  setPath(prefix + std::string(300 - prefix.size(), 'x'));  // no terminator in the 260 bytes
  id = identify();
  ASSERT_TRUE(id);
  // The reader uses at most 259 of the 260 bytes, so the name is 259 bytes less the prefix, all x.
  EXPECT_EQ(id->name, std::wstring(259 - prefix.size(), L'x'));
}

// Wide paths: letter case, doubled and trailing separators are ignored, while a "." component or
// an empty folder gives no name.
TEST(AircraftName, RestOfThePathAfterTheFolder) {
  EXPECT_EQ(aircraftNameOf(L"C:\\FS9\\Aircraft\\c172", L"C:\\FS9\\Aircraft"), L"c172");
  EXPECT_EQ(aircraftNameOf(L"c:\\fs9\\aircraft\\\\Group\\Plane\\", L"C:\\FS9\\Aircraft\\"), L"Group\\Plane");
  EXPECT_FALSE(aircraftNameOf(L"C:\\FS9\\Aircraft\\.\\x", L"C:\\FS9\\Aircraft"));
  EXPECT_FALSE(aircraftNameOf(L"C:\\FS9\\Aircraft\\x", L""));
}

}  // namespace
}  // namespace zelto

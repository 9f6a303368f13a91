// The launch marker in the simulator's Modules folder: written only when its content changes,
// deleted when launching with the simulator is off.
#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/launch_marker.h"
#include "app/log.h"
#include "common/whole_file.h"
#include "tests/support/temp_folder.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

// Fixture that treats the temp folder as the simulator folder and makes the Modules subfolder in
// which the marker is expected.
class LaunchMarkerFile : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    fs::create_directory(folder_ / "Modules");
  }
  std::wstring simulator() const { return folder_.wstring(); }
  fs::path marker() const { return folder_ / "Modules" / "ZeltoFS9.launch"; }
  // Reads the marker back with a 1 MiB cap; a read that does not report Read fails the calling
  // test through EXPECT_EQ, and the vector is returned anyway.
  std::vector<std::uint8_t> markerBytes() const {
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(FileReadStatus::Read, readWholeFile(marker().wstring(), 1 << 20, bytes));
    return bytes;
  }
  // Moves the marker's write time a year back, so an unchanged time after a later update shows the
  // file was not rewritten.
  void ageMarker() { fs::last_write_time(marker(), fs::last_write_time(marker()) - std::chrono::hours(24 * 365)); }
};

TEST(LaunchMarkerContent, IsTheProgramPathInUtf16LittleEndianWithoutTerminator) {
  // Each UTF-16 unit is written low byte first with no terminating zero unit: the backslash gives
  // '\\',0 and U+20AC gives 0xAC,0x20, while an empty path gives no bytes at all.
  EXPECT_EQ((std::vector<std::uint8_t>{'C', 0, ':', 0, '\\', 0, 0xE9, 0x00, 0xAC, 0x20}),
            launchMarkerContent(L"C:\\\u00e9\u20ac"));
  EXPECT_TRUE(launchMarkerContent(L"").empty());
}

TEST_F(LaunchMarkerFile, LivesInTheModulesFolder) {
  EXPECT_EQ(marker().wstring(), launchMarkerPath(simulator()));
}

TEST_F(LaunchMarkerFile, OnWritesOnceMovedProgramRewritesOffDeletes) {
  const std::wstring program = L"C:\\Program Files\\Zelto\\Zelto.exe";
  ASSERT_TRUE(updateLaunchMarker(simulator(), true, program));
  EXPECT_EQ(launchMarkerContent(program), markerBytes());

  // Same content: the file is left as it is.
  ageMarker();
  const fs::file_time_type aged = fs::last_write_time(marker());
  ASSERT_TRUE(updateLaunchMarker(simulator(), true, program));
  EXPECT_EQ(aged, fs::last_write_time(marker()));

  const std::wstring moved = L"D:\\Zelto\\Zelto.exe";
  // A different program path replaces the content, and no .tmp sibling of the marker remains
  // afterwards.
  ASSERT_TRUE(updateLaunchMarker(simulator(), true, moved));
  EXPECT_EQ(launchMarkerContent(moved), markerBytes());
  EXPECT_FALSE(fs::exists(marker().string() + ".tmp"));

  // With the setting off the marker is deleted, whatever program path is passed.
  ASSERT_TRUE(updateLaunchMarker(simulator(), false, moved));
  EXPECT_FALSE(fs::exists(marker()));
}

TEST_F(LaunchMarkerFile, OffWithoutMarkerSucceeds) {
  // Turning off with no marker, or even with no simulator folder, counts as success because there
  // is nothing to delete.
  EXPECT_TRUE(updateLaunchMarker(simulator(), false, L"C:\\Zelto.exe"));
  EXPECT_TRUE(updateLaunchMarker((folder_ / "no simulator here").wstring(), false, L"C:\\Zelto.exe"));
}

TEST_F(LaunchMarkerFile, DamagedOrForeignMarkerIsReplaced) {
  // 70000 bytes of plain text stand for a damaged or foreign marker; it is overwritten with the
  // right content rather than reported as a failure.
  std::ofstream(marker(), std::ios::binary) << std::string(70000, 'x');
  ASSERT_TRUE(updateLaunchMarker(simulator(), true, L"C:\\Zelto.exe"));
  EXPECT_EQ(launchMarkerContent(L"C:\\Zelto.exe"), markerBytes());
}

TEST_F(LaunchMarkerFile, FailuresAndNothingToDo) {
  EXPECT_FALSE(updateLaunchMarker(simulator(), true, L""));  // the program's path is unknown
  EXPECT_FALSE(fs::exists(marker()));
  // A simulator folder that does not exist cannot take the marker, so turning on reports failure
  // there, unlike turning off.
  EXPECT_FALSE(updateLaunchMarker((folder_ / "no simulator here").wstring(), true, L"C:\\Zelto.exe"));
  EXPECT_TRUE(updateLaunchMarker(L"", true, L"C:\\Zelto.exe"));  // no simulator folder known yet
}

// Captures every log line into lines_ through the log observer; TearDown unhooks the observer
// before lines_ is destroyed so no later log call writes into a dead vector.
class LaunchMarkerUpkeepTest : public LaunchMarkerFile {
 protected:
  void SetUp() override {
    LaunchMarkerFile::SetUp();
    // The lambda captures nothing so it can convert to a plain function pointer, and the vector
    // comes back through the context pointer instead.
    setLogObserver([](void* context, const char* message) {
      static_cast<std::vector<std::string>*>(context)->push_back(message);
    }, &lines_);
  }
  void TearDown() override {
    setLogObserver(nullptr, nullptr);
    LaunchMarkerFile::TearDown();
  }
  std::vector<std::string> lines_;
};

TEST_F(LaunchMarkerUpkeepTest, ActsOnlyWhenTheFolderOrTheSettingChanges) {
  // The upkeep acts only when the folder or the setting differs from the previous tick; a tick
  // with the same pair does nothing, even after the marker was removed from disk in between.
  LaunchMarkerUpkeep upkeep;
  const std::wstring program = L"C:\\Zelto\\Zelto.exe";
  upkeep.tick(L"", true, program);  // no simulator folder known yet
  EXPECT_TRUE(lines_.empty());

  upkeep.tick(simulator(), true, program);
  EXPECT_TRUE(fs::exists(marker()));
  upkeep.tick(simulator(), true, program);
  fs::remove(marker());
  upkeep.tick(simulator(), true, program);  // nothing changed: not put back
  EXPECT_FALSE(fs::exists(marker()));

  // Off then on are two changes, so the marker is deleted and then written again, and each change
  // logs one line.
  upkeep.tick(simulator(), false, program);
  upkeep.tick(simulator(), true, program);
  EXPECT_TRUE(fs::exists(marker()));

  const std::string folder = folder_.string();
  // Three lines for three actions: the empty-folder tick and the unchanged ticks log nothing.
  EXPECT_EQ((std::vector<std::string>{"Starting with FS on (FS in " + folder + ")",
                                      "Starting with FS off (FS in " + folder + ")",
                                      "Starting with FS on (FS in " + folder + ")"}),
            lines_);
}

// settings.dat could not be read: the defaults ("launch with FS" off) do not delete the marker
// the user's file asked for, until the user changes a setting.
TEST_F(LaunchMarkerUpkeepTest, AHeldMarkerIsLeftUntilReleased) {
  const std::wstring program = L"C:\\Zelto\\Zelto.exe";
  ASSERT_TRUE(updateLaunchMarker(simulator(), true, program));
  LaunchMarkerUpkeep upkeep;
  // While held, ticks with the setting off neither delete the marker nor log; the first tick after
  // release acts and logs exactly once.
  upkeep.hold();
  upkeep.tick(simulator(), false, program);
  upkeep.tick(simulator(), false, program);
  EXPECT_TRUE(fs::exists(marker()));
  EXPECT_TRUE(lines_.empty());
  upkeep.release();
  upkeep.tick(simulator(), false, program);
  EXPECT_FALSE(fs::exists(marker()));
  EXPECT_EQ(1u, lines_.size());
}

TEST_F(LaunchMarkerUpkeepTest, AFailureIsLoggedOnceAndANewFolderTriesAgain) {
  LaunchMarkerUpkeep upkeep;
  const std::wstring missing = (folder_ / "gone").wstring();
  upkeep.tick(missing, true, L"C:\\Zelto.exe");
  upkeep.tick(missing, true, L"C:\\Zelto.exe");
  upkeep.tick(simulator(), true, L"C:\\Zelto.exe");
  // The missing folder is ticked twice but logged once, with the failure suffix; moving to a real
  // folder counts as a change, succeeds and gives the second line.
  ASSERT_EQ(2u, lines_.size());
  EXPECT_EQ("Starting with FS on (FS in " + (folder_ / "gone").string() + "): its launch file could not be changed",
            lines_[0]);
  EXPECT_TRUE(fs::exists(marker()));
}

}  // namespace
}  // namespace zelto

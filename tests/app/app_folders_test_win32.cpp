// The data and logs folders on a real Windows profile, and folder creation's edge cases.
#include <windows.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/app_folders.h"
#include "tests/support/temp_folder.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

// Compares against the shell's roaming application-data folder, so the expected path follows
// whichever profile runs the test; the directory checks show that dataFolder and logsFolder create
// their folders as well as naming them.
TEST(AppFolders, DataAndLogsFoldersSitInTheRoamingProfile) {
  wchar_t appData[MAX_PATH];
  ASSERT_EQ(S_OK, SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData));
  std::optional<std::wstring> data = dataFolder();
  ASSERT_TRUE(data);
  EXPECT_EQ(std::wstring(appData) + L"\\Divaza\\zelto", *data);
  EXPECT_TRUE(fs::is_directory(*data));
  // Made again: already there counts as made.
  EXPECT_EQ(data, dataFolder());

  std::optional<std::wstring> logs = logsFolder();
  ASSERT_TRUE(logs);
  // The logs folder is one level below the data folder.
  EXPECT_EQ(*data + L"\\logs", *logs);
  EXPECT_TRUE(fs::is_directory(*logs));
}

class CreateFolder : public TempFolderTest {};

TEST_F(CreateFolder, MakesParentsAcceptsExistingAndRefusesAFile) {
  // One call makes all three missing levels; repeating it on the existing folder still returns
  // true, while a regular file at the path or as a parent makes it return false.
  EXPECT_TRUE(createFolder(path("a\\b\\c")));
  EXPECT_TRUE(fs::is_directory(folder_ / "a" / "b" / "c"));
  EXPECT_TRUE(createFolder(path("a\\b\\c")));

  std::ofstream(folder_ / "file") << "x";
  EXPECT_FALSE(createFolder(path("file")));
  EXPECT_FALSE(createFolder(path("file\\below")));
}

TEST(ProgramPath, IsTheRunningExecutable) {
  // programPath is expected to give the full path of this test binary, so the name checked must
  // match the built executable's.
  std::wstring path = programPath();
  EXPECT_TRUE(path.ends_with(L"app_folders_test.exe")) << path.size();
  EXPECT_TRUE(fs::exists(path));
}

}  // namespace
}  // namespace zelto

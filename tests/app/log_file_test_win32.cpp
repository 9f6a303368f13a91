// The process-wide log on a real Win32 file system: naming, pruning, line ends, sharing.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/log.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

// Fixture over a real temp folder named by process id, so separate test processes do not share it;
// SetUp clears leftovers from an earlier run, and TearDown closes the process-wide log before
// removing the folder.
class LogFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zelto-log-test-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    closeLog();
    fs::remove_all(folder_);
  }

  void touch(const std::string& name) { std::ofstream(folder_ / name) << "old"; }

  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder_)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }

  static std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path folder_;
};

TEST_F(LogFileTest, OpenPrunesToTenFilesAndLeavesOtherFilesAlone) {
  // Twelve logs dated the 10th to the 21st, plus non-log files and a directory named like a log;
  // opening adds one new log and prunes to ten, so the 10th, 11th and 12th go.
  for (int day = 10; day < 22; ++day) touch("zelto-202601" + std::to_string(day) + "-120000.log");
  touch("notes.txt");
  touch("zelto-keep.txt");
  fs::create_directory(folder_ / "zelto-folder.log");

  ASSERT_TRUE(openLog(folder_.wstring()));
  logf("Setting '%s' %s", "write logs", "on");

  std::vector<std::string> found = names();
  std::vector<std::string> logs;
  std::copy_if(found.begin(), found.end(), std::back_inserter(logs),
               [&](const std::string& n) { return n.ends_with(".log") && !fs::is_directory(folder_ / n); });
  ASSERT_EQ(10u, logs.size());
  EXPECT_EQ("zelto-20260113-120000.log", logs.front());  // the three oldest went
  EXPECT_TRUE(fs::exists(folder_ / "notes.txt"));
  EXPECT_TRUE(fs::exists(folder_ / "zelto-keep.txt"));
  EXPECT_TRUE(fs::is_directory(folder_ / "zelto-folder.log"));

  // Shared for reading while open, and every line already on disk.
  std::string content = contentOf(folder_ / logs.back());
  SYSTEMTIME now;
  GetLocalTime(&now);
  char dateLine[64];
  // On disk each line ends in CRLF, and the thread id is right-aligned in five columns inside
  // brackets.
  std::snprintf(dateLine, sizeof dateLine, "] Zelto log, %04u-%02u-%02u\r\n", now.wYear, now.wMonth, now.wDay);
  EXPECT_NE(std::string::npos, content.find(dateLine)) << content;
  EXPECT_TRUE(content.ends_with("] Setting 'write logs' on\r\n")) << content;
  char threadTag[16];
  std::snprintf(threadTag, sizeof threadTag, "[%5lu] ", GetCurrentThreadId());
  EXPECT_NE(std::string::npos, content.find(threadTag));
  // Each line opens with the time as hh:mm:ss.mmm, which puts a colon at index 2 and a dot at
  // index 8.
  EXPECT_EQ(':', content[2]);
  EXPECT_EQ('.', content[8]);
}

// After closeLog, messages no longer reach the file, which still ends with the last line written
// while it was open.
TEST_F(LogFileTest, ClosedLogWritesNothingMore) {
  ASSERT_TRUE(openLog(folder_.wstring()));
  EXPECT_TRUE(isLogOpen());
  logf("Log closed");
  closeLog();
  EXPECT_FALSE(isLogOpen());
  logf("not in the file");
  std::vector<std::string> found = names();
  ASSERT_EQ(1u, found.size());
  std::string content = contentOf(folder_ / found[0]);
  EXPECT_TRUE(content.ends_with("] Log closed\r\n")) << content;
}

TEST_F(LogFileTest, MissingFolderLeavesLoggingOff) {
  // openLog does not create its folder: a missing folder returns false and leaves the log closed.
  EXPECT_FALSE(openLog((folder_ / "absent").wstring()));
  EXPECT_FALSE(isLogOpen());
}

}  // namespace
}  // namespace zelto

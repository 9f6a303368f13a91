// The log's lines, files and pruning, against an in-memory system.
#include <chrono>
#include <cstdarg>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/log_writer.h"
#include "common/path.h"
#include "tests/app/fake_log_system.h"

namespace zelto {
namespace {

const std::wstring kFolder = L"logs";
// The expected file name comes from the fake clock's 2026-10-25 09:05:07, date then time; its
// milliseconds are not part of the name.
const std::wstring kTodaysLog = joinPath(kFolder, L"zelto-20261025-090507.log");

std::wstring inLogs(const std::wstring& name) { return joinPath(kFolder, name); }

// Variadic wrapper, because LogWriter::write takes a va_list rather than the arguments themselves.
void writeLine(LogWriter& log, const char* format, ...) {
  va_list args;
  va_start(args, format);
  log.write(format, args);
  va_end(args);
}

// Formats one line at a fixed time with thread id 77 into a kLogLineBytes buffer, and checks that
// the reported length leaves at least one byte spare.
std::string lineOf(const char* format, ...) {
  char buffer[kLogLineBytes];
  va_list args;
  va_start(args, format);
  LogLine line = formatLogLine(buffer, LocalTime{2026, 1, 2, 3, 4, 5, 6}, 77, format, args);
  va_end(args);
  EXPECT_LT(line.length, kLogLineBytes);
  return std::string(buffer, line.length);
}

TEST(LogLine, PrefixesTimeToTheMillisecondAndRightAlignedThreadId) {
  // Millisecond 6 becomes .006, and id 77 is padded to five columns inside brackets, followed by
  // one space before the message.
  EXPECT_EQ("03:04:05.006 [   77] camera 12 ok", lineOf("camera %d %s", 12, "ok"));
}

// The whole line, prefix included, is cut to kLogLineBytes - 1 bytes; the 21-byte prefix stays
// intact and the cut falls inside the message.
TEST(LogLine, LongMessageIsCutAt2047BytesOfLine) {
  std::string longText(5000, 'x');
  std::string line = lineOf("%s", longText.c_str());
  EXPECT_EQ(kLogLineBytes - 1, line.size());
  EXPECT_EQ("03:04:05.006 [   77] xxx", line.substr(0, 24));
}

TEST(LogFileName, IsDateThenTimeWithPrefixAndExtension) {
  // The 999 milliseconds do not appear; only the date and the time to the second make up the name.
  EXPECT_EQ(L"zelto-20260305-070809.log", logFileName(LocalTime{2026, 3, 5, 7, 8, 9, 999}));
}

// Matching ignores case and needs only the dashed prefix and a .log ending, so zelto-.log counts,
// while a missing dash, another prefix or any other ending does not.
TEST(LogFileName, RecognisesOnlyTheLogsOwnNames) {
  struct Case {
    const wchar_t* name;
    bool isLog;
  } cases[] = {
      {L"zelto-20260101-000000.log", true}, {L"ZELTO-20260101-000000.LOG", true},
      {L"zelto-.log", true},                {L"zelto-notes.log.txt", false},
      {L"zelto.log", false},                {L"other-20260101-000000.log", false},
      {L"zelto-1.logs", false},             {L"zelto-", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.isLog, isLogFileName(c.name)) << std::string(c.name, c.name + wcslen(c.name));
}

// Opening writes a dated first line before anything the caller logs, with the same time and thread
// prefix as every other line.
TEST(LogWriter, OpenStartsAFileWithItsDateLine) {
  FakeLogSystem system;
  LogWriter log(system);
  ASSERT_TRUE(log.open(kFolder));
  writeLine(log, "Setting '%s' %s", "write logs", "on");
  EXPECT_EQ(
      "09:05:07.042 [  321] Zelto log, 2026-10-25\r\n"
      "09:05:07.042 [  321] Setting 'write logs' on\r\n",
      system.files[kTodaysLog]);
}

// CRLF is added after the cut, so a cut line on disk is kLogLineBytes - 1 bytes of text plus two.
TEST(LogWriter, CutLineStillEndsWithCrLf) {
  FakeLogSystem system;
  LogWriter log(system);
  ASSERT_TRUE(log.open(kFolder));
  std::string longText(3000, 'y');
  writeLine(log, "%s", longText.c_str());
  const std::string& content = system.files[kTodaysLog];
  std::size_t secondLine = content.find("\r\n") + 2;
  EXPECT_EQ(kLogLineBytes - 1 + 2, content.size() - secondLine);
  EXPECT_EQ("y\r\n", content.substr(content.size() - 3));
}

// The observer gets the bare message, without the prefix or CRLF, whether or not a file is open,
// and it also hears the writer's own date line.
TEST(LogWriter, NothingIsWrittenWhileClosedButTheObserverHearsEverything) {
  FakeLogSystem system;
  LogWriter log(system);
  std::vector<std::string> heard;
  log.setObserver([](void* context, const char* message) {
    static_cast<std::vector<std::string>*>(context)->push_back(message);
  }, &heard);
  writeLine(log, "before %d", 1);
  ASSERT_TRUE(log.open(kFolder));
  writeLine(log, "during %d", 2);
  log.close();
  writeLine(log, "after %d", 3);
  EXPECT_EQ((std::vector<std::string>{"before 1", "Zelto log, 2026-10-25", "during 2", "after 3"}), heard);
  EXPECT_EQ(
      "09:05:07.042 [  321] Zelto log, 2026-10-25\r\n"
      "09:05:07.042 [  321] during 2\r\n",
      system.files[kTodaysLog]);
  EXPECT_FALSE(log.isOpen());
  // close also releases the fake's current file, leaving openPath empty.
  EXPECT_TRUE(system.openPath.empty());
}

// When createLogFile fails, open returns false and later writes never reach writeLogFile.
TEST(LogWriter, FileThatCannotBeMadeLeavesLoggingOff) {
  FakeLogSystem system;
  system.createFails = true;
  LogWriter log(system);
  EXPECT_FALSE(log.open(kFolder));
  writeLine(log, "lost");
  EXPECT_FALSE(log.isOpen());
  EXPECT_EQ(0u, system.writeCalls);
}

// A writer on another thread goes on while the file is being made (here: while the fake's create
// runs), instead of waiting on the log's lock for the disk.
TEST(LogWriter, WritersAreNotHeldUpWhileANewFileIsMade) {
  FakeLogSystem system;
  LogWriter log(system);
  bool writerFinished = false;
  std::future<void> writer;  // outlives the open, so a blocked writer fails the test, not hangs it
  // The writer thread starts inside createLogFile and is waited on for up to ten seconds; if open
  // held the log's lock during the create, that write would block and writerFinished would stay
  // false.
  system.onCreate = [&] {
    writer = std::async(std::launch::async, [&] { writeLine(log, "from the camera thread"); });
    writerFinished = writer.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  };
  ASSERT_TRUE(log.open(kFolder));
  writer.get();
  EXPECT_TRUE(writerFinished);
  writeLine(log, "after");
  // The line written during the create is absent from the file: only the date line and the write
  // after open returned reach it.
  EXPECT_EQ("09:05:07.042 [  321] Zelto log, 2026-10-25\r\n09:05:07.042 [  321] after\r\n", system.files[kTodaysLog]);
}

// The fake clock does not move, so the second open picks the same name, and createLogFile empties
// that file, leaving only the new date line.
TEST(LogWriter, ReopeningWithinOneSecondReplacesTheFileOfThatName) {
  FakeLogSystem system;
  LogWriter log(system);
  ASSERT_TRUE(log.open(kFolder));
  writeLine(log, "first run");
  log.close();
  ASSERT_TRUE(log.open(kFolder));
  EXPECT_EQ(1u, system.files.size());
  EXPECT_EQ("09:05:07.042 [  321] Zelto log, 2026-10-25\r\n", system.files.begin()->second);
}

TEST(LogWriter, PruningKeepsTheNineNewestLogsAndNeverTouchesOtherFiles) {
  struct Case {
    int oldLogs;
    int deletedOldest;
  } cases[] = {{0, 0}, {8, 0}, {9, 0}, {10, 1}, {12, 3}};
  for (const Case& c : cases) {
    FakeLogSystem system;
    for (int i = 0; i < c.oldLogs; ++i)
      system.files[inLogs(L"zelto-202601" + std::to_wstring(10 + i) + L"-120000.log")] = "old";
    // Names that differ from a log name by extension, by a leading prefix or by folder must all
    // survive pruning.
    const std::wstring others[] = {inLogs(L"notes.txt"), inLogs(L"zelto-20000101-000000.txt"),
                                   inLogs(L"a-zelto-20000101-000000.log"),
                                   joinPath(L"elsewhere", L"zelto-20000101-000000.log")};
    for (const std::wstring& other : others) system.files[other] = "keep";
    LogWriter log(system);
    ASSERT_TRUE(log.open(kFolder));

    ASSERT_EQ(static_cast<std::size_t>(c.deletedOldest), system.deleted.size()) << c.oldLogs;
    for (int i = 0; i < c.deletedOldest; ++i)
      EXPECT_EQ(inLogs(L"zelto-202601" + std::to_wstring(10 + i) + L"-120000.log"), system.deleted[i]);
    for (const std::wstring& other : others) EXPECT_EQ(1u, system.files.count(other));
    std::size_t logsLeft = system.listFiles(kFolder).size() - 3;  // three others sit in logs/
    EXPECT_EQ(static_cast<std::size_t>(std::min(c.oldLogs, 9) + 1), logsLeft) << c.oldLogs;
  }
}

// Four threads write 500 lines each at once; each line in the file must be whole, start with the
// prefix and hold no stray CR, and the total must be the date line plus 2000.
TEST(LogWriter, LinesFromManyThreadsNeverInterleave) {
  FakeLogSystem system;
  LogWriter log(system);
  ASSERT_TRUE(log.open(kFolder));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&log, t] {
      for (int i = 0; i < 500; ++i) writeLine(log, "thread %d line %d", t, i);
    });
  for (std::thread& thread : threads) thread.join();
  const std::string& content = system.files[kTodaysLog];
  std::size_t lines = 0;
  for (std::size_t start = 0; start < content.size(); ++lines) {
    std::size_t end = content.find("\r\n", start);
    ASSERT_NE(std::string::npos, end);
    std::string line = content.substr(start, end - start);
    EXPECT_TRUE(line.starts_with("09:05:07.042 [  321] ")) << line;
    EXPECT_EQ(std::string::npos, line.find('\r'));
    start = end + 2;
  }
  EXPECT_EQ(1u + 4 * 500, lines);
}

}  // namespace
}  // namespace zelto

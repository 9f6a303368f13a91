/*
 * Formats the process log's lines and manages its files through a LogSystem adapter. open prunes
 * old logs and creates the new file outside the lock, then takes the lock only to install the file
 * and write its header. write, close, isOpen and setObserver hold the same mutex, and every line,
 * for the file or the observer, comes from writeLineLocked, which expects that lock held.
 */
#include "app/log_writer.h"

#include "common/path.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

namespace zelto {
namespace {

constexpr wchar_t kLogPrefix[] = L"zelto-";
constexpr wchar_t kLogSuffix[] = L".log";

bool equalIgnoringCase(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
           return std::towlower(x) == std::towlower(y);
         });
}

// vsnprintf's result as the number of bytes that landed in a buffer of `capacity` bytes.
std::size_t storedLength(int formatted, std::size_t capacity) {
  // vsnprintf returns the length it wanted: 3000 bytes into 2027 stores 2026, the last byte being
  // the terminator; a negative result counts as nothing stored.
  if (formatted < 0 || capacity == 0) return 0;
  return std::min(static_cast<std::size_t>(formatted), capacity - 1);
}

}  // namespace

std::wstring logFileName(const LocalTime& t) {
  wchar_t name[64];
  std::swprintf(name, std::size(name), L"%ls%04u%02u%02u-%02u%02u%02u%ls", kLogPrefix, t.year, t.month,
                t.day, t.hour, t.minute, t.second, kLogSuffix);
  return name;
}

bool isLogFileName(const std::wstring& name) {
  // std::size counts the terminator, hence the minus one: 6 for the prefix and 4 for the suffix,
  // so names shorter than 10 characters fail.
  constexpr std::size_t prefixLength = std::size(kLogPrefix) - 1;
  constexpr std::size_t suffixLength = std::size(kLogSuffix) - 1;
  if (name.size() < prefixLength + suffixLength) return false;
  std::wstring_view view(name);
  return equalIgnoringCase(view.substr(0, prefixLength), kLogPrefix) &&
         equalIgnoringCase(view.substr(view.size() - suffixLength), kLogSuffix);
}

LogLine formatLogLine(char (&buffer)[kLogLineBytes], const LocalTime& t, unsigned long threadId,
                      const char* format, va_list args) {
  LogLine line;
  // For example "12:04:05.007 [  412] " is 21 bytes, leaving 2027 for the message; a thread id of
  // more than five digits widens the prefix.
  int prefix = std::snprintf(buffer, kLogLineBytes, "%02u:%02u:%02u.%03u [%5lu] ", t.hour, t.minute,
                             t.second, t.millisecond, threadId);
  line.messageStart = storedLength(prefix, kLogLineBytes);
  std::size_t room = kLogLineBytes - line.messageStart;
  int message = std::vsnprintf(buffer + line.messageStart, room, format, args);
  line.length = line.messageStart + storedLength(message, room);
  return line;
}

bool LogWriter::open(const std::wstring& folder) {
  close();
  prune(folder);
  const LocalTime now = system_.localTime();
  const LogFileHandle file = system_.createLogFile(joinPath(folder, logFileName(now)));
  if (file == kNoLogFile) return false;
  std::lock_guard<std::mutex> guard(lock_);
  if (open_) system_.closeLogFile();  // opened meanwhile by another thread: the newer file wins
  system_.useLogFile(file);
  open_ = true;
  // The header goes through writeLocked because the lock is already held here, and write would
  // take it again.
  writeLocked("Zelto log, %04u-%02u-%02u", now.year, now.month, now.day);
  return true;
}

void LogWriter::prune(const std::wstring& folder) {
  std::vector<std::wstring> logs = system_.listFiles(folder);
  std::erase_if(logs, [](const std::wstring& name) { return !isLogFileName(name); });
  // With nine or fewer logs nothing is deleted.
  if (logs.size() < kLogFilesKept) return;
  // The time stamp in the name sorts the oldest first.
  std::sort(logs.begin(), logs.end());
  // For example 12 logs: 12 − 9 = 3 oldest are deleted, leaving nine for the new file to join.
  std::size_t excess = logs.size() - (kLogFilesKept - 1);
  for (std::size_t i = 0; i < excess; ++i) system_.deleteFile(joinPath(folder, logs[i]));
}

void LogWriter::write(const char* format, va_list args) {
  std::lock_guard<std::mutex> guard(lock_);
  // With neither a file nor an observer, the line is not even formatted.
  if (!open_ && !observer_) return;
  writeLineLocked(format, args);
}

void LogWriter::writeLocked(const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeLineLocked(format, args);
  va_end(args);
}

void LogWriter::writeLineLocked(const char* format, va_list args) {
  char buffer[kLogLineBytes];
  LogLine line = formatLogLine(buffer, system_.localTime(), system_.currentThreadId(), format, args);
  if (open_) {
    system_.writeLogFile(buffer, line.length);
    // The line end is written separately, not stored in the buffer, so a cut message still ends
    // its line.
    system_.writeLogFile("\r\n", 2);
  }
  // The observer receives only the message, without the time and thread prefix.
  if (observer_) observer_(observerContext_, buffer + line.messageStart);
}

void LogWriter::close() {
  std::lock_guard<std::mutex> guard(lock_);
  if (open_) system_.closeLogFile();
  open_ = false;
}

bool LogWriter::isOpen() {
  std::lock_guard<std::mutex> guard(lock_);
  return open_;
}

void LogWriter::setObserver(Observer observer, void* context) {
  std::lock_guard<std::mutex> guard(lock_);
  observer_ = observer;
  observerContext_ = context;
}

}  // namespace zelto

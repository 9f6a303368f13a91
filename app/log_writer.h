// The machinery behind the process-wide log: the line format, the file naming, pruning of old
// files and the lock, over a small adapter for the clock and the file system so that all of it
// runs in tests against a fake.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace zelto {

struct LocalTime {
  unsigned year = 0, month = 0, day = 0;
  unsigned hour = 0, minute = 0, second = 0, millisecond = 0;
};

// A file created for the log, as the adapter knows it (a handle or a descriptor).
using LogFileHandle = std::intptr_t;
inline constexpr LogFileHandle kNoLogFile = -1;

// What the log needs of the system. Only one log file is in use at a time; the adapter keeps it.
class LogSystem {
 public:
  virtual ~LogSystem() = default;
  virtual LocalTime localTime() = 0;
  virtual unsigned long currentThreadId() = 0;
  // The names (without folder) of the files in `folder`; folders are left out.
  virtual std::vector<std::wstring> listFiles(const std::wstring& folder) = 0;
  virtual void deleteFile(const std::wstring& path) = 0;
  // Creates `path` anew, replacing a file of that name; every write goes straight to disk.
  // kNoLogFile when it cannot be made. The file is not written to until `useLogFile`.
  virtual LogFileHandle createLogFile(const std::wstring& path) = 0;
  // Makes a created file the one that writes and the close go to.
  virtual void useLogFile(LogFileHandle file) = 0;
  virtual void writeLogFile(const char* bytes, std::size_t count) = 0;
  virtual void closeLogFile() = 0;
};

inline constexpr std::size_t kLogLineBytes = 2048;
inline constexpr std::size_t kLogFilesKept = 10;  // the new file and the nine newest old ones

// "zelto-YYYYMMDD-HHMMSS.log".
std::wstring logFileName(const LocalTime& time);

// True for the names the log made and may delete: "zelto-*.log", in any letter case as the file
// system matches it.
bool isLogFileName(const std::wstring& name);

struct LogLine {
  std::size_t length = 0;        // the whole line, line end not included
  std::size_t messageStart = 0;  // where the message begins after the time and thread prefix
};

// Builds one line without its line end into `buffer`: the time and thread prefix, then the
// message, cut where the buffer ends (the last byte stays free for the terminator).
LogLine formatLogLine(char (&buffer)[kLogLineBytes], const LocalTime& time, unsigned long threadId,
                      const char* format, va_list args);

// One log: open, write and close serialised by one lock, callable from any thread. The lock is
// never held over the slow work of an open (listing, deleting and creating files), so a writer
// such as the camera thread never waits for the disk beyond its own line.
class LogWriter {
 public:
  explicit LogWriter(LogSystem& system) : system_(system) {}
  LogWriter(const LogWriter&) = delete;
  LogWriter& operator=(const LogWriter&) = delete;

  // Closes any open file, deletes the oldest logs in `folder` so that nine remain, and starts a
  // new file there with its first line. Returns whether a file is open afterwards.
  bool open(const std::wstring& folder);
  // Writes one line when a file is open; a set observer receives the message either way.
  void write(const char* format, va_list args);
  // Closes the file without writing anything.
  void close();
  bool isOpen();

  using Observer = void (*)(void* context, const char* message);
  // The observer is called under the log's lock, so it must not log itself.
  void setObserver(Observer observer, void* context);

 private:
  void writeLocked(const char* format, ...);
  void writeLineLocked(const char* format, va_list args);
  void prune(const std::wstring& folder);

  LogSystem& system_;
  std::mutex lock_;
  bool open_ = false;
  Observer observer_ = nullptr;
  void* observerContext_ = nullptr;
};

}  // namespace zelto

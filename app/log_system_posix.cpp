// The log in the native build: local time, thread ids and a synchronously written file.
#include <fcntl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>

#include "app/log_system.h"
#include "common/utf8.h"

namespace zelto {
namespace {

class PosixLogSystem final : public LogSystem {
 public:
  // clock_gettime supplies the milliseconds that localtime_r lacks (123456789 ns gives 123 ms);
  // tm_year counts from 1900 and tm_mon from zero, hence the offsets.
  LocalTime localTime() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return {static_cast<unsigned>(local.tm_year + 1900), static_cast<unsigned>(local.tm_mon + 1),
            static_cast<unsigned>(local.tm_mday),        static_cast<unsigned>(local.tm_hour),
            static_cast<unsigned>(local.tm_min),         static_cast<unsigned>(local.tm_sec),
            static_cast<unsigned>(now.tv_nsec / 1000000)};
  }

  // The kernel's id for the calling thread, taken through a raw syscall.
  unsigned long currentThreadId() override { return static_cast<unsigned long>(syscall(SYS_gettid)); }

  // Every entry that is not a folder is listed; LogWriter::prune picks out the log's own names
  // with isLogFileName.
  std::vector<std::wstring> listFiles(const std::wstring& folder) override {
    std::vector<std::wstring> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(toUtf8(folder), error)) {
      // An entry whose type cannot be read is kept, since this overload returns false when it sets
      // the error.
      if (entry.is_directory(error)) continue;
      // Byte by byte: the log's own names are ASCII, and no name can make this throw.
      std::string name = entry.path().filename().string();
      // Each byte becomes one wide character, so a non-ASCII name comes out as its UTF-8 bytes,
      // not decoded.
      names.emplace_back(name.begin(), name.end());
    }
    return names;
  }

  void deleteFile(const std::wstring& path) override { unlink(toUtf8(path).c_str()); }

  LogFileHandle createLogFile(const std::wstring& path) override {
    // O_DSYNC makes each write reach the disk before it returns, as the interface asks; O_TRUNC
    // replaces an older file of the same name.
    const int file = ::open(toUtf8(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_DSYNC | O_CLOEXEC, 0644);
    return file >= 0 ? file : kNoLogFile;
  }

  void useLogFile(LogFileHandle file) override { file_ = static_cast<int>(file); }

  void writeLogFile(const char* bytes, std::size_t count) override {
    while (count > 0) {
      ssize_t written = ::write(file_, bytes, count);
      // A failed or zero-byte write drops the rest of the line instead of looping forever.
      if (written <= 0) return;
      bytes += written;
      count -= static_cast<std::size_t>(written);
    }
  }

  void closeLogFile() override {
    if (file_ >= 0) ::close(file_);
    // Reset so a second close does nothing.
    file_ = -1;
  }

 private:
  int file_ = -1;
};

}  // namespace

LogSystem& systemLogSystem() {
  static PosixLogSystem system;
  return system;
}

}  // namespace zelto

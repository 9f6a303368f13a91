// The log on Win32: local time, thread ids and a write-through file.
#include <windows.h>

#include "app/log_system.h"
#include "common/path.h"

namespace zelto {
namespace {

class Win32LogSystem final : public LogSystem {
 public:
  LocalTime localTime() override {
    SYSTEMTIME now;
    GetLocalTime(&now);
    // SYSTEMTIME already carries milliseconds, so its fields map across one to one.
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
  }

  unsigned long currentThreadId() override { return GetCurrentThreadId(); }

  std::vector<std::wstring> listFiles(const std::wstring& folder) override {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    // The pattern limits the search to the log's names; when none match, FindFirstFileW returns
    // INVALID_HANDLE_VALUE and the list stays empty.
    HANDLE search = FindFirstFileW(joinPath(folder, L"zelto-*.log").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
  }

  void deleteFile(const std::wstring& path) override { DeleteFileW(path.c_str()); }

  LogFileHandle createLogFile(const std::wstring& path) override {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    return file == INVALID_HANDLE_VALUE ? kNoLogFile : reinterpret_cast<LogFileHandle>(file);
  }

  void useLogFile(LogFileHandle file) override { file_ = reinterpret_cast<HANDLE>(file); }

  void writeLogFile(const char* bytes, std::size_t count) override {
    DWORD written = 0;
    // One WriteFile per call: the lines LogWriter hands over are at most 2048 bytes, so the count
    // fits a DWORD.
    WriteFile(file_, bytes, static_cast<DWORD>(count), &written, nullptr);
  }

  void closeLogFile() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    // Reset so a second close does not close the handle again.
    file_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

}  // namespace

LogSystem& systemLogSystem() {
  static Win32LogSystem system;
  return system;
}

}  // namespace zelto

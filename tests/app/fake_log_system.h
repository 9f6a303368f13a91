// An in-memory file system and a settable clock for the log.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/log_writer.h"
#include "common/path.h"

namespace zelto {

class FakeLogSystem final : public LogSystem {
 public:
  LocalTime now{2026, 10, 25, 9, 5, 7, 42};
  unsigned long threadId = 321;
  bool createFails = false;
  std::map<std::wstring, std::string> files;  // full path → content
  std::vector<std::wstring> deleted;
  std::wstring openPath;  // empty while no file is in use
  std::vector<std::wstring> created;  // the handle is the index
  std::function<void()> onCreate;     // runs as a file is created
  std::size_t writeCalls = 0;

  LocalTime localTime() override { return now; }
  unsigned long currentThreadId() override { return threadId; }

  std::vector<std::wstring> listFiles(const std::wstring& folder) override {
    std::vector<std::wstring> names;
    std::wstring prefix = joinPath(folder, L"");
    for (const auto& [path, content] : files)
      if (path.starts_with(prefix)) names.push_back(path.substr(prefix.size()));
    return names;
  }

  void deleteFile(const std::wstring& path) override {
    deleted.push_back(path);
    files.erase(path);
  }

  LogFileHandle createLogFile(const std::wstring& path) override {
    if (onCreate) onCreate();
    if (createFails) return kNoLogFile;
    files[path].clear();
    created.push_back(path);
    return static_cast<LogFileHandle>(created.size() - 1);
  }

  void useLogFile(LogFileHandle file) override { openPath = created.at(static_cast<std::size_t>(file)); }

  void writeLogFile(const char* bytes, std::size_t count) override {
    ++writeCalls;
    files[openPath].append(bytes, count);
  }

  void closeLogFile() override { openPath.clear(); }
};

}  // namespace zelto

// An in-memory file system and a settable clock for the log.
#pragma once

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
  std::wstring openPath;  // empty while no file is open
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

  bool createLogFile(const std::wstring& path) override {
    if (createFails) return false;
    files[path].clear();
    openPath = path;
    return true;
  }

  void writeLogFile(const char* bytes, std::size_t count) override {
    ++writeCalls;
    files[openPath].append(bytes, count);
  }

  void closeLogFile() override { openPath.clear(); }
};

}  // namespace zelto

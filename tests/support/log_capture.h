// The log's lines as they are written, for the life of the object (tests only: one at a time).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "app/log.h"

namespace zelto::test {

class LogCapture {
 public:
  LogCapture() { setLogObserver(&LogCapture::observe, this); }
  ~LogCapture() { setLogObserver(nullptr, nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  int count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
  bool has(const std::string& line) const { return count(line) > 0; }
  int countStartingWith(const std::string& prefix) const {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
  }

  std::vector<std::string> lines;

 private:
  static void observe(void* self, const char* line) { static_cast<LogCapture*>(self)->lines.push_back(line); }
};

}  // namespace zelto::test

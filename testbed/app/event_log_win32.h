// fs9.exe's own log (/log:FILE): one line per event, with the seconds since start, written
// through at once so that a test reads it whole even after a crash.
#pragma once

#include <cstdio>
#include <string>

namespace zelto::testbed {

class EventLog {
 public:
  EventLog() = default;
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  bool open(const std::wstring& path);  // an empty path keeps the log off
  void line(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  std::FILE* file_ = nullptr;
  unsigned long long startMs_ = 0;
};

}  // namespace zelto::testbed

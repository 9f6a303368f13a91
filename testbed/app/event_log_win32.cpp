#include "testbed/app/event_log_win32.h"

#include <windows.h>

#include <cstdarg>

namespace zelto::testbed {

EventLog::~EventLog() {
  if (file_ != nullptr) std::fclose(file_);
}

bool EventLog::open(const std::wstring& path) {
  startMs_ = GetTickCount64();
  // An empty path leaves file_ null, so open still succeeds and every later line() returns at
  // once.
  if (path.empty()) return true;
  file_ = _wfopen(path.c_str(), L"wb");
  return file_ != nullptr;
}

void EventLog::line(const char* format, ...) {
  if (file_ == nullptr) return;
  std::fprintf(file_, "%.3f ", (GetTickCount64() - startMs_) / 1000.0);
  va_list args;
  va_start(args, format);
  std::vfprintf(file_, format, args);
  va_end(args);
  std::fputc('\n', file_);
  std::fflush(file_);
}

}  // namespace zelto::testbed

#include "app/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace zelto {
namespace {

std::mutex& logLock() {
  static std::mutex lock;
  return lock;
}
LogObserver gObserver = nullptr;
void* gObserverContext = nullptr;

}  // namespace

void logf(const char* format, ...) {
  std::lock_guard<std::mutex> guard(logLock());
  if (!gObserver) return;
  char message[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  gObserver(gObserverContext, message);
}

void setLogObserver(LogObserver observer, void* context) {
  std::lock_guard<std::mutex> guard(logLock());
  gObserver = observer;
  gObserverContext = context;
}

}  // namespace zelto

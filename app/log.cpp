#include "app/log.h"

#include <cstdarg>

#include "app/log_system.h"
#include "app/log_writer.h"

namespace zelto {
namespace {

// Made on first use, so it exists before anything can log.
LogWriter& processLog() {
  static LogWriter log(systemLogSystem());
  return log;
}

}  // namespace

void logf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  processLog().write(format, args);
  va_end(args);
}

void setLogObserver(LogObserver observer, void* context) { processLog().setObserver(observer, context); }

bool openLog(const std::wstring& logsFolder) { return processLog().open(logsFolder); }

void closeLog() { processLog().close(); }

bool isLogOpen() { return processLog().isOpen(); }

}  // namespace zelto

// The process-wide diagnostic log: one call, printf-style, from any thread.
//
// Messages are 8-bit text (wide text is converted to UTF-8 by the caller). Nothing reaches a
// file unless a log is open; tests can watch every message through an observer.
#pragma once

#include <string>

namespace zelto {

#if defined(__GNUC__)
#define ZELTO_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ZELTO_PRINTF_FORMAT(fmt, args)
#endif

// Writes one line (when a log is open) and hands the message to the observer (when one is set).
void logf(const char* format, ...) ZELTO_PRINTF_FORMAT(1, 2);

// Tests: receives every formatted message, whether or not a log file is open. nullptr removes it.
// The observer runs under the log's lock and must not log itself.
using LogObserver = void (*)(void* context, const char* message);
void setLogObserver(LogObserver observer, void* context);

// Starts a new log file in `logsFolder` (which must exist), keeping the ten newest files there.
// Returns whether a log is open; when the file cannot be made, logging stays off silently.
bool openLog(const std::wstring& logsFolder);
// Closes the log file, writing nothing more.
void closeLog();
bool isLogOpen();

}  // namespace zelto

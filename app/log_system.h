// The log's adapter for the system the build runs on (Win32 in the program, POSIX natively).
#pragma once

#include "app/log_writer.h"

namespace zelto {

LogSystem& systemLogSystem();

}  // namespace zelto

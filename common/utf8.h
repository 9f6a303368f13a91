// Wide text (UTF-16 on Windows, UTF-32 elsewhere) to UTF-8, for the log and for native paths.
#pragma once

#include <string>
#include <string_view>

namespace zelto {

// Unpaired surrogates and values beyond U+10FFFF become U+FFFD.
std::string toUtf8(std::wstring_view text);

}  // namespace zelto

// Wide text (UTF-16 on Windows, UTF-32 elsewhere) to UTF-8, for the log and for native paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelto {

// Unpaired surrogates and values beyond U+10FFFF become U+FFFD.
std::string toUtf8(std::wstring_view text);

// Strict decoding: nothing for overlong forms, surrogates, values beyond U+10FFFF or cut
// sequences. Characters beyond U+FFFF become surrogate pairs where wchar_t has 16 bits.
std::optional<std::wstring> fromUtf8(std::string_view text);

}  // namespace zelto

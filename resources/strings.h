// The program's string table: every text the user sees, by number.
//
// The texts live in resources/strings_*.inc as ZELTO_STRING(id, L"text") lines, one file per
// subsystem. The Windows build compiles them into a STRINGTABLE resource (strings.rc) that the
// programs read with LoadStringW; the same lines give the portable lookup below, which tests and
// portable code use.
#pragma once

#include <string>

namespace zelto {

// The text of string `id`, or an empty view when the table has no such string.
std::wstring_view stringText(unsigned id);

// Formats string `id` (printf-style, wide) with the arguments.
std::wstring formatString(unsigned id, ...);

}  // namespace zelto

// Text in the system's ANSI code page (the simulator's own strings) as wide text.
#pragma once

#include <string>
#include <string_view>

namespace zelto {

// Windows: the active ANSI code page. Natively (tests, tools): Latin-1.
std::wstring wideFromAnsi(std::string_view text);

}  // namespace zelto

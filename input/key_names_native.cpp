// The native build has no keyboard layout: keys are shown by their code.
#include "input/display_names.h"

namespace zelto::input {

std::wstring systemKeyName(std::uint16_t) { return {}; }

}  // namespace zelto::input

// Updater.exe's command line: empty, or "/fromzelto" and the process id of the Zelto that
// started it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zelto::updater {

// The id of the starting Zelto, or nullopt when the line counts as empty: leading spaces
// skipped, the switch matched case-sensitively, then a non-zero decimal number.
std::optional<std::uint32_t> startingZeltoProcess(std::wstring_view arguments);

}  // namespace zelto::updater

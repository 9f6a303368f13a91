/*
 * Reads the id of the Zelto process that started Updater.exe from the command line.
 */
#include "updater/command_line.h"

namespace zelto::updater {

std::optional<std::uint32_t> startingZeltoProcess(std::wstring_view arguments) {
  constexpr std::wstring_view kSwitch = L"/fromzelto";
  while (!arguments.empty() && arguments.front() == L' ') arguments.remove_prefix(1);
  if (arguments.substr(0, kSwitch.size()) != kSwitch) return std::nullopt;
  arguments.remove_prefix(kSwitch.size());
  while (!arguments.empty() && arguments.front() == L' ') arguments.remove_prefix(1);
  std::uint64_t id = 0;
  std::size_t digits = 0;
  for (; digits < arguments.size() && arguments[digits] >= L'0' && arguments[digits] <= L'9'; ++digits) {
    id = id * 10 + static_cast<std::uint64_t>(arguments[digits] - L'0');
    // Checked after each digit, so "4294967296" is refused; digits stop at the first non-digit,
    // and any text after them is ignored.
    if (id > 0xffffffffu) return std::nullopt;
  }
  if (digits == 0 || id == 0) return std::nullopt;
  return static_cast<std::uint32_t>(id);
}

}  // namespace zelto::updater

/*
 * Turns each byte into the wide character of the same value, as Latin-1 does.
 */
#include "simlink/ansi_text.h"

namespace zelto {

std::wstring wideFromAnsi(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (const char c : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return wide;
}

}  // namespace zelto

// A transition label from a text viewpoint file: any text either fails or names a curve and
// easing whose own label is the text again, apart from case.
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <string>

#include "camera/transitions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The text as UTF-16 code units, as the program's wide strings hold it.
  std::wstring text;
  for (std::size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));
  const auto parsed = zelto::camera::parseTransitionLabel(text);
  if (!parsed) return 0;
  const std::wstring label = zelto::camera::transitionLabel(static_cast<std::uint32_t>(parsed->curve),
                                                            static_cast<std::uint32_t>(parsed->easing));
  if (label.size() != text.size()) std::abort();
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (std::towlower(label[i]) != std::towlower(text[i])) std::abort();
  }
  return 0;
}

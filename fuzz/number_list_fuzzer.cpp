// The number-list scan of one aircraft.cfg value: finite numbers only, each one of the text's
// decimal numbers, and nothing after a comment mark.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "simlink/number_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<double> numbers = zelto::scanNumberList(text);
  for (double v : numbers) {
    if (!std::isfinite(v)) std::abort();
  }
  // Each number takes at least one character of the text.
  if (numbers.size() > size) std::abort();
  // What follows a comment mark is never read: cutting the text there changes nothing.
  const std::size_t comment = std::min(text.find(';'), text.find("//"));
  if (comment != std::string_view::npos && zelto::scanNumberList(text.substr(0, comment)) != numbers) std::abort();
  return 0;
}

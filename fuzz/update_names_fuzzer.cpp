// Tickets, paths below the prefix and version texts: whatever passes keeps the promises the
// transport relies on (lengths, characters that need no escaping in a query, a version that
// prints back to the same text).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "update/manifest.h"
#include "update/sealed_transport.h"
#include "update/version.h"

namespace {

bool queryUnsafe(char c) { return c == '&' || c == '=' || c == '?' || c == '#' || c == '%' || c == ' ' || c < 0x21 || c > 0x7e; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (zelto::update::isTicket(text)) {
    if (text.size() < 99 || text.size() > 110) std::abort();
    for (char c : text) {
      if (queryUnsafe(c)) std::abort();
    }
    for (char c : text.substr(text.size() - 97)) {
      if (c >= 'A' && c <= 'F') std::abort();  // only lower-case digits
    }
  }
  if (zelto::update::isValidUpdatePath(text)) {
    if (text.empty() || text.size() > 200) std::abort();
    const std::string wrapped = "/" + std::string(text) + "/";
    for (const char* bad : {"//", "/./", "/../"}) {
      if (wrapped.find(bad) != std::string::npos) std::abort();
    }
    for (char c : text) {
      if (queryUnsafe(c) || c == '\\') std::abort();
    }
  }
  if (auto version = zelto::update::parseVersion(text)) {
    auto again = zelto::update::parseVersion(zelto::update::formatVersion(*version));
    if (!again || !(*again == *version)) std::abort();
  }
  return 0;
}

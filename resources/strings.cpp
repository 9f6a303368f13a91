#include "resources/strings.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cwchar>

namespace zelto {
namespace {

struct Entry {
  unsigned id;
  const wchar_t* text;
};

constexpr Entry kEntries[] = {
#define ZELTO_STRING(id, text) {id, text},
#include "resources/strings_all.inc"
#undef ZELTO_STRING
};

constexpr bool sortedUnique() {
  for (std::size_t i = 1; i < std::size(kEntries); ++i)
    if (kEntries[i - 1].id >= kEntries[i].id) return false;
  return true;
}
static_assert(sortedUnique(), "string ids must be unique and listed in ascending order");

}  // namespace

std::wstring_view stringText(unsigned id) {
  const Entry* end = std::end(kEntries);
  const Entry* it = std::lower_bound(std::begin(kEntries), end, id,
                                     [](const Entry& e, unsigned key) { return e.id < key; });
  if (it == end || it->id != id) return {};
  return it->text;
}

std::wstring formatString(unsigned id, ...) {
  const std::wstring format(stringText(id));
  std::wstring out(format.size() + 1024, L'\0');
  va_list args;
  va_start(args, id);
  int n = std::vswprintf(out.data(), out.size(), format.c_str(), args);
  va_end(args);
  out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return out;
}

}  // namespace zelto

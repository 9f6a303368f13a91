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

constexpr Entry kListed[] = {
#define ZELTO_STRING(id, text) {id, text},
#include "resources/strings_all.inc"
#undef ZELTO_STRING
};

// Each area keeps its texts in a file of its own, so the ids are sorted here, once, by the
// compiler.
constexpr auto kEntries = [] {
  std::array<Entry, std::size(kListed)> sorted{};
  std::copy(std::begin(kListed), std::end(kListed), sorted.begin());
  std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
  return sorted;
}();

constexpr bool unique() {
  for (std::size_t i = 1; i < kEntries.size(); ++i)
    if (kEntries[i - 1].id == kEntries[i].id) return false;
  return true;
}
static_assert(unique(), "string ids must be unique");

}  // namespace

std::wstring_view stringText(unsigned id) {
  const Entry* end = kEntries.data() + kEntries.size();
  const Entry* it = std::lower_bound(kEntries.data(), end, id,
                                     [](const Entry& e, unsigned key) { return e.id < key; });
  if (it == end || it->id != id) return {};
  return it->text;
}

namespace {

// The table's texts take wide text for %s and %c, as the Windows string functions read them;
// the standard wide functions read those as 8-bit text, so they are made explicit (%ls, %lc).
std::wstring widenTextConversions(std::wstring_view format) {
  std::wstring out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    out += format[i];
    if (format[i] != L'%') continue;
    std::size_t j = i + 1;
    while (j < format.size() && format[j] != 0 && std::wcschr(L"-+ #0123456789.*", format[j])) ++j;
    if (j < format.size() && (format[j] == L's' || format[j] == L'c')) {
      out.append(format.substr(i + 1, j - i - 1)).append(1, L'l').append(1, format[j]);
    } else if (j < format.size()) {
      out.append(format.substr(i + 1, j - i));
    } else {
      out.append(format.substr(i + 1));
    }
    i = j;
  }
  return out;
}

}  // namespace

std::wstring formatString(unsigned id, ...) {
  const std::wstring format = widenTextConversions(stringText(id));
  // A buffer too small reads as a failure (standard) or as a cut-off text that fills it
  // (some runtimes): a text that fits leaves at least one character free.
  for (std::size_t size = format.size() + 1024; size <= (std::size_t{1} << 20); size *= 4) {
    std::wstring out(size, L'\0');
    va_list args;
    va_start(args, id);
    const int n = std::vswprintf(out.data(), out.size(), format.c_str(), args);
    va_end(args);
    if (n >= 0 && static_cast<std::size_t>(n) + 1 < size) {
      out.resize(static_cast<std::size_t>(n));
      return out;
    }
  }
  return {};
}

}  // namespace zelto

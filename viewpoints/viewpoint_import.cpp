/*
 * Merges an exported file's interior and exterior viewpoints into an aircraft's lists; the file's
 * static list is not read. Names are made unique within their list, ignoring case, by numbering
 * them. A key or button that any of the three lists already uses is dropped from the incoming
 * record and counted.
 */
#include "viewpoints/viewpoint_import.h"

#include <algorithm>
#include <cwctype>

namespace zelto {
namespace {

bool sameNameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  // The four-iterator std::equal fails on different lengths first; towlower folds case one
  // character at a time.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

bool listHasName(const std::vector<Viewpoint>& list, const std::wstring& name) {
  return std::any_of(list.begin(), list.end(), [&](const Viewpoint& v) { return sameNameIgnoringCase(v.name, name); });
}

template <typename Uses>
bool anyUses(const std::array<std::vector<Viewpoint>*, kViewKindCount>& lists, Uses uses) {
  return std::any_of(lists.begin(), lists.end(), [&](const std::vector<Viewpoint>* list) {
    return std::any_of(list->begin(), list->end(), uses);
  });
}

}  // namespace

std::wstring unusedViewpointName(const std::vector<Viewpoint>& list, const std::wstring& name) {
  if (!listHasName(list, name)) return name;
  // Counts up from 2 until a name is free: with "A" and "a (2)" present, "A" becomes "A (3)".
  for (unsigned n = 2;; ++n) {
    std::wstring numbered = name + L" (" + std::to_wstring(n) + L")";
    if (!listHasName(list, numbered)) return numbered;
  }
}

std::size_t addImportedViewpoints(std::array<std::vector<Viewpoint>*, kViewKindCount> lists,
                                  const ViewpointFile& file) {
  std::size_t leftOff = 0;
  for (ViewKind kind : {ViewKind::Interior, ViewKind::Exterior}) {
    std::vector<Viewpoint>& list = *lists[viewKindIndex(kind)];
    for (Viewpoint v : file.list(kind).viewpoints) {
      v.name = unusedViewpointName(list, v.name);
      // The lists grow during the loop, so when two imported viewpoints share a key only the first
      // keeps it.
      if (v.hasKey && anyUses(lists, [&](const Viewpoint& o) { return o.hasKey && o.key == v.key; })) {
        v.hasKey = false;
        ++leftOff;
      }
      if (v.hasButton && anyUses(lists, [&](const Viewpoint& o) { return o.hasButton && o.button == v.button; })) {
        v.hasButton = false;
        ++leftOff;
      }
      v.id = 0;  // ids are this run's: the caller gives new ones
      list.push_back(std::move(v));
    }
  }
  return leftOff;
}

}  // namespace zelto

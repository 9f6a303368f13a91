/*
 * Makes new viewpoint records and the aircraft's default pair of levels, and tidies typed names.
 */
#include "viewpoints/viewpoint.h"

namespace zelto {

Viewpoint makeViewpoint(ViewKind kind) {
  Viewpoint v;
  v.effects = defaultEffectLevels(kind);
  return v;
}

std::wstring normaliseViewpointName(std::wstring_view name) {
  std::wstring out(name);
  for (wchar_t& c : out) {
    // Control characters become spaces before trimming, so a name of only tabs or newlines trims
    // to empty; L"\tA B\n" gives L"A B".
    if (static_cast<std::uint32_t>(c) < 0x20) c = L' ';
  }
  const std::size_t first = out.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  const std::size_t last = out.find_last_not_of(L' ');
  return out.substr(first, last - first + 1);
}

AircraftEffectLevels defaultAircraftEffectLevels() {
  return {defaultEffectLevels(ViewKind::Interior), defaultEffectLevels(ViewKind::Exterior)};
}

}  // namespace zelto

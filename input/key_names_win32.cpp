// Key names from the keyboard layout.
#include <windows.h>

#include "input/display_names.h"

namespace zelto::input {

namespace {

// Keys whose scan code needs the extended bit for GetKeyNameTextW to name the right key.
bool isExtendedKey(std::uint16_t key) {
  switch (key) {
    case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT:
    case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END: case VK_INSERT: case VK_DELETE:
    case VK_DIVIDE: case VK_RCONTROL: case VK_RMENU: case VK_NUMLOCK:
    case VK_LWIN: case VK_RWIN: case VK_APPS: case VK_CANCEL: case kKeyKeypadEnter:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::wstring systemKeyName(std::uint16_t key) {
  const UINT scanCode = MapVirtualKeyW(key & 0xFF, MAPVK_VK_TO_VSC);
  if (scanCode == 0) return {};
  LONG lParam = static_cast<LONG>((scanCode & 0xFF) << 16);
  if (isExtendedKey(key)) lParam |= 1 << 24;
  wchar_t name[64] = {};
  const int length = GetKeyNameTextW(lParam, name, 64);
  return length > 0 ? std::wstring(name, static_cast<std::size_t>(length)) : std::wstring();
}

}  // namespace zelto::input

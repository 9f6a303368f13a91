// Command ids of the main window's menu, shared with the tests that drive the window.
#pragma once

namespace zelto {

// The Settings menu: one checkable entry per setting, command id = first + the setting's index.
inline constexpr unsigned kSettingMenuItemFirst = 1000;

}  // namespace zelto

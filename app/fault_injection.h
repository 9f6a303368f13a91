// Test switches of the fault-injection build (ZELTO_FAULT_INJECTION); the release build has
// none and every query below answers "no".
//
//   ZELTO_FAULT        the point to fail: a start-up step's name ("camera-thread"), "gdiplus"
//                      (GdiplusStartup fails), "gdiplus-library" (gdiplus.dll cannot be loaded)
//                      or "not-elevated" (the token reads as not elevated)
//   ZELTO_DATA_FOLDER  a folder that replaces the per-user data folder
//   ZELTO_MESSAGE_TRACE  a file to which each message the main window shows is appended, one
//                      line each: its kind (0 information, 1 warning, 2 question, 3 error), a
//                      tab, and its text in UTF-8 with line breaks written as \n
//   ZELTO_LAYOUT_FILE  a file the main window writes once it shows: one line per control that
//                      tests click, "<name> <x> <y> <width> <height>" in client pixels (and
//                      "client", the client area on the screen)
//   ZELTO_START_PAGE   the page the main window shows first (0 viewpoints ... 4 key bindings)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelto {

// The system error an injected failure reports: an application-defined code (bit 29 set).
inline constexpr std::uint32_t kInjectedFaultError = 0x20000001;

bool faultInjected(std::string_view point);
std::optional<std::wstring> injectedDataFolder();
void traceShownMessage(int kind, const std::wstring& text);
std::optional<std::wstring> injectedLayoutFile();
std::optional<int> injectedStartPage();

}  // namespace zelto

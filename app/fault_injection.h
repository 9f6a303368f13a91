// Test switches of the fault-injection build (ZELTO_FAULT_INJECTION); the release build has
// none and every query below answers "no".
//
//   ZELTO_FAULT        the point to fail: a start-up step's name ("camera-thread"), "gdiplus"
//                      (GdiplusStartup fails), "gdiplus-library" (gdiplus.dll cannot be loaded)
//                      or "not-elevated" (the token reads as not elevated)
//   ZELTO_DATA_FOLDER  a folder that replaces the per-user data folder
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

}  // namespace zelto

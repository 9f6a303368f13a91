// Names the program and the module both use to find each other's traces on the machine.
#pragma once

namespace zelto {

// Held by the running program; the module opens it to learn whether the program runs.
inline constexpr wchar_t kSingleInstanceMutex[] = L"Local\\Zelto.RI2004Divaza.SingleInstance";
// In the simulator's Modules folder: the program's path, left there by "launch with FS".
inline constexpr wchar_t kLaunchMarkerName[] = L"ZeltoFS9.launch";

}  // namespace zelto

// The program's per-user data folder, its logs folder, and the program's own path (Windows
// build only).
#pragma once

#include <optional>
#include <string>

namespace zelto {

// Creates `path` with every missing parent. True when it exists as a folder afterwards.
bool createFolder(const std::wstring& path);

// "<roaming application data>\Divaza\zelto", created when missing; nothing when it cannot be.
std::optional<std::wstring> dataFolder();

// The data folder's "logs" subfolder, created when missing.
std::optional<std::wstring> logsFolder();

// The full path of the running program; empty when it cannot be had.
std::wstring programPath();

}  // namespace zelto

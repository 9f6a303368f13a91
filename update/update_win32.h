// The update library as the programs call it: each call opens its own CryptoAPI context and
// WinHTTP handles. Also the version of a file on disk and the hash of a file on disk.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "update/update_check.h"

namespace zelto::update {

// The build's endpoint for `client` ("zelto" or "updater"); the test build lets
// ZELTO_UPDATE_SERVER ("host:plainport:secureport") point it elsewhere.
UpdateEndpoint endpointOfThisBuild(const std::string& client);

CheckOutcome checkForUpdate(const UpdateEndpoint& endpoint);

std::optional<std::vector<std::uint8_t>> downloadListedFile(const UpdateEndpoint& endpoint, bool secure,
                                                            const UpdateFileEntry& entry,
                                                            DownloadProgress* progress);

// The file version from the version resource (version.dll, loaded from the system folder).
std::optional<Version> fileVersion(const std::wstring& path);

enum class FileHashStatus { Hashed, Absent, Failed };

// SHA-256 of a file read in 64 KiB blocks; a missing file or folder is Absent.
FileHashStatus hashFile(const std::wstring& path, Sha256Digest& digest);

}  // namespace zelto::update

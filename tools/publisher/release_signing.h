// Signing a release: the update description of a release folder and its signature.
#pragma once

#include <string>
#include <vector>

#include "tools/openssl/openssl_crypto.h"
#include "update/manifest.h"

namespace zelto::tools {

// "ZELTO-UPDATE 1", the version line and one file line per entry, every line ending in LF.
std::string manifestText(const update::Version& version, const std::vector<update::UpdateFileEntry>& files);

// The entries for the installable files found in `folder` (named as they are installed, served
// under the same names). Fails without Zelto.exe.
std::optional<std::vector<update::UpdateFileEntry>> releaseEntries(const std::string& folder,
                                                                   std::string& error);

// Writes manifest.txt and manifest.sig into `folder`. False with `error` set on failure.
bool signReleaseFolder(const EVP_PKEY& key, const std::string& folder, const update::Version& version,
                       std::string& error);

}  // namespace zelto::tools

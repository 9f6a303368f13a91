// Fetching and verifying the update description, and downloading the files it lists.
#pragma once

#include <optional>
#include <vector>

#include "update/crypto.h"
#include "update/endpoint.h"
#include "update/http.h"
#include "update/manifest.h"

namespace zelto::update {

enum class CheckResult { Success = 0, NotSetUp = 1, Unreachable = 2, NotTrusted = 3 };

struct CheckOutcome {
  CheckResult result = CheckResult::Unreachable;
  UpdateDescription description;  // meaningful on Success
  bool secure = false;            // the secure port served the description
};

CheckOutcome check(const UpdateEndpoint& endpoint, HttpGetter& http, UpdateCrypto& crypto);

// The listed file, fetched sealed with the listed size as its maximum; its length and SHA-256
// must match the entry. nullopt on any failure.
std::optional<std::vector<std::uint8_t>> downloadFile(const UpdateEndpoint& endpoint, bool secure,
                                                      const UpdateFileEntry& entry,
                                                      DownloadProgress* progress, HttpGetter& http,
                                                      UpdateCrypto& crypto);

// A newer version exists when the offered one compares greater than the installed one.
inline bool isNewer(const Version& offered, const Version& installed) {
  return compareVersions(offered, installed) > 0;
}

}  // namespace zelto::update

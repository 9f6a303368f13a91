/*
 * Each call builds a fresh CryptoAPI provider and WinHTTP getter, hands them to the portable check
 * or downloadFile, and destroys them on return.
 */
#include "update/update_win32.h"

#include "update/crypto_win32.h"
#include "update/http_win32.h"

namespace zelto::update {

CheckOutcome checkForUpdate(const UpdateEndpoint& endpoint) {
  CryptoApi crypto;
  WinHttpGetter http;
  return check(endpoint, http, crypto);
}

std::optional<std::vector<std::uint8_t>> downloadListedFile(const UpdateEndpoint& endpoint, bool secure,
                                                            const UpdateFileEntry& entry,
                                                            DownloadProgress* progress) {
  CryptoApi crypto;
  WinHttpGetter http;
  return downloadFile(endpoint, secure, entry, progress, http, crypto);
}

}  // namespace zelto::update

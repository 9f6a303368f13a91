/*
 * Fetches the signed update description and the listed files over the sealed transport. check gets
 * the description text and its signature on the secure port, falling back to the plain port only
 * when the endpoint allows it. It verifies the RSA signature against the endpoint's key before
 * parsing anything. downloadFile fetches one entry, with the entry's size as the limit, and
 * requires the exact size and SHA-256.
 */
#include "update/update_check.h"

#include "update/sealed_transport.h"

namespace zelto::update {
namespace {

struct SignedManifest {
  std::vector<std::uint8_t> text;
  std::vector<std::uint8_t> signature;
};

std::optional<SignedManifest> fetchManifest(const UpdateEndpoint& endpoint, bool secure,
                                            HttpGetter& http, UpdateCrypto& crypto) {
  // A failure of either fetch drops the pair, so check retries both on the other port.
  auto text = fetchSealed(endpoint, secure, "manifest.txt", kManifestMaxBytes, http, crypto);
  if (!text) return std::nullopt;
  auto signature = fetchSealed(endpoint, secure, "manifest.sig", kSignatureMaxBytes, http, crypto);
  if (!signature) return std::nullopt;
  return SignedManifest{std::move(*text), std::move(*signature)};
}

}  // namespace

CheckOutcome check(const UpdateEndpoint& endpoint, HttpGetter& http, UpdateCrypto& crypto) {
  CheckOutcome outcome;
  if (!endpoint.isSetUp()) {
    outcome.result = CheckResult::NotSetUp;
    return outcome;
  }
  // `secure` tells the caller which port served the description, for use in later downloads.
  outcome.secure = true;
  auto manifest = fetchManifest(endpoint, true, http, crypto);
  if (!manifest && endpoint.allowPlainFallback) {
    outcome.secure = false;
    manifest = fetchManifest(endpoint, false, http, crypto);
  }
  if (!manifest) {
    outcome.result = CheckResult::Unreachable;
    return outcome;
  }
  // NotTrusted is set first so that each early return below reports it, with the description left
  // default.
  outcome.result = CheckResult::NotTrusted;
  if (manifest->signature.empty() ||
      !crypto.verifyRsaSha256(endpoint.verificationKey, manifest->text, manifest->signature)) {
    return outcome;
  }
  // Parsing happens only on signature-verified text; a parse failure is also reported as
  // NotTrusted.
  auto parsed = parseManifest(manifest->text);
  if (!parsed.description) return outcome;
  outcome.result = CheckResult::Success;
  outcome.description = *parsed.description;
  return outcome;
}

std::optional<std::vector<std::uint8_t>> downloadFile(const UpdateEndpoint& endpoint, bool secure,
                                                      const UpdateFileEntry& entry,
                                                      DownloadProgress* progress, HttpGetter& http,
                                                      UpdateCrypto& crypto) {
  // Checking the path here saves the challenge round trip for a path that fetch would refuse
  // anyway.
  if (!isValidUpdatePath(entry.path)) return std::nullopt;
  Sha256Digest digest;
  auto bytes = fetchSealed(endpoint, secure, entry.path, entry.size, http, crypto, progress, &digest);
  // A file shorter than listed is refused as well as a longer one; the digest was computed during
  // decryption.
  if (!bytes || bytes->size() != entry.size || !constantTimeEqual(digest, entry.sha256)) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace zelto::update

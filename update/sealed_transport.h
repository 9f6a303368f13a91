// The authenticated, sealed request: the client proves it holds its shared key, and the server
// answers with the file encrypted and authenticated for this one request. The texts and the
// key derivation are shared with the server side, so that both ends are built from one rule.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "update/crypto.h"
#include "update/endpoint.h"
#include "update/http.h"

namespace zelto::update {

inline constexpr std::size_t kTicketMaxBytes = 128;
inline constexpr std::size_t kSealOverhead = 64;  // the padding block's worth, beside IV and tag

// identifier "." 32 lower-case hex "." 64 lower-case hex; the identifier has 1 to 12 characters
// that need no escaping in a query (A-Z a-z 0-9 "-" "." "_" "~").
bool isTicket(std::string_view ticket);

std::string challengeText(std::string_view client, std::string_view nonceHex);
std::string getText(std::string_view client, std::string_view path, std::string_view ticket);

// "?c=" N "&r=" client "&a=" A, and "?f=" P "&r=" client "&t=" T "&a=" A.
std::string challengeQuery(std::string_view nonceHex, std::string_view client, std::string_view macHex);
std::string getQuery(std::string_view path, std::string_view client, std::string_view ticket,
                     std::string_view macHex);

// HMAC of `text` under `key`, as 64 lower-case hex digits; empty when the provider failed.
std::string macHex(UpdateCrypto& crypto, std::span<const std::uint8_t> key, std::string_view text);

// K_enc ("aes") or K_mac ("mac") for one ticket and path.
bool deriveSealKey(UpdateCrypto& crypto, std::span<const std::uint8_t> sharedKey,
                   std::string_view purpose, std::string_view ticket, std::string_view path,
                   Sha256Digest& key);

// IV (16) | AES-256-CBC ciphertext | tag (32): checks the tag over all 32 bytes before
// decrypting; nullopt when anything fails or the plaintext exceeds `maxBytes`.
std::optional<std::vector<std::uint8_t>> unseal(UpdateCrypto& crypto,
                                                std::span<const std::uint8_t> sharedKey,
                                                std::string_view ticket, std::string_view path,
                                                std::span<const std::uint8_t> sealed,
                                                std::size_t maxBytes);

// The whole exchange for the file `path` below the endpoint's prefix. With `plainDigest`, the
// file's SHA-256 is computed while it is decrypted, on a worker thread of this call.
std::optional<std::vector<std::uint8_t>> fetchSealed(const UpdateEndpoint& endpoint, bool secure,
                                                     const std::string& path, std::size_t maxBytes,
                                                     HttpGetter& http, UpdateCrypto& crypto,
                                                     DownloadProgress* progress = nullptr,
                                                     Sha256Digest* plainDigest = nullptr);

}  // namespace zelto::update

#include "update/sealed_transport.h"

#include <algorithm>
#include <array>

#include "update/hex.h"
#include "update/hmac.h"
#include "update/manifest.h"

namespace zelto::update {
namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool isTicketIdentifierChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

constexpr std::size_t kTicketTail = 98;  // "." 32 hex "." 64 hex

}  // namespace

bool isTicket(std::string_view ticket) {
  if (ticket.size() <= kTicketTail || ticket.size() > kTicketTail + 12) return false;
  std::string_view identifier = ticket.substr(0, ticket.size() - kTicketTail);
  std::string_view tail = ticket.substr(identifier.size());
  for (char c : identifier) {
    if (!isTicketIdentifierChar(c)) return false;
  }
  return tail[0] == '.' && tail[33] == '.' && isLowerHex(tail.substr(1, 32)) &&
         isLowerHex(tail.substr(34, 64));
}

std::string challengeText(std::string_view client, std::string_view nonceHex) {
  return "ZELTO-CHALLENGE 1\n" + std::string(client) + "\n" + std::string(nonceHex);
}

std::string getText(std::string_view client, std::string_view path, std::string_view ticket) {
  return "ZELTO-GET 1\n" + std::string(client) + "\n" + std::string(path) + "\n" +
         std::string(ticket);
}

std::string challengeQuery(std::string_view nonceHex, std::string_view client, std::string_view macHex) {
  return "?c=" + std::string(nonceHex) + "&r=" + std::string(client) + "&a=" + std::string(macHex);
}

std::string getQuery(std::string_view path, std::string_view client, std::string_view ticket,
                     std::string_view macHex) {
  return "?f=" + std::string(path) + "&r=" + std::string(client) + "&t=" + std::string(ticket) +
         "&a=" + std::string(macHex);
}

std::string macHex(UpdateCrypto& crypto, std::span<const std::uint8_t> key, std::string_view text) {
  Sha256Digest mac;
  if (!hmacSha256(crypto, key, {bytesOf(text)}, mac)) return {};
  return toLowerHex(mac);
}

bool deriveSealKey(UpdateCrypto& crypto, std::span<const std::uint8_t> sharedKey,
                   std::string_view purpose, std::string_view ticket, std::string_view path,
                   Sha256Digest& key) {
  std::string text = "ZELTO-SEAL 1\n" + std::string(purpose) + "\n" + std::string(ticket) + "\n" +
                     std::string(path);
  return hmacSha256(crypto, sharedKey, {bytesOf(text)}, key);
}

namespace {

constexpr std::size_t kIvBytes = 16;
constexpr std::size_t kTagBytes = 32;

// Opens one sealed answer. As a download's progress it feeds the MAC with each piece while the
// body arrives (all but the last 32 bytes so far, which may be the tag), so that the check after
// the last piece has little left to hash.
class SealOpener final : public DownloadProgress {
 public:
  SealOpener(UpdateCrypto& crypto, std::span<const std::uint8_t> sharedKey, std::string_view ticket,
             std::string_view path, DownloadProgress* caller)
      : crypto_(crypto), sharedKey_(sharedKey), ticket_(ticket), path_(path), caller_(caller) {
    Sha256Digest macKey;
    if (deriveSealKey(crypto, sharedKey, "mac", ticket, path, macKey)) mac_.emplace(crypto, macKey);
    secureZero(macKey);
  }

  bool onBody(std::span<const std::uint8_t> received) override { return feedMac(received); }
  void onProgress(std::uint64_t received, std::uint64_t announced) override {
    if (caller_) caller_->onProgress(received, announced);
  }

  // IV (16) | AES-256-CBC ciphertext | tag (32): the tag is checked over all 32 bytes before
  // anything is decrypted.
  std::optional<std::vector<std::uint8_t>> open(std::span<const std::uint8_t> sealed, std::size_t maxBytes) {
    if (sealed.size() < 64 || sealed.size() % 16 != 0 || !feedMac(sealed)) return std::nullopt;
    Sha256Digest tag, encKey;
    bool ok = mac_->finish(tag) && constantTimeEqual(tag, sealed.last(kTagBytes));
    std::vector<std::uint8_t> plain;
    ok = ok && deriveSealKey(crypto_, sharedKey_, "aes", ticket_, path_, encKey) &&
         crypto_.aesCbcDecrypt(encKey, sealed.first<kIvBytes>(),
                               sealed.subspan(kIvBytes, sealed.size() - kIvBytes - kTagBytes), plain);
    secureZero(encKey);
    if (!ok || plain.size() > maxBytes) {
      secureZero(plain);
      return std::nullopt;
    }
    return plain;
  }

 private:
  bool feedMac(std::span<const std::uint8_t> received) {
    if (!mac_) return false;
    const std::size_t macEnd = received.size() > kTagBytes ? received.size() - kTagBytes : 0;
    if (macEnd > fed_ && !mac_->add(received.subspan(fed_, macEnd - fed_))) return false;
    fed_ = std::max(fed_, macEnd);
    return true;
  }

  UpdateCrypto& crypto_;
  std::span<const std::uint8_t> sharedKey_;
  std::string_view ticket_, path_;
  DownloadProgress* caller_;
  std::optional<HmacSha256Stream> mac_;
  std::size_t fed_ = 0;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> unseal(UpdateCrypto& crypto,
                                                std::span<const std::uint8_t> sharedKey,
                                                std::string_view ticket, std::string_view path,
                                                std::span<const std::uint8_t> sealed,
                                                std::size_t maxBytes) {
  return SealOpener(crypto, sharedKey, ticket, path, nullptr).open(sealed, maxBytes);
}

namespace {

struct SealedRequest {
  const UpdateEndpoint& endpoint;
  std::span<const std::uint8_t> sharedKey;
  bool secure;
  HttpGetter& http;
  UpdateCrypto& crypto;

  std::optional<std::vector<std::uint8_t>> get(const std::string& query, std::size_t maxBytes,
                                               DownloadProgress* progress) {
    return http.get(endpoint.host, secure ? endpoint.securePort : endpoint.plainPort, secure,
                    endpoint.prefix + query, maxBytes, progress);
  }

  std::optional<std::string> challenge() {
    std::array<std::uint8_t, 16> nonce{};
    if (!crypto.randomBytes(nonce)) return std::nullopt;
    const std::string nonceHex = toLowerHex(nonce);
    const std::string& client = endpoint.client.name;
    std::string mac = macHex(crypto, sharedKey, challengeText(client, nonceHex));
    if (mac.empty()) return std::nullopt;
    auto answer = get(challengeQuery(nonceHex, client, mac), kTicketMaxBytes, nullptr);
    if (!answer) return std::nullopt;
    return std::string(answer->begin(), answer->end());
  }

  std::optional<std::vector<std::uint8_t>> fetch(const std::string& path, std::size_t maxBytes,
                                                 DownloadProgress* progress) {
    auto ticket = challenge();
    if (!ticket || !isValidUpdatePath(path) || !isTicket(*ticket)) return std::nullopt;
    const std::string& client = endpoint.client.name;
    std::string mac = macHex(crypto, sharedKey, getText(client, path, *ticket));
    if (mac.empty()) return std::nullopt;
    SealOpener opener(crypto, sharedKey, *ticket, path, progress);
    auto sealed = get(getQuery(path, client, *ticket, mac), maxBytes + kSealOverhead, &opener);
    if (!sealed) return std::nullopt;
    return opener.open(*sealed, maxBytes);
  }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> fetchSealed(const UpdateEndpoint& endpoint, bool secure,
                                                     const std::string& path, std::size_t maxBytes,
                                                     HttpGetter& http, UpdateCrypto& crypto,
                                                     DownloadProgress* progress) {
  if (!endpoint.client.key) return std::nullopt;
  std::array<std::uint8_t, 32> sharedKey = *endpoint.client.key;
  auto result = SealedRequest{endpoint, sharedKey, secure, http, crypto}.fetch(path, maxBytes, progress);
  secureZero(sharedKey);
  return result;
}

}  // namespace zelto::update

#include "update/sealed_transport.h"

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

std::optional<std::vector<std::uint8_t>> unseal(UpdateCrypto& crypto,
                                                std::span<const std::uint8_t> sharedKey,
                                                std::string_view ticket, std::string_view path,
                                                std::span<const std::uint8_t> sealed,
                                                std::size_t maxBytes) {
  if (sealed.size() < 64 || sealed.size() % 16 != 0) return std::nullopt;
  Sha256Digest macKey, encKey, tag;
  bool ok = deriveSealKey(crypto, sharedKey, "mac", ticket, path, macKey) &&
            hmacSha256(crypto, macKey, {sealed.first(sealed.size() - 32)}, tag) &&
            constantTimeEqual(tag, sealed.last(32));
  std::vector<std::uint8_t> plain;
  ok = ok && deriveSealKey(crypto, sharedKey, "aes", ticket, path, encKey) &&
       crypto.aesCbcDecrypt(encKey, sealed.first<16>(), sealed.subspan(16, sealed.size() - 48), plain);
  secureZero(macKey);
  secureZero(encKey);
  if (!ok || plain.size() > maxBytes) {
    secureZero(plain);
    return std::nullopt;
  }
  return plain;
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
    auto sealed = get(getQuery(path, client, *ticket, mac), maxBytes + kSealOverhead, progress);
    if (!sealed) return std::nullopt;
    return unseal(crypto, sharedKey, *ticket, path, *sealed, maxBytes);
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

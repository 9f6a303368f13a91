/*
 * Runs the two-request sealed exchange for one file and opens its answer. fetchSealed copies the
 * client's shared key and hands it to SealedRequest. SealedRequest first sends a random nonce with
 * its HMAC and gets a ticket back. It then asks for the path with an HMAC over client, path and
 * ticket. The answer streams through SealOpener, which feeds the MAC while the body arrives,
 * checks the tag, and only then decrypts in pieces while PlainHashing hashes the plaintext on a
 * worker thread. Key copies and derived keys are zeroed once used.
 */
#include "update/sealed_transport.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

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

// 1 dot + 32 hex + 1 dot + 64 hex = 98 characters after the identifier.
constexpr std::size_t kTicketTail = 98;  // "." 32 hex "." 64 hex

}  // namespace

bool isTicket(std::string_view ticket) {
  // The length must exceed 98 so the identifier has at least one character, and be at most 110 so
  // it has at most 12; a 100-character ticket gives a 2-character identifier.
  if (ticket.size() <= kTicketTail || ticket.size() > kTicketTail + 12) return false;
  std::string_view identifier = ticket.substr(0, ticket.size() - kTicketTail);
  std::string_view tail = ticket.substr(identifier.size());
  for (char c : identifier) {
    if (!isTicketIdentifierChar(c)) return false;
  }
  // Within the tail, offsets 0 and 33 are the dots, 1 to 32 the first hex run and 34 to 97 the
  // second.
  return tail[0] == '.' && tail[33] == '.' && isLowerHex(tail.substr(1, 32)) &&
         isLowerHex(tail.substr(34, 64));
}

// The challenge, get and seal texts differ in their first line, so a MAC computed over one kind of
// text never matches another kind built from the same fields.
std::string challengeText(std::string_view client, std::string_view nonceHex) {
  return "ZELTO-CHALLENGE 1\n" + std::string(client) + "\n" + std::string(nonceHex);
}

std::string getText(std::string_view client, std::string_view path, std::string_view ticket) {
  return "ZELTO-GET 1\n" + std::string(client) + "\n" + std::string(path) + "\n" +
         std::string(ticket);
}

// Values go into the query unescaped; fetch checks the path and the ticket before either is placed
// here, and the nonce and MAC are lower-case hex.
std::string challengeQuery(std::string_view nonceHex, std::string_view client, std::string_view macHex) {
  return "?c=" + std::string(nonceHex) + "&r=" + std::string(client) + "&a=" + std::string(macHex);
}

std::string getQuery(std::string_view path, std::string_view client, std::string_view ticket,
                     std::string_view macHex) {
  return "?f=" + std::string(path) + "&r=" + std::string(client) + "&t=" + std::string(ticket) +
         "&a=" + std::string(macHex);
}

// An empty string is the failure signal; callers test mac.empty() before sending anything.
std::string macHex(UpdateCrypto& crypto, std::span<const std::uint8_t> key, std::string_view text) {
  Sha256Digest mac;
  if (!hmacSha256(crypto, key, {bytesOf(text)}, mac)) return {};
  return toLowerHex(mac);
}

// The purpose word gives two separate keys from one shared key, each bound to one ticket and path,
// so an answer sealed for another request fails the tag.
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
// Pieces of 1 MiB let hashing of one piece overlap decryption of the next.
constexpr std::size_t kDecryptPieceBytes = 1 << 20;

// Hashes the plaintext on a worker thread while the next piece is decrypted: `ready` publishes
// bytes that are final. The buffer must not move until finish(). Without a thread, the bytes
// are hashed on the caller's.
class PlainHashing {
 public:
  // Without a hasher no worker starts and finish reports failure; if the thread cannot be created,
  // worker_ stays unjoinable and ready() hashes on the caller's thread instead.
  PlainHashing(UpdateCrypto& crypto, const std::uint8_t* plain) : hasher_(crypto.newSha256()), plain_(plain) {
    if (!hasher_) return;
    try {
      worker_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
    }
  }
  ~PlainHashing() { stop(); }

  // The worker reads plain_ up to `end` outside the lock, so bytes before `end` must never change
  // afterwards; decryptAndHash only appends.
  void ready(std::size_t end) {
    if (!worker_.joinable()) return hashUpTo(end);
    std::lock_guard guard(lock_);
    ready_ = end;
    changed_.notify_one();
  }

  // stop() returns only after the worker has hashed up to the last published end, so the digest
  // covers every byte passed to ready().
  bool finish(Sha256Digest& digest) {
    stop();
    return hasher_ && ok_ && hasher_->finish(digest);
  }

 private:
  void hashUpTo(std::size_t end) {
    // Only the new range [hashed_, end) is added; ok_ stays false after the first failed add, and
    // later ranges are skipped.
    if (hasher_ && ok_ && end > hashed_) ok_ = hasher_->add({plain_ + hashed_, end - hashed_});
    hashed_ = end;
  }
  void run() {
    std::unique_lock guard(lock_);
    for (;;) {
      // The worker wakes for newly published bytes or for the stop request.
      changed_.wait(guard, [this] { return ready_ > hashed_ || done_; });
      // The worker leaves only when it has caught up and stop was asked, so no published bytes are
      // left unhashed.
      if (ready_ == hashed_ && done_) return;
      const std::size_t end = ready_;
      guard.unlock();
      hashUpTo(end);
      guard.lock();
    }
  }
  // After the join the thread is no longer joinable, so the destructor's call after finish() does
  // nothing.
  void stop() {
    if (!worker_.joinable()) return;
    {
      std::lock_guard guard(lock_);
      done_ = true;
      changed_.notify_one();
    }
    worker_.join();
  }

  std::unique_ptr<Sha256Hasher> hasher_;
  const std::uint8_t* plain_;
  std::size_t hashed_ = 0;  // the worker's, or the caller's without one
  bool ok_ = true;
  std::mutex lock_;
  std::condition_variable changed_;
  std::size_t ready_ = 0;
  bool done_ = false;
  std::thread worker_;
};

// The ciphertext decrypted in pieces, each piece's plaintext hashed into `digest` (when asked
// for) while the next is decrypted.
bool decryptAndHash(UpdateCrypto& crypto, AesCbcDecryption& decryption, std::span<const std::uint8_t> cipher,
                    std::vector<std::uint8_t>& plain, Sha256Digest* digest) {
  // The worker holds plain.data(), so the vector must never reallocate; CBC plaintext is no longer
  // than its ciphertext, so this capacity keeps every append in place.
  plain.reserve(cipher.size() + 16);  // no move while the worker reads it
  std::optional<PlainHashing> hashing;
  // The hasher is built after reserve() so that the pointer it keeps is the final one.
  if (digest) hashing.emplace(crypto, plain.data());
  for (std::size_t at = 0; at < cipher.size();) {
    // Without a digest, everything is decrypted in one call; with one, a 2.5 MiB ciphertext goes
    // as 1 MiB, 1 MiB and 0.5 MiB.
    const std::size_t piece = digest ? std::min(kDecryptPieceBytes, cipher.size() - at) : cipher.size();
    // Only the last piece is marked final, so padding is handled once, at the end.
    if (!decryption.decrypt(cipher.subspan(at, piece), at + piece == cipher.size(), plain)) return false;
    at += piece;
    // The size after each piece marks the bytes that are final and can be hashed.
    if (hashing) hashing->ready(plain.size());
  }
  // With no digest requested, a successful decryption is enough.
  return !hashing || hashing->finish(*digest);
}

// Opens one sealed answer. As a download's progress it feeds the MAC with each piece while the
// body arrives (all but the last 32 bytes so far, which may be the tag), so that the check after
// the last piece has little left to hash.
class SealOpener final : public DownloadProgress {
 public:
  // The MAC key is derived here so that onBody can feed the MAC before open() runs; if derivation
  // fails, mac_ stays empty and both onBody and open refuse.
  SealOpener(UpdateCrypto& crypto, std::span<const std::uint8_t> sharedKey, std::string_view ticket,
             std::string_view path, DownloadProgress* caller)
      : crypto_(crypto), sharedKey_(sharedKey), ticket_(ticket), path_(path), caller_(caller) {
    Sha256Digest macKey;
    if (deriveSealKey(crypto, sharedKey, "mac", ticket, path, macKey)) mac_.emplace(crypto, macKey);
    secureZero(macKey);
  }

  // The result of feedMac goes back to the getter with each piece of the body.
  bool onBody(std::span<const std::uint8_t> received) override { return feedMac(received); }
  void onProgress(std::uint64_t received, std::uint64_t announced) override {
    if (caller_) caller_->onProgress(received, announced);
  }

  // IV (16) | AES-256-CBC ciphertext | tag (32): the tag is checked over all 32 bytes before
  // anything is decrypted. With `plainDigest`, the plaintext's SHA-256 is computed alongside.
  std::optional<std::vector<std::uint8_t>> open(std::span<const std::uint8_t> sealed, std::size_t maxBytes,
                                                Sha256Digest* plainDigest = nullptr) {
    // 64 bytes = IV 16 + one ciphertext block 16 + tag 32, and any valid length is a multiple of
    // 16. feedMac here adds whatever the download did not feed; for unseal that is everything but
    // the tag.
    if (sealed.size() < 64 || sealed.size() % 16 != 0 || !feedMac(sealed)) return std::nullopt;
    Sha256Digest tag, encKey;
    // The encryption key is derived only after the tag has matched, so nothing is decrypted from
    // an answer that fails authentication.
    bool ok = mac_->finish(tag) && constantTimeEqual(tag, sealed.last(kTagBytes)) &&
              deriveSealKey(crypto_, sharedKey_, "aes", ticket_, path_, encKey);
    auto decryption = ok ? crypto_.newAesCbcDecryption(encKey, sealed.first<kIvBytes>()) : nullptr;
    secureZero(encKey);
    std::vector<std::uint8_t> plain;
    // The ciphertext lies between the 16-byte IV and the 32-byte tag.
    ok = decryption && decryptAndHash(crypto_, *decryption,
                                      sealed.subspan(kIvBytes, sealed.size() - kIvBytes - kTagBytes), plain,
                                      plainDigest);
    // Plaintext that is partly decrypted or too long is zeroed before it is dropped.
    if (!ok || plain.size() > maxBytes) {
      secureZero(plain);
      return std::nullopt;
    }
    return plain;
  }

 private:
  // `received` is the body so far, starting at its first byte. The last 32 bytes are held back
  // because they may be the tag: after 100 bytes, bytes 0 to 67 are fed; after 150 bytes, bytes 68
  // to 117.
  bool feedMac(std::span<const std::uint8_t> received) {
    if (!mac_) return false;
    const std::size_t macEnd = received.size() > kTagBytes ? received.size() - kTagBytes : 0;
    if (macEnd > fed_ && !mac_->add(received.subspan(fed_, macEnd - fed_))) return false;
    // Taking the maximum keeps fed_ from going back when a shorter span arrives.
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
  // With no progress callback, open() feeds the whole sealed answer itself.
  return SealOpener(crypto, sharedKey, ticket, path, nullptr).open(sealed, maxBytes);
}

namespace {

// Holds references that are valid only for the duration of one fetchSealed call.
struct SealedRequest {
  const UpdateEndpoint& endpoint;
  std::span<const std::uint8_t> sharedKey;
  bool secure;
  HttpGetter& http;
  UpdateCrypto& crypto;

  std::optional<std::vector<std::uint8_t>> get(const std::string& query, std::size_t maxBytes,
                                               DownloadProgress* progress) {
    // The port follows `secure`; the query is appended to the endpoint's prefix.
    return http.get(endpoint.host, secure ? endpoint.securePort : endpoint.plainPort, secure,
                    endpoint.prefix + query, maxBytes, progress);
  }

  // 16 random bytes become 32 hex digits. The MAC over client and nonce proves that the client
  // holds the key, and the answer is capped at kTicketMaxBytes; fetch then checks its format.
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
                                                 DownloadProgress* progress, Sha256Digest* plainDigest) {
    auto ticket = challenge();
    // Both the path and the ticket are checked before they go unescaped into the second query.
    if (!ticket || !isValidUpdatePath(path) || !isTicket(*ticket)) return std::nullopt;
    const std::string& client = endpoint.client.name;
    std::string mac = macHex(crypto, sharedKey, getText(client, path, *ticket));
    if (mac.empty()) return std::nullopt;
    // The opener uses the same ticket and path that the server sealed for, so the derived keys
    // match.
    SealOpener opener(crypto, sharedKey, *ticket, path, progress);
    // The transfer limit adds the IV, tag and padding block (16 + 32 + 16 = 64) to the plaintext
    // maximum; open() then enforces maxBytes on the plaintext itself.
    auto sealed = get(getQuery(path, client, *ticket, mac), maxBytes + kSealOverhead, &opener);
    if (!sealed) return std::nullopt;
    return opener.open(*sealed, maxBytes, plainDigest);
  }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> fetchSealed(const UpdateEndpoint& endpoint, bool secure,
                                                     const std::string& path, std::size_t maxBytes,
                                                     HttpGetter& http, UpdateCrypto& crypto,
                                                     DownloadProgress* progress, Sha256Digest* plainDigest) {
  // With no shared key, no request is made.
  if (!endpoint.client.key) return std::nullopt;
  std::array<std::uint8_t, 32> sharedKey = *endpoint.client.key;
  auto result = SealedRequest{endpoint, sharedKey, secure, http, crypto}.fetch(path, maxBytes, progress, plainDigest);
  // The local copy is zeroed whether the fetch succeeded or not.
  secureZero(sharedKey);
  return result;
}

}  // namespace zelto::update

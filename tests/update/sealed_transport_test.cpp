/*
 * Tests for the sealed fetch. isTicket checks the form of the value the service hands out.
 * hmacSha256 must match OpenSSL's one-shot HMAC. unseal opens bytes made by tools::seal only with
 * the same key, ticket and path, and refuses any altered byte before a decryption object is made.
 * fetchSealed is driven through ServiceHttp against an in-process service: it sends a challenge
 * request, then a get that carries the file, the client name and the ticket, and it unseals the
 * answer.
 */
#include "update/sealed_transport.h"

#include <gtest/gtest.h>
#include <openssl/hmac.h>

#include "tests/update/service_http.h"
#include "update/hex.h"
#include "update/hmac.h"

namespace zelto::update {
namespace {

const std::string kHex32(32, 'a');
const std::string kHex64(64, '0');

// An identifier of 1 to 12 characters, then exactly 32 and then 64 lower-case hex digits, with
// dots between. A dot inside the identifier is allowed, but '&' and space are not.
TEST(Ticket, HasTheFormIdentifierDot32HexDot64Hex) {
  EXPECT_TRUE(isTicket("t1." + kHex32 + "." + kHex64));
  EXPECT_TRUE(isTicket(std::string(12, 'x') + "." + kHex32 + "." + kHex64));
  EXPECT_TRUE(isTicket("a.b." + kHex32 + "." + kHex64));  // a dot inside the identifier
  const std::string bad[] = {
      "." + kHex32 + "." + kHex64,                       // empty identifier
      std::string(13, 'x') + "." + kHex32 + "." + kHex64,  // identifier of 13
      "t1." + std::string(32, 'A') + "." + kHex64,       // upper-case digits
      "t1." + kHex32 + "." + std::string(63, '0') + "F",
      "t1." + kHex32 + "." + kHex64 + "0",
      "t1." + kHex32 + "-" + kHex64,
      "t&x=1." + kHex32 + "." + kHex64,                  // would change the query
      "t 1." + kHex32 + "." + kHex64,
      "t1." + kHex32 + "." + kHex64.substr(1) + "g",
  };
  for (const auto& ticket : bad) EXPECT_FALSE(isTicket(ticket)) << ticket;
}

TEST(Hmac, AgreesWithOpenSslForEveryKeyLength) {
  tools::OpenSslCrypto crypto;
  // Key lengths on both sides of SHA-256's 64-byte block (63, 64, 65), plus an empty key and one
  // longer than a block.
  for (std::size_t keyLength : {0, 1, 32, 63, 64, 65, 200}) {
    std::vector<std::uint8_t> key(keyLength), message(keyLength * 3 + 8);
    crypto.randomBytes(key);
    crypto.randomBytes(message);
    Sha256Digest ours;
    // The message is handed over as two spans, its first 5 bytes and the rest, so the result must
    // equal the HMAC of their concatenation.
    ASSERT_TRUE(hmacSha256(crypto, key, {std::span(message).first(5), std::span(message).subspan(5)}, ours));
    std::uint8_t theirs[32];
    unsigned length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), message.data(), message.size(), theirs, &length);
    EXPECT_EQ(toLowerHex(ours), toLowerHex({theirs, 32})) << keyLength;
  }
}

// Counts decryptions, to show that a malformed answer is refused before one.
class CountingCrypto final : public UpdateCrypto {
 public:
  std::unique_ptr<Sha256Hasher> newSha256() override { return inner.newSha256(); }
  bool randomBytes(std::span<std::uint8_t> bytes) override { return inner.randomBytes(bytes); }
  std::unique_ptr<AesCbcDecryption> newAesCbcDecryption(std::span<const std::uint8_t> key,
                                                        std::span<const std::uint8_t, 16> iv) override {
    // Counts each decryption object created. Tests read this to prove that a refusal happened
    // before any decryption.
    ++decryptions;
    return inner.newAesCbcDecryption(key, iv);
  }
  bool verifyRsaSha256(std::span<const std::uint8_t> blob, std::span<const std::uint8_t> message,
                       std::span<const std::uint8_t> signature) override {
    return inner.verifyRsaSha256(blob, message, signature);
  }
  tools::OpenSslCrypto inner;
  int decryptions = 0;
};

class Unseal : public testing::Test {
 protected:
  CountingCrypto crypto;
  std::array<std::uint8_t, 32> key{};
  const std::string ticket = "t7." + kHex32 + "." + kHex64;
  const std::string path = "v2/Zelto.exe";
  std::vector<std::uint8_t> plain = std::vector<std::uint8_t>(40, 0x5a);

  // A fresh random key for each test, so no test can pass on a fixed key.
  void SetUp() override { crypto.randomBytes(key); }

  std::vector<std::uint8_t> sealed() { return *tools::seal(key, ticket, path, plain); }
  // The default maximum of 1000 lies well above the 40 plain bytes.
  std::optional<std::vector<std::uint8_t>> open(const std::vector<std::uint8_t>& bytes, std::size_t max = 1000) {
    return unseal(crypto, key, ticket, path, bytes, max);
  }
};

TEST_F(Unseal, OpensWhatTheServerSealed) {
  auto bytes = sealed();
  // 40 plain bytes round up to 48, because 40/16 gives 2 and one more block of padding is always
  // added. That sits between 16 leading bytes and a 32-byte tag, for 96 bytes in all.
  EXPECT_EQ(bytes.size(), 16u + 48u + 32u);
  EXPECT_EQ(open(bytes), plain);
  // A maximum of 39, one below the plain length, is enough to refuse.
  EXPECT_FALSE(open(bytes, plain.size() - 1));  // larger than the caller's maximum
  // Changing only the path's last character fails, so the path is bound into what the tag covers.
  EXPECT_FALSE(unseal(crypto, key, ticket, "v2/Zelto.ex_", bytes, 1000));  // bound to the path
}

// Flips each of the 768 bits of the 96 sealed bytes in turn, on a fresh copy each time.
TEST_F(Unseal, AnyFlippedBitFails) {
  const auto bytes = sealed();
  for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
    auto damaged = bytes;
    damaged[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    EXPECT_FALSE(open(damaged)) << "bit " << bit;
  }
  EXPECT_EQ(crypto.decryptions, 0);  // every one stopped at the tag
}

TEST_F(Unseal, MalformedLengthsAreRefusedWithoutDecryption) {
  auto bytes = sealed();
  // Lengths 0, 16 and 48 are too short, and 63 and 65 leave the middle off a 16-byte boundary. 80
  // has an aligned middle, so only its tag refuses it.
  for (std::size_t length : {0, 16, 48, 63, 65, 80}) {
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + std::min(length, bytes.size()));
    cut.resize(length);
    EXPECT_FALSE(open(cut)) << length;
  }
  EXPECT_EQ(crypto.decryptions, 0);
}

class FetchSealed : public testing::Test {
 protected:
  // The members are built in declaration order: service is made from release, and http keeps a
  // reference to service.
  TestRelease release;
  tools::UpdateService service = release.service();
  ServiceHttp http{service};
};

TEST_F(FetchSealed, ChallengesThenGetsTheFile) {
  auto bytes = fetchSealed(release.endpoint, true, "v2/changelog.txt", 100, http, release.crypto);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, release.changelog);
  ASSERT_EQ(http.requests.size(), 2u);
  // Passing true for secure sends both requests to port 443.
  EXPECT_EQ(http.requests[0].port, 443);
  EXPECT_EQ(http.requests[0].pathAndQuery.substr(0, 17), "/zelto/update/?c=");
  // The get names the file, the endpoint's client "updater", and a ticket starting with the
  // identifier "t".
  EXPECT_NE(http.requests[1].pathAndQuery.find("?f=v2/changelog.txt&r=updater&t=t"), std::string::npos);
}

TEST_F(FetchSealed, TheServerRefusesReplaysAndWrongKeys) {
  ASSERT_TRUE(fetchSealed(release.endpoint, false, "v2/changelog.txt", 100, http, release.crypto));
  // Sends each recorded query straight to the service again. Both the challenge and the get are
  // answered 403.
  for (const auto& request : http.requests) {  // the same challenge and get again
    std::string query = request.pathAndQuery.substr(request.pathAndQuery.find('?') + 1);
    EXPECT_EQ(service.answer(parseQuery(query)).status, 403) << query;
  }
  // Flipping one bit of the client's key is enough to make the whole fetch fail.
  release.endpoint.client.key->at(0) ^= 1;
  EXPECT_FALSE(fetchSealed(release.endpoint, false, "v2/changelog.txt", 100, http, release.crypto));
}

TEST_F(FetchSealed, AnUpperCaseTicketIsRefusedBeforeTheGet) {
  service.setHostility(tools::Hostility::UpperTicket);
  EXPECT_FALSE(fetchSealed(release.endpoint, true, "v2/changelog.txt", 100, http, release.crypto));
  // The upper-case ticket fails isTicket, so only the challenge is sent and the service sees no
  // get.
  EXPECT_EQ(http.requests.size(), 1u);
  EXPECT_EQ(service.getRequestsSeen(), 0u);
}

TEST_F(FetchSealed, AFlippedBitOrAnOversizedFileFails) {
  service.setHostility(tools::Hostility::FlippedBit);
  EXPECT_FALSE(fetchSealed(release.endpoint, true, "v2/changelog.txt", 100, http, release.crypto));
  service.setHostility(tools::Hostility::None);
  EXPECT_FALSE(fetchSealed(release.endpoint, true, "v2/changelog.txt", release.changelog.size() - 1, http,
                           release.crypto));
  // A path containing ".." fails the fetch as well.
  EXPECT_FALSE(fetchSealed(release.endpoint, true, "../changelog.txt", 100, http, release.crypto));
}

// The tag is checked piece by piece while a long answer arrives: a change in the first piece,
// at the seam between pieces, in the last block or in the tag itself still fails the fetch.
class FlippingHttp final : public HttpGetter {
 public:
  explicit FlippingHttp(HttpGetter& inner) : inner_(inner) {}
  std::optional<std::vector<std::uint8_t>> get(const std::string& host, std::uint16_t port, bool secure,
                                               const std::string& pathAndQuery, std::size_t maxBytes,
                                               DownloadProgress* progress) override {
    // Gets the whole body with no progress attached, so any flip is made before a single piece is
    // handed over.
    auto body = inner_.get(host, port, secure, pathAndQuery, maxBytes, nullptr);
    // Only file gets are altered; the challenge answer passes through as it came.
    if (!body || pathAndQuery.find("?f=") == std::string::npos) return body;
    // A negative offset counts back from the end: -1 is the last tag byte, -32 the first tag byte,
    // and -33 the last ciphertext byte.
    if (flipAt) (*body)[*flipAt < 0 ? body->size() + *flipAt : *flipAt] ^= 0x01;
    // Hands the body over to fetchSealed's progress in 64 KiB pieces. A refused piece ends the get
    // with no body.
    if (!handOverInPieces(*body, progress)) return std::nullopt;
    return body;
  }
  std::optional<std::ptrdiff_t> flipAt;

 private:
  HttpGetter& inner_;
};

TEST_F(FetchSealed, ALongAnswerIsCheckedWhileItArrives) {
  FlippingHttp flipping(http);
  struct Progress final : DownloadProgress {
    void onProgress(std::uint64_t, std::uint64_t) override { ++calls; }
    int calls = 0;
  } progress;
  const std::size_t size = release.zelto.size();
  auto bytes = fetchSealed(release.endpoint, false, "v2/Zelto.exe", size, flipping, release.crypto, &progress);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, release.zelto);
  // 2621447 bytes give 163840 whole blocks plus one, which is 2621456 bytes. Adding 16 and 32
  // gives 2621504, which needs 41 pieces of 65536.
  const std::size_t sealedSize = 16 + (size / 16 + 1) * 16 + 32;
  EXPECT_EQ(progress.calls, static_cast<int>((sealedSize + 65535) / 65536));
  // Offsets 0 and 17 fall in the first bytes, 65535 and 65536 sit on either side of the first seam
  // between pieces, and the negative ones fall in the last block and the tag.
  for (std::ptrdiff_t at : {0, 17, 65535, 65536, -33, -32, -1}) {
    flipping.flipAt = at;
    EXPECT_FALSE(fetchSealed(release.endpoint, false, "v2/Zelto.exe", size, flipping, release.crypto)) << at;
  }
}

}  // namespace
}  // namespace zelto::update

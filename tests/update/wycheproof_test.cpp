// The update library's crypto against the Wycheproof vectors (RSA PKCS #1 v1.5 SHA-256 over
// 2048- and 3072-bit keys, AES-CBC with PKCS #5 padding, HMAC-SHA256): under Wine through
// CryptoAPI, the path the programs ship; natively through OpenSSL, which also checks the
// key-blob conversion and the HMAC construction. Every vector must agree with its result.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <fstream>
#include <sstream>

#include "update/hex.h"
#include "update/hmac.h"

#if defined(_WIN32)
#include <windows.h>

#include "update/crypto_win32.h"
using ProviderUnderTest = zelto::update::CryptoApi;
#else
#include "tools/openssl/openssl_crypto.h"
using ProviderUnderTest = zelto::tools::OpenSslCrypto;
#endif

namespace zelto::update {
namespace {

std::string vectorFile() {
#if defined(_WIN32)
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of('\\') + 1) + "wycheproof_update.txt";
#else
  return ZELTO_WYCHEPROOF_FILE;
#endif
}

std::vector<std::uint8_t> bytes(const std::string& hex) {
  if (hex == "-") return {};
  auto parsed = parseHex(hex);
  EXPECT_TRUE(parsed) << hex;
  return parsed.value_or(std::vector<std::uint8_t>{});
}

void appendLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// PUBLICKEYBLOB for a big-endian modulus and exponent.
std::vector<std::uint8_t> publicKeyBlob(std::vector<std::uint8_t> modulus, const std::vector<std::uint8_t>& exponent) {
  while (!modulus.empty() && modulus.front() == 0) modulus.erase(modulus.begin());
  std::uint32_t e = 0;
  for (std::uint8_t b : exponent) e = (e << 8) | b;
  std::vector<std::uint8_t> blob{6, 2, 0, 0};
  appendLe32(blob, 0x2400);
  appendLe32(blob, 0x31415352);
  appendLe32(blob, static_cast<std::uint32_t>(modulus.size() * 8));
  appendLe32(blob, e);
  blob.insert(blob.end(), modulus.rbegin(), modulus.rend());
  return blob;
}

struct Tally {
  int cases = 0;
  int valid = 0;
};

class Wycheproof : public testing::Test {
 protected:
  ProviderUnderTest crypto;

  // All cases of a kind; `wanted` may pass over some, reading its own leading fields.
  template <typename Check, typename Wanted>
  Tally each(const std::string& kind, Check check, Wanted wanted) {
    std::ifstream in(vectorFile());
    EXPECT_TRUE(in) << vectorFile();
    Tally tally;
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      std::string type, id;
      int valid = 0;
      fields >> type >> id >> valid;
      if (type != kind || !wanted(fields)) continue;
      ++tally.cases;
      tally.valid += valid;
      EXPECT_EQ(check(fields), valid == 1) << kind << " case " << id;
    }
    return tally;
  }
};

bool everyCase(std::istringstream&) { return true; }

// CryptoAPI alone would fail here under Wine: its rsaenh accepts signature blocks with encryption
// padding (2048-bit cases 238 and 239, 3072-bit case 239); the strict second opinion that
// CryptoApi asks of bcrypt.dll refuses them.
TEST_F(Wycheproof, RsaPkcs1Sha256Verification) {
  Tally tally = each("rsa", [&](std::istringstream& fields) {
    int bits = 0;
    std::string n, e, msg, sig;
    fields >> bits >> n >> e >> msg >> sig;
    auto signature = bytes(sig);
    std::reverse(signature.begin(), signature.end());  // the platform takes it little-endian
    return crypto.verifyRsaSha256(publicKeyBlob(bytes(n), bytes(e)), bytes(msg), signature);
  }, everyCase);
  EXPECT_EQ(tally.cases, 518);
  EXPECT_EQ(tally.valid, 17);
}

TEST_F(Wycheproof, AesCbcWithPkcs5Padding) {
  Tally tally = each("aes", [&](std::istringstream& fields) {
    std::string key, iv, msg, ct;
    fields >> key >> iv >> msg >> ct;
    auto ivBytes = bytes(iv);
    if (ivBytes.size() != 16) return false;
    const std::span<const std::uint8_t, 16> ivSpan(ivBytes.data(), 16);
    const auto cipher = bytes(ct);
    std::vector<std::uint8_t> plain, piecewise;
    const bool decrypted = crypto.aesCbcDecrypt(bytes(key), ivSpan, cipher, plain);
    // The same again one block at a time, as a long download is decrypted.
    auto decryption = crypto.newAesCbcDecryption(bytes(key), ivSpan);
    bool blockwise = decryption && !cipher.empty() && cipher.size() % 16 == 0;
    for (std::size_t at = 0; blockwise && at < cipher.size(); at += 16) {
      blockwise = decryption->decrypt(std::span(cipher).subspan(at, 16), at + 16 == cipher.size(), piecewise);
    }
    EXPECT_EQ(blockwise, decrypted) << ct;
    if (decrypted) {
      EXPECT_EQ(piecewise, plain) << ct;
    }
    return decrypted && plain == bytes(msg);
  }, everyCase);
  EXPECT_EQ(tally.cases, 216);
  EXPECT_EQ(tally.valid, 72);
}

TEST_F(Wycheproof, HmacSha256) {
  Tally tally = each("hmac", [&](std::istringstream& fields) {
    std::size_t tagBits = 0;
    std::string key, msg, tag;
    fields >> tagBits >> key >> msg >> tag;
    Sha256Digest mac;
    const auto message = bytes(msg);
    EXPECT_TRUE(hmacSha256(crypto, bytes(key), {message}, mac));
    // Truncated tags: the computation is compared; the protocol itself takes only whole tags.
    return constantTimeEqual(std::span(mac).first(tagBits / 8), bytes(tag));
  }, everyCase);
  EXPECT_EQ(tally.cases, 174);
  EXPECT_EQ(tally.valid, 66);
}

}  // namespace
}  // namespace zelto::update

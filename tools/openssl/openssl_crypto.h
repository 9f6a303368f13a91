// The update library's crypto over OpenSSL, for the native side: tests, fuzzers, the publisher
// tool and the update server. Also what only the publishing side does: make and keep RSA keys,
// export the public key as the programs' CryptoAPI blob, sign, and seal.
#pragma once

#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "update/crypto.h"

namespace zelto::tools {

class OpenSslCrypto final : public update::UpdateCrypto {
 public:
  std::unique_ptr<update::Sha256Hasher> newSha256() override;
  bool randomBytes(std::span<std::uint8_t> bytes) override;
  std::unique_ptr<update::AesCbcDecryption> newAesCbcDecryption(std::span<const std::uint8_t> key,
                                                                std::span<const std::uint8_t, 16> iv) override;
  bool verifyRsaSha256(std::span<const std::uint8_t> publicKeyBlob, std::span<const std::uint8_t> message,
                       std::span<const std::uint8_t> signature) override;
};

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

Pkey generateRsaKey(int bits);
Pkey readPrivateKeyPem(const std::string& path);
bool writePrivateKeyPem(const EVP_PKEY& key, const std::string& path);

// The CryptoAPI PUBLICKEYBLOB of the key ("RSA1", little-endian modulus); empty on failure.
std::vector<std::uint8_t> publicKeyBlob(const EVP_PKEY& key);

// RSA PKCS #1 v1.5 SHA-256 signature of `message`, little-endian as CryptoAPI takes it.
std::vector<std::uint8_t> signLittleEndian(const EVP_PKEY& key, std::span<const std::uint8_t> message);

// AES-256-CBC with PKCS #7 padding; empty on failure.
std::vector<std::uint8_t> aesCbcEncrypt(std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t, 16> iv,
                                        std::span<const std::uint8_t> plain);

// The server's half of the sealed transport, IV | ciphertext | tag for one ticket and path,
// made piece by piece while it is sent: the IV first, then the ciphertext as the plaintext is
// encrypted, the tag last. The plaintext stays with the stream.
class SealStream {
 public:
  // nullptr when the provider failed.
  static std::unique_ptr<SealStream> start(std::span<const std::uint8_t> sharedKey, std::string_view ticket,
                                           std::string_view path, std::shared_ptr<const std::vector<std::uint8_t>> plain);
  ~SealStream();

  std::size_t size() const;  // of the whole sealed answer
  // Appends the next piece (about `plainBytes` of plaintext encrypted, or the tag) to `out`;
  // false on failure. Done when `out` has been given size() bytes in all.
  bool next(std::size_t plainBytes, std::vector<std::uint8_t>& out);
  // Appends all that is left.
  bool rest(std::vector<std::uint8_t>& out);

 private:
  SealStream() = default;
  struct State;
  std::unique_ptr<State> state_;
};

// The whole sealed answer at once.
std::optional<std::vector<std::uint8_t>> seal(std::span<const std::uint8_t> sharedKey, std::string_view ticket,
                                              std::string_view path, std::span<const std::uint8_t> plain);

}  // namespace zelto::tools

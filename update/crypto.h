// What the update library needs of a cryptographic provider: SHA-256, AES-CBC decryption with
// PKCS #7 padding, random bytes and RSA PKCS #1 v1.5 SHA-256 verification. The shipped programs
// use CryptoAPI (crypto_win32.h); native tests and the server side use OpenSSL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "update/manifest.h"

namespace zelto::update {

class Sha256Hasher {
 public:
  virtual ~Sha256Hasher() = default;
  virtual bool add(std::span<const std::uint8_t> bytes) = 0;
  virtual bool finish(Sha256Digest& digest) = 0;
};

// AES-CBC decryption of a ciphertext that comes in pieces.
class AesCbcDecryption {
 public:
  virtual ~AesCbcDecryption() = default;
  // Decrypts the next piece (not empty, a multiple of 16 bytes) and appends its plaintext to
  // `plain`; with `last` the padding is checked and removed. False on any failure, a bad padding
  // included; what this call appended is then overwritten and removed.
  virtual bool decrypt(std::span<const std::uint8_t> cipher, bool last, std::vector<std::uint8_t>& plain) = 0;
};

class UpdateCrypto {
 public:
  virtual ~UpdateCrypto() = default;

  // nullptr when the provider cannot hash.
  virtual std::unique_ptr<Sha256Hasher> newSha256() = 0;

  virtual bool randomBytes(std::span<std::uint8_t> bytes) = 0;

  // AES-CBC under a 16-, 24- or 32-byte key with PKCS #7 padding; nullptr for another key
  // length or when the provider failed.
  virtual std::unique_ptr<AesCbcDecryption> newAesCbcDecryption(std::span<const std::uint8_t> key,
                                                                std::span<const std::uint8_t, 16> iv) = 0;

  // The same in one piece. False on any failure, a bad padding included; `plain` is then empty.
  bool aesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t, 16> iv,
                     std::span<const std::uint8_t> cipher, std::vector<std::uint8_t>& plain);

  // `publicKeyBlob`: a CryptoAPI public-key blob ("RSA1"); `signature`: little-endian, as the
  // platform's verifier takes it.
  virtual bool verifyRsaSha256(std::span<const std::uint8_t> publicKeyBlob,
                               std::span<const std::uint8_t> message,
                               std::span<const std::uint8_t> signature) = 0;
};

// SHA-256 of one piece of bytes; false when the provider failed.
bool sha256Of(UpdateCrypto& crypto, std::span<const std::uint8_t> bytes, Sha256Digest& digest);

// Equal over all bytes of both spans, without leaving early at the first difference.
bool constantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// Overwrites secrets so that the compiler cannot drop the stores.
void secureZero(void* data, std::size_t size);

template <typename Container>
void secureZero(Container& bytes) {
  secureZero(bytes.data(), bytes.size() * sizeof(bytes[0]));
}

}  // namespace zelto::update

// The update library's crypto over CryptoAPI: a verification-only context of the platform's RSA
// provider with AES support, opened for one caller and closed with it.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include "update/crypto.h"

namespace zelto::update {

class CryptoApi final : public UpdateCrypto {
 public:
  CryptoApi();
  ~CryptoApi() override;
  CryptoApi(const CryptoApi&) = delete;
  CryptoApi& operator=(const CryptoApi&) = delete;

  bool isOpen() const { return provider_ != 0; }

  std::unique_ptr<Sha256Hasher> newSha256() override;
  bool randomBytes(std::span<std::uint8_t> bytes) override;
  std::unique_ptr<AesCbcDecryption> newAesCbcDecryption(std::span<const std::uint8_t> key,
                                                        std::span<const std::uint8_t, 16> iv) override;
  bool verifyRsaSha256(std::span<const std::uint8_t> publicKeyBlob, std::span<const std::uint8_t> message,
                       std::span<const std::uint8_t> signature) override;

 private:
  HCRYPTPROV provider_ = 0;
};

}  // namespace zelto::update

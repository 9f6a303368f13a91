// A second opinion on an RSA PKCS #1 v1.5 SHA-256 signature from the platform's newer crypto
// library (bcrypt.dll, Vista and later), which checks the padding strictly. Some CryptoAPI
// providers (Wine's rsaenh among them) accept a signature block with encryption padding.
#pragma once

#include <cstdint>
#include <span>

#include "update/manifest.h"

namespace zelto::update {

enum class SecondOpinion { Verified, Refused, Unavailable };

// `publicKeyBlob`: the CryptoAPI "RSA1" blob; `signature`: little-endian.
SecondOpinion bcryptVerifyRsaSha256(std::span<const std::uint8_t> publicKeyBlob, const Sha256Digest& digest,
                                    std::span<const std::uint8_t> signature);

}  // namespace zelto::update

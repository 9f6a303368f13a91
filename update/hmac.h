// HMAC-SHA256 with a 64-byte block over any hash provider. Keys longer than the block are
// hashed first; every secret intermediate is overwritten after use.
#pragma once

#include <initializer_list>
#include <span>

#include "update/crypto.h"

namespace zelto::update {

// The message is the concatenation of `pieces`. False when the provider failed.
bool hmacSha256(UpdateCrypto& crypto, std::span<const std::uint8_t> key,
                std::initializer_list<std::span<const std::uint8_t>> pieces, Sha256Digest& mac);

}  // namespace zelto::update

// HMAC-SHA256 with a 64-byte block over any hash provider. Keys longer than the block are
// hashed first; every secret intermediate is overwritten after use.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <span>

#include "update/crypto.h"

namespace zelto::update {

// The MAC of a message that arrives in pieces. The key's block is kept only until finish();
// after a provider failure every call returns false.
class HmacSha256Stream {
 public:
  HmacSha256Stream(UpdateCrypto& crypto, std::span<const std::uint8_t> key);
  ~HmacSha256Stream();
  HmacSha256Stream(const HmacSha256Stream&) = delete;
  HmacSha256Stream& operator=(const HmacSha256Stream&) = delete;

  bool add(std::span<const std::uint8_t> piece);
  bool finish(Sha256Digest& mac);

 private:
  UpdateCrypto& crypto_;
  std::array<std::uint8_t, 64> blockKey_{};
  std::unique_ptr<Sha256Hasher> inner_;
  bool ok_ = true;
};

// The message is the concatenation of `pieces`. False when the provider failed.
bool hmacSha256(UpdateCrypto& crypto, std::span<const std::uint8_t> key,
                std::initializer_list<std::span<const std::uint8_t>> pieces, Sha256Digest& mac);

}  // namespace zelto::update

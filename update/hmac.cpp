/*
 * Computes HMAC-SHA256 as H((K ^ opad) || H((K ^ ipad) || message)) over the provider's SHA-256
 * hashers. The constructor builds the 64-byte block key and starts the inner hash with the ipad
 * block; add feeds the inner hash; finish closes it and runs a fresh outer hasher over the opad
 * block and the inner digest. ok_ carries any failure to later calls, and the block key is wiped
 * at finish or destruction.
 */
#include "update/hmac.h"

#include <algorithm>

namespace zelto::update {
namespace {

constexpr std::size_t kBlock = 64;

// A hasher that has taken the key's block XOR `pad`; nullptr when the provider failed.
std::unique_ptr<Sha256Hasher> paddedHasher(UpdateCrypto& crypto, const std::array<std::uint8_t, kBlock>& key,
                                           std::uint8_t pad) {
  std::array<std::uint8_t, kBlock> padded;
  // 0x36 for the inner hash and 0x5c for the outer, each byte XORed with the block key.
  for (std::size_t i = 0; i < kBlock; ++i) padded[i] = static_cast<std::uint8_t>(key[i] ^ pad);
  auto hasher = crypto.newSha256();
  const bool ok = hasher && hasher->add(padded);
  secureZero(padded);
  return ok ? std::move(hasher) : nullptr;
}

}  // namespace

HmacSha256Stream::HmacSha256Stream(UpdateCrypto& crypto, std::span<const std::uint8_t> key) : crypto_(crypto) {
  // A key over 64 bytes is replaced by its 32-byte digest; the rest of blockKey_ stays zero, as it
  // does after a shorter key.
  if (key.size() > kBlock) {
    Sha256Digest hashedKey;
    ok_ = sha256Of(crypto, key, hashedKey);
    std::copy(hashedKey.begin(), hashedKey.end(), blockKey_.begin());
    secureZero(hashedKey);
  } else {
    std::copy(key.begin(), key.end(), blockKey_.begin());
  }
  // When hashing the key failed, no inner hasher is created and ok_ ends false.
  if (ok_) inner_ = paddedHasher(crypto, blockKey_, 0x36);
  ok_ = inner_ != nullptr;
}

HmacSha256Stream::~HmacSha256Stream() { secureZero(blockKey_); }

bool HmacSha256Stream::add(std::span<const std::uint8_t> piece) {
  // Once ok_ is false the inner hasher is not called again, so a missing one is never touched.
  ok_ = ok_ && inner_->add(piece);
  return ok_;
}

bool HmacSha256Stream::finish(Sha256Digest& mac) {
  Sha256Digest inner{};
  bool ok = ok_ && inner_->finish(inner);
  // The outer hasher is built only after the inner digest succeeded.
  auto outer = ok ? paddedHasher(crypto_, blockKey_, 0x5c) : nullptr;
  ok = outer && outer->add(inner) && outer->finish(mac);
  secureZero(inner);
  secureZero(blockKey_);
  // A second finish or add after this returns false, since the block key is already wiped.
  ok_ = false;  // finished: nothing more to add
  // A failed MAC leaves zeros rather than a partial value.
  if (!ok) secureZero(mac);
  return ok;
}

bool hmacSha256(UpdateCrypto& crypto, std::span<const std::uint8_t> key,
                std::initializer_list<std::span<const std::uint8_t>> pieces, Sha256Digest& mac) {
  HmacSha256Stream stream(crypto, key);
  // Add results are not checked here; a failure leaves ok_ false and finish reports it.
  for (auto piece : pieces) stream.add(piece);
  return stream.finish(mac);
}

}  // namespace zelto::update

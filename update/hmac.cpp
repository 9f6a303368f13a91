#include "update/hmac.h"

#include <algorithm>
#include <array>

namespace zelto::update {
namespace {

constexpr std::size_t kBlock = 64;

bool hashPadded(UpdateCrypto& crypto, const std::array<std::uint8_t, kBlock>& key, std::uint8_t pad,
                std::initializer_list<std::span<const std::uint8_t>> pieces, Sha256Digest& digest) {
  std::array<std::uint8_t, kBlock> padded;
  for (std::size_t i = 0; i < kBlock; ++i) padded[i] = static_cast<std::uint8_t>(key[i] ^ pad);
  auto hasher = crypto.newSha256();
  bool ok = hasher && hasher->add(padded);
  secureZero(padded);
  for (auto piece : pieces) ok = ok && hasher->add(piece);
  return ok && hasher->finish(digest);
}

}  // namespace

bool hmacSha256(UpdateCrypto& crypto, std::span<const std::uint8_t> key,
                std::initializer_list<std::span<const std::uint8_t>> pieces, Sha256Digest& mac) {
  std::array<std::uint8_t, kBlock> blockKey{};
  bool ok = true;
  if (key.size() > kBlock) {
    Sha256Digest hashedKey;
    ok = sha256Of(crypto, key, hashedKey);
    std::copy(hashedKey.begin(), hashedKey.end(), blockKey.begin());
    secureZero(hashedKey);
  } else {
    std::copy(key.begin(), key.end(), blockKey.begin());
  }
  Sha256Digest inner{};
  ok = ok && hashPadded(crypto, blockKey, 0x36, pieces, inner) &&
       hashPadded(crypto, blockKey, 0x5c, {inner}, mac);
  secureZero(inner);
  secureZero(blockKey);
  if (!ok) secureZero(mac);
  return ok;
}

}  // namespace zelto::update

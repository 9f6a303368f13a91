/*
 * Helpers built on UpdateCrypto: one-shot hashing and decryption, a comparison that does not stop
 * early and zeroing that the compiler cannot drop.
 */
#include "update/crypto.h"

namespace zelto::update {

bool sha256Of(UpdateCrypto& crypto, std::span<const std::uint8_t> bytes, Sha256Digest& digest) {
  auto hasher = crypto.newSha256();
  // Short-circuits, so it is false when any step fails.
  return hasher && hasher->add(bytes) && hasher->finish(digest);
}

bool UpdateCrypto::aesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t, 16> iv,
                                 std::span<const std::uint8_t> cipher, std::vector<std::uint8_t>& plain) {
  // Cleared first, so the result never holds leftovers of an earlier call.
  plain.clear();
  auto decryption = newAesCbcDecryption(key, iv);
  if (!decryption) return false;
  plain.reserve(cipher.size());
  return decryption->decrypt(cipher, true, plain);
}

bool constantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  if (a.size() != b.size()) return false;
  std::uint8_t difference = 0;
  // Every byte is compared with no early exit, so the time depends only on the length.
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<std::uint8_t>(a[i] ^ b[i]);
  return difference == 0;
}

void secureZero(void* data, std::size_t size) {
  // Volatile writes cannot be removed as dead stores, even when the memory is never read again.
  volatile std::uint8_t* bytes = static_cast<volatile std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
}

}  // namespace zelto::update

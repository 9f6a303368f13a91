// Sealed answers: the first two bytes pick a bit to flip (or none), the rest is the file. What
// the server seals opens to the same bytes; with any bit flipped it never opens. Raw input
// as an answer never opens either.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/openssl/openssl_crypto.h"
#include "update/sealed_transport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static zelto::tools::OpenSslCrypto crypto;
  static const std::array<std::uint8_t, 32> key{1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::string ticket = "t1." + std::string(32, 'a') + "." + std::string(64, 'b');
  const std::string path = "Zelto.exe";
  if (zelto::update::unseal(crypto, key, ticket, path, {data, size}, 1 << 20)) std::abort();
  if (size < 2) return 0;
  const std::size_t flip = data[0] | (data[1] << 8);
  const std::span<const std::uint8_t> plain(data + 2, size - 2);
  auto sealed = zelto::tools::seal(key, ticket, path, plain);
  if (!sealed) std::abort();
  const bool flipped = flip < sealed->size() * 8;
  if (flipped) (*sealed)[flip / 8] ^= static_cast<std::uint8_t>(1u << (flip % 8));
  auto opened = zelto::update::unseal(crypto, key, ticket, path, *sealed, plain.size());
  if (flipped ? opened.has_value() : (!opened || !std::equal(opened->begin(), opened->end(), plain.begin(), plain.end()))) {
    std::abort();
  }
  return 0;
}

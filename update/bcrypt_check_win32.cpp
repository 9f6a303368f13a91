/*
 * Gets a second verdict on an RSA PKCS #1 v1.5 SHA-256 signature from bcrypt.dll. The CryptoAPI
 * public key blob is rebuilt as a BCRYPT_RSAKEY_BLOB with big-endian numbers, the functions are
 * resolved from the library, and the key is imported to verify the digest against the
 * byte-reversed signature. A malformed key gives Refused, while a library, function or import that
 * cannot be used gives Unavailable.
 */
#include "update/bcrypt_check_win32.h"

#include <windows.h>
#include <bcrypt.h>

#include <vector>

#include "app/safe_library_win32.h"

namespace zelto::update {
namespace {

struct BCryptApi {
  decltype(&BCryptOpenAlgorithmProvider) openAlgorithm = nullptr;
  decltype(&BCryptCloseAlgorithmProvider) closeAlgorithm = nullptr;
  decltype(&BCryptImportKeyPair) importKeyPair = nullptr;
  decltype(&BCryptDestroyKey) destroyKey = nullptr;
  decltype(&BCryptVerifySignature) verifySignature = nullptr;

  // Succeeds only when all five functions resolve; the && stops at the first that does not.
  bool load(HMODULE library) {
    return resolveFunction(library, "BCryptOpenAlgorithmProvider", openAlgorithm) &&
           resolveFunction(library, "BCryptCloseAlgorithmProvider", closeAlgorithm) &&
           resolveFunction(library, "BCryptImportKeyPair", importKeyPair) &&
           resolveFunction(library, "BCryptDestroyKey", destroyKey) &&
           resolveFunction(library, "BCryptVerifySignature", verifySignature);
  }
};

// Reads 32 bits little-endian; the last byte is widened before shifting by 24 so it cannot reach
// the sign bit of an int.
std::uint32_t readLe32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// BCRYPT_RSAKEY_BLOB with big-endian exponent and modulus, from the CryptoAPI blob (header 8,
// "RSA1", bit length, exponent, little-endian modulus). Empty when the blob is malformed.
std::vector<std::uint8_t> bcryptKeyBlob(std::span<const std::uint8_t> blob) {
  if (blob.size() < 20 || readLe32(&blob[8]) != BCRYPT_RSAPUBLIC_MAGIC) return {};
  const std::uint32_t bits = readLe32(&blob[12]);
  // Example: a 2048-bit key has a 256-byte modulus, so the blob must be exactly 20 + 256 = 276
  // bytes.
  if (bits == 0 || bits % 8 != 0 || blob.size() != 20 + bits / 8) return {};
  // A 4-byte public exponent, a modulus of bits / 8 bytes and no primes, as a public key needs.
  BCRYPT_RSAKEY_BLOB header{BCRYPT_RSAPUBLIC_MAGIC, bits, 4, bits / 8, 0, 0};
  std::vector<std::uint8_t> out(reinterpret_cast<const std::uint8_t*>(&header),
                                reinterpret_cast<const std::uint8_t*>(&header) + sizeof header);
  // The 4-byte exponent at offset 16 is copied highest byte first, turning it big-endian.
  for (int i = 3; i >= 0; --i) out.push_back(blob[16 + i]);
  // Walking backwards from the last byte down to offset 20 writes the modulus big-endian.
  out.insert(out.end(), blob.rbegin(), blob.rend() - 20);
  return out;
}

SecondOpinion verify(const BCryptApi& api, const std::vector<std::uint8_t>& keyBlob, const Sha256Digest& digest,
                     std::span<const std::uint8_t> signature) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  // A provider that cannot be opened is Unavailable, not a refusal.
  if (api.openAlgorithm(&algorithm, BCRYPT_RSA_ALGORITHM, nullptr, 0) != 0) return SecondOpinion::Unavailable;
  BCRYPT_KEY_HANDLE key = nullptr;
  SecondOpinion opinion = SecondOpinion::Unavailable;
  if (api.importKeyPair(algorithm, nullptr, BCRYPT_RSAPUBLIC_BLOB, &key, const_cast<PUCHAR>(keyBlob.data()),
                        static_cast<ULONG>(keyBlob.size()), 0) == 0) {
    // The signature arrives little-endian and bcrypt expects it big-endian.
    std::vector<std::uint8_t> bigEndian(signature.rbegin(), signature.rend());
    BCRYPT_PKCS1_PADDING_INFO padding{BCRYPT_SHA256_ALGORITHM};
    const bool ok = api.verifySignature(key, &padding, const_cast<PUCHAR>(digest.data()),
                                        static_cast<ULONG>(digest.size()), bigEndian.data(),
                                        static_cast<ULONG>(bigEndian.size()), BCRYPT_PAD_PKCS1) == 0;
    // Any non-zero status from the verification counts as Refused.
    opinion = ok ? SecondOpinion::Verified : SecondOpinion::Refused;
    api.destroyKey(key);
  }
  api.closeAlgorithm(algorithm, 0);
  return opinion;
}

}  // namespace

SecondOpinion bcryptVerifyRsaSha256(std::span<const std::uint8_t> publicKeyBlob, const Sha256Digest& digest,
                                    std::span<const std::uint8_t> signature) {
  const std::vector<std::uint8_t> keyBlob = bcryptKeyBlob(publicKeyBlob);
  // A malformed key is refused before the library is even loaded.
  if (keyBlob.empty()) return SecondOpinion::Refused;
  HMODULE library = residentSystemLibrary(L"bcrypt.dll");
  BCryptApi api;
  if (!library || !api.load(library)) return SecondOpinion::Unavailable;
  return verify(api, keyBlob, digest, signature);
}

}  // namespace zelto::update

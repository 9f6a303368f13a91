/*
 * Provides the update library's crypto over CryptoAPI. A CryptoApi object opens one provider
 * context in its constructor, and hashers, AES keys and signature checks are all created from that
 * context; when the open failed, every method returns nullptr or false. Each hasher and key
 * wrapper destroys its own CryptoAPI handle when it goes away. AES decryption imports the raw key
 * as a plaintext key blob, then sets CBC mode and the IV on the key. RSA verification takes the
 * provider's verdict and then asks bcryptVerifyRsaSha256 for a second opinion on the same digest.
 */
#include "update/crypto_win32.h"

#include "update/bcrypt_check_win32.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace zelto::update {
namespace {

class CryptoApiSha256 final : public Sha256Hasher {
 public:
  explicit CryptoApiSha256(HCRYPTPROV provider) {
    // A zero handle marks the failure; valid() reports it and newSha256 turns it into nullptr.
    if (!CryptCreateHash(provider, CALG_SHA_256, 0, 0, &hash_)) hash_ = 0;
  }
  ~CryptoApiSha256() override {
    if (hash_) CryptDestroyHash(hash_);
  }
  bool valid() const { return hash_ != 0; }
  bool add(std::span<const std::uint8_t> bytes) override {
    // CryptHashData takes at most a DWORD at a time; the pieces here are far smaller anyway.
    while (!bytes.empty()) {
      // Each call takes at most 1 GiB, so the count always fits a DWORD; a 3 GiB span would go in
      // as three 1 GiB calls.
      DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      if (!CryptHashData(hash_, bytes.data(), piece, 0)) return false;
      bytes = bytes.subspan(piece);
    }
    return true;
  }
  bool finish(Sha256Digest& digest) override {
    DWORD length = static_cast<DWORD>(digest.size());
    // The length is in and out; the call fails unless the provider wrote exactly the 32 bytes of a
    // SHA-256 digest.
    return CryptGetHashParam(hash_, HP_HASHVAL, digest.data(), &length, 0) && length == digest.size();
  }

 private:
  HCRYPTHASH hash_ = 0;
};

// Zero stands for an unsupported key length, and newAesCbcDecryption returns nullptr for it.
ALG_ID aesAlgorithmFor(std::size_t keyBytes) {
  switch (keyBytes) {
    case 16: return CALG_AES_128;
    case 24: return CALG_AES_192;
    case 32: return CALG_AES_256;
    default: return 0;
  }
}

// A PLAINTEXTKEYBLOB for the AES key; overwritten as soon as it is imported.
struct AesKeyBlob {
  BLOBHEADER header;
  DWORD keyBytes;
  // Sized for the largest key; only the header, the length and the bytes actually used are passed
  // to the import.
  BYTE key[32];
};

class KeyHandle {
 public:
  KeyHandle() = default;
  // The key is destroyed on every path out, including early returns after a failed parameter set.
  ~KeyHandle() {
    if (key) CryptDestroyKey(key);
  }
  HCRYPTKEY key = 0;
};

// Decrypts each piece in place at the end of the plaintext; the key carries the chaining from
// one piece to the next until the last.
class CryptoApiAesCbc final : public AesCbcDecryption {
 public:
  bool decrypt(std::span<const std::uint8_t> cipher, bool last, std::vector<std::uint8_t>& plain) override {
    // finished_ rejects any piece after the last one or after a failure; the upper bound keeps the
    // size within the DWORD length passed below.
    if (finished_ || cipher.empty() || cipher.size() % 16 != 0 || cipher.size() > 0x7fffffff) return false;
    const std::size_t start = plain.size();
    // The ciphertext is copied to the end of `plain` so CryptDecrypt can work in place; the
    // plaintext is never longer than that copy.
    plain.insert(plain.end(), cipher.begin(), cipher.end());
    DWORD length = static_cast<DWORD>(cipher.size());
    // Set before the call, so a last piece ends the stream whether it succeeds or not.
    finished_ = last;
    // With the final flag the provider checks and strips the padding: a 32-byte last piece ending
    // in 16 bytes of padding comes back with length 16.
    if (!CryptDecrypt(handle.key, 0, last ? TRUE : FALSE, 0, plain.data() + start, &length) ||
        length > cipher.size()) {
      // Partial plaintext of this piece is wiped before the vector shrinks back to what earlier
      // pieces produced.
      secureZero(plain.data() + start, plain.size() - start);
      plain.resize(start);
      finished_ = true;
      return false;
    }
    // Drops the padding bytes that the provider reported as removed.
    plain.resize(start + length);
    return true;
  }

  KeyHandle handle;

 private:
  bool finished_ = false;
};

}  // namespace

CryptoApi::CryptoApi() {
  // A verification context needs no stored key container; PROV_RSA_AES supplies both SHA-256 and
  // AES.
  if (!CryptAcquireContextW(&provider_, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) provider_ = 0;
}

CryptoApi::~CryptoApi() {
  if (provider_) CryptReleaseContext(provider_, 0);
}

std::unique_ptr<Sha256Hasher> CryptoApi::newSha256() {
  if (!provider_) return nullptr;
  auto hasher = std::make_unique<CryptoApiSha256>(provider_);
  if (!hasher->valid()) return nullptr;
  return hasher;
}

bool CryptoApi::randomBytes(std::span<std::uint8_t> bytes) {
  // Returns false without calling the provider when the context did not open.
  return provider_ && CryptGenRandom(provider_, static_cast<DWORD>(bytes.size()), bytes.data());
}

std::unique_ptr<AesCbcDecryption> CryptoApi::newAesCbcDecryption(std::span<const std::uint8_t> key,
                                                                 std::span<const std::uint8_t, 16> iv) {
  const ALG_ID algorithm = aesAlgorithmFor(key.size());
  if (!provider_ || !algorithm) return nullptr;
  AesKeyBlob blob{};
  // Blob type, version, reserved field and the algorithm picked by key length.
  blob.header = {PLAINTEXTKEYBLOB, CUR_BLOB_VERSION, 0, algorithm};
  blob.keyBytes = static_cast<DWORD>(key.size());
  std::memcpy(blob.key, key.data(), key.size());
  auto decryption = std::make_unique<CryptoApiAesCbc>();
  // For a 16-byte key this is the header plus the DWORD length plus 16 bytes.
  const DWORD blobBytes = static_cast<DWORD>(offsetof(AesKeyBlob, key) + key.size());
  const bool imported =
      CryptImportKey(provider_, reinterpret_cast<const BYTE*>(&blob), blobBytes, 0, 0, &decryption->handle.key);
  // The copy of the key is wiped whether or not the import succeeded.
  secureZero(&blob, sizeof blob);
  DWORD mode = CRYPT_MODE_CBC;
  // On any failure the returned nullptr destroys the decryption object, and its KeyHandle releases
  // a key that was imported.
  if (!imported || !CryptSetKeyParam(decryption->handle.key, KP_MODE, reinterpret_cast<const BYTE*>(&mode), 0) ||
      !CryptSetKeyParam(decryption->handle.key, KP_IV, iv.data(), 0)) {
    return nullptr;
  }
  return decryption;
}

bool CryptoApi::verifyRsaSha256(std::span<const std::uint8_t> publicKeyBlob, std::span<const std::uint8_t> message,
                                std::span<const std::uint8_t> signature) {
  // Only a public-key blob is accepted for import; an empty signature is refused before any
  // provider call.
  if (!provider_ || signature.empty() || publicKeyBlob.size() < sizeof(BLOBHEADER) ||
      publicKeyBlob[0] != PUBLICKEYBLOB) {
    return false;
  }
  KeyHandle key;
  if (!CryptImportKey(provider_, publicKeyBlob.data(), static_cast<DWORD>(publicKeyBlob.size()), 0, 0, &key.key)) {
    return false;
  }
  HCRYPTHASH hash = 0;
  if (!CryptCreateHash(provider_, CALG_SHA_256, 0, 0, &hash)) return false;
  // Both steps must succeed; the signature goes in little-endian, as the header requires.
  bool ok = CryptHashData(hash, message.data(), static_cast<DWORD>(message.size()), 0) &&
            CryptVerifySignatureW(hash, signature.data(), static_cast<DWORD>(signature.size()), key.key, nullptr, 0);
  CryptDestroyHash(hash);
  // Where the newer library exists its strict padding check must agree; where it does not (XP),
  // the provider's verdict stands alone.
  Sha256Digest digest;
  // The digest is computed again for the BCrypt check; only an explicit Refused overrides a
  // positive provider verdict, so any other answer leaves it standing.
  return ok && sha256Of(*this, message, digest) &&
         bcryptVerifyRsaSha256(publicKeyBlob, digest, signature) != SecondOpinion::Refused;
}

}  // namespace zelto::update

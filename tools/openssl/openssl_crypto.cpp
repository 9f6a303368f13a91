/*
 * Implements the update library's hashing, random bytes, AES-CBC decryption and RSA-SHA256 checks
 * on OpenSSL. It also covers the publishing side: making and storing keys, signing, encryption and
 * the sealed answer. Public keys and signatures cross in CryptoAPI's little-endian layout, so the
 * modulus and signature bytes are reversed both ways. SealStream::start derives separate
 * encryption and MAC keys and picks a random IV. next then gives out the IV, the ciphertext pieces
 * and finally the tag, and rest and seal drive next to the end. OpenSSL handles are owned by
 * unique_ptrs with matching free functions.
 */
#include "tools/openssl/openssl_crypto.h"

#include <openssl/core_names.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>

#include "update/endpoint.h"
#include "update/hmac.h"
#include "update/sealed_transport.h"

namespace zelto::tools {
namespace {

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct BnFree {
  void operator()(BIGNUM* bn) const { BN_free(bn); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
using Bn = std::unique_ptr<BIGNUM, BnFree>;

class OpenSslSha256 final : public update::Sha256Hasher {
 public:
  // A failed allocation or init is kept in ok_, so later add and finish calls return false instead
  // of using a broken context.
  OpenSslSha256() : ctx_(EVP_MD_CTX_new()) {
    ok_ = ctx_ && EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) == 1;
  }
  bool add(std::span<const std::uint8_t> bytes) override {
    return ok_ && EVP_DigestUpdate(ctx_.get(), bytes.data(), bytes.size()) == 1;
  }
  bool finish(update::Sha256Digest& digest) override {
    return ok_ && EVP_DigestFinal_ex(ctx_.get(), digest.data(), nullptr) == 1;
  }

 private:
  MdCtx ctx_;
  bool ok_ = false;
};

// Picks the cipher from the key length in bytes. Any length other than 16, 24 or 32 gives nullptr,
// which callers treat as failure.
const EVP_CIPHER* aesCbcFor(std::size_t keyBytes) {
  switch (keyBytes) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: return nullptr;
  }
}

std::uint32_t readLe32(const std::uint8_t* p) {
  // p[3] is widened before the 24-bit shift so that a high byte of 0x80 or more does not shift
  // into the sign bit of int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void writeLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A PUBLICKEYBLOB: BLOBHEADER (type 6, version 2, reserved, algorithm), "RSA1", bit length,
// public exponent, little-endian modulus of bitlen/8 bytes.
Pkey keyFromBlob(std::span<const std::uint8_t> blob) {
  // Fields are read at fixed offsets: type at byte 0, version at 1, magic at 8, bit length at 12,
  // exponent at 16 and the modulus from 20. For example, 3072 bits means a 384-byte modulus and a
  // 404-byte blob, and any other size is refused.
  if (blob.size() < 20 || blob[0] != 6 || blob[1] != 2 || readLe32(&blob[8]) != 0x31415352) return nullptr;
  std::uint32_t bits = readLe32(&blob[12]);
  if (bits == 0 || bits % 8 != 0 || blob.size() != 20 + bits / 8) return nullptr;
  std::vector<std::uint8_t> modulus(blob.begin() + 20, blob.end());
  // The blob holds the modulus little-endian, but BN_bin2bn reads big-endian.
  std::reverse(modulus.begin(), modulus.end());
  Bn n(BN_bin2bn(modulus.data(), static_cast<int>(modulus.size()), nullptr));
  Bn e(BN_new());
  if (!n || !e || BN_set_word(e.get(), readLe32(&blob[16])) != 1) return nullptr;
  OSSL_PARAM_BLD* builder = OSSL_PARAM_BLD_new();
  OSSL_PARAM* params = nullptr;
  EVP_PKEY* key = nullptr;
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
  if (builder && ctx && OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_N, n.get()) == 1 &&
      OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_E, e.get()) == 1 &&
      (params = OSSL_PARAM_BLD_to_param(builder)) != nullptr && EVP_PKEY_fromdata_init(ctx) == 1) {
    // Any earlier step that fails leaves key null, so the caller gets an empty Pkey.
    EVP_PKEY_fromdata(ctx, &key, EVP_PKEY_PUBLIC_KEY, params);
  }
  // These are freed on every path; n and e are freed by their owners.
  OSSL_PARAM_free(params);
  OSSL_PARAM_BLD_free(builder);
  EVP_PKEY_CTX_free(ctx);
  return Pkey(key);
}

}  // namespace

std::unique_ptr<update::Sha256Hasher> OpenSslCrypto::newSha256() {
  return std::make_unique<OpenSslSha256>();
}

bool OpenSslCrypto::randomBytes(std::span<std::uint8_t> bytes) {
  return RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) == 1;
}

namespace {

// OpenSSL holds the last block back until the end, to check and remove the padding there.
class OpenSslAesCbc final : public update::AesCbcDecryption {
 public:
  bool decrypt(std::span<const std::uint8_t> cipher, bool last, std::vector<std::uint8_t>& plain) override {
    // Input must be a non-empty whole number of 16-byte blocks. Once the last piece or a failure
    // is seen, further calls are refused.
    if (finished_ || cipher.empty() || cipher.size() % 16 != 0) return false;
    const std::size_t start = plain.size();
    // Spare room for the block OpenSSL held back, which this call may release.
    plain.resize(start + cipher.size() + 16);
    int length = 0, tail = 0;
    // Set before the calls so a successful last piece also closes the stream.
    finished_ = last;
    bool ok = EVP_DecryptUpdate(ctx.get(), plain.data() + start, &length, cipher.data(),
                                static_cast<int>(cipher.size())) == 1 &&
              (!last || EVP_DecryptFinal_ex(ctx.get(), plain.data() + start + length, &tail) == 1);
    if (!ok) {
      // Bytes that failed decryption or the padding check are wiped before the vector shrinks
      // back, so none remain in its spare capacity.
      update::secureZero(plain.data() + start, plain.size() - start);
      plain.resize(start);
      finished_ = true;
      return false;
    }
    plain.resize(start + static_cast<std::size_t>(length + tail));
    return true;
  }

  CipherCtx ctx{EVP_CIPHER_CTX_new()};

 private:
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<update::AesCbcDecryption> OpenSslCrypto::newAesCbcDecryption(std::span<const std::uint8_t> key,
                                                                             std::span<const std::uint8_t, 16> iv) {
  const EVP_CIPHER* type = aesCbcFor(key.size());
  auto decryption = std::make_unique<OpenSslAesCbc>();
  // Returns nullptr for an unsupported key length, a failed context allocation or a failed init,
  // never a half-ready decryption.
  if (!type || !decryption->ctx ||
      EVP_DecryptInit_ex(decryption->ctx.get(), type, nullptr, key.data(), iv.data()) != 1) {
    return nullptr;
  }
  return decryption;
}

bool OpenSslCrypto::verifyRsaSha256(std::span<const std::uint8_t> publicKeyBlob,
                                    std::span<const std::uint8_t> message,
                                    std::span<const std::uint8_t> signature) {
  Pkey key = keyFromBlob(publicKeyBlob);
  if (!key || signature.empty()) return false;
  // CryptoAPI gives the signature little-endian; OpenSSL checks it big-endian.
  std::vector<std::uint8_t> bigEndian(signature.rbegin(), signature.rend());
  MdCtx ctx(EVP_MD_CTX_new());
  return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
         EVP_DigestVerify(ctx.get(), bigEndian.data(), bigEndian.size(), message.data(), message.size()) == 1;
}

Pkey generateRsaKey(int bits) {
  return Pkey(EVP_RSA_gen(static_cast<unsigned>(bits)));
}

Pkey readPrivateKeyPem(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  EVP_PKEY* key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  return Pkey(key);
}

bool writePrivateKeyPem(const EVP_PKEY& key, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = PEM_write_PrivateKey(file, &key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  return std::fclose(file) == 0 && ok;
}

std::vector<std::uint8_t> publicKeyBlob(const EVP_PKEY& key) {
  BIGNUM* n = nullptr;
  BIGNUM* e = nullptr;
  std::vector<std::uint8_t> blob;
  if (EVP_PKEY_get_bn_param(&key, OSSL_PKEY_PARAM_RSA_N, &n) == 1 &&
      EVP_PKEY_get_bn_param(&key, OSSL_PKEY_PARAM_RSA_E, &e) == 1 && BN_num_bits(e) <= 32) {
    const int bits = EVP_PKEY_get_bits(&key);
    blob = {6, 2, 0, 0};
    writeLe32(blob, 0x2400);  // CALG_RSA_SIGN
    writeLe32(blob, 0x31415352);  // "RSA1"
    writeLe32(blob, static_cast<std::uint32_t>(bits));
    writeLe32(blob, static_cast<std::uint32_t>(BN_get_word(e)));
    std::vector<std::uint8_t> modulus(static_cast<std::size_t>(bits / 8));
    // Pads the modulus to bits/8 bytes in little-endian order, the layout keyFromBlob reads back.
    BN_bn2lebinpad(n, modulus.data(), static_cast<int>(modulus.size()));
    blob.insert(blob.end(), modulus.begin(), modulus.end());
  }
  // On failure n or e may still be null, and BN_free does nothing then.
  BN_free(n);
  BN_free(e);
  return blob;
}

std::vector<std::uint8_t> signLittleEndian(const EVP_PKEY& key, std::span<const std::uint8_t> message) {
  MdCtx ctx(EVP_MD_CTX_new());
  std::size_t length = 0;
  EVP_PKEY* pkey = const_cast<EVP_PKEY*>(&key);
  // The first EVP_DigestSign, with a null buffer, only reports the largest signature length.
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, pkey) != 1 ||
      EVP_DigestSign(ctx.get(), nullptr, &length, message.data(), message.size()) != 1) {
    return {};
  }
  std::vector<std::uint8_t> signature(length);
  if (EVP_DigestSign(ctx.get(), signature.data(), &length, message.data(), message.size()) != 1) return {};
  signature.resize(length);
  // Reversed into the little-endian order that verifyRsaSha256 turns back.
  std::reverse(signature.begin(), signature.end());
  return signature;
}

std::vector<std::uint8_t> aesCbcEncrypt(std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t, 16> iv,
                                        std::span<const std::uint8_t> plain) {
  const EVP_CIPHER* type = aesCbcFor(key.size());
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!type || !ctx || EVP_EncryptInit_ex(ctx.get(), type, nullptr, key.data(), iv.data()) != 1) return {};
  // PKCS #7 padding adds 1 to 16 bytes, so plain plus one block is always enough.
  std::vector<std::uint8_t> cipher(plain.size() + 16);
  int length = 0, tail = 0;
  if (EVP_EncryptUpdate(ctx.get(), cipher.data(), &length, plain.data(), static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), cipher.data() + length, &tail) != 1) {
    return {};
  }
  cipher.resize(static_cast<std::size_t>(length + tail));
  return cipher;
}

// Shared by all calls on one stream. encrypted is how far into plain the cipher has got, and mac
// exists only for streams that start returned.
struct SealStream::State {
  OpenSslCrypto crypto;
  CipherCtx cipher{EVP_CIPHER_CTX_new()};
  std::optional<update::HmacSha256Stream> mac;
  std::shared_ptr<const std::vector<std::uint8_t>> plain;
  std::size_t encrypted = 0;  // plaintext bytes encrypted so far
  bool ivSent = false, finished = false;
  std::array<std::uint8_t, 16> iv{};
};

std::unique_ptr<SealStream> SealStream::start(std::span<const std::uint8_t> sharedKey, std::string_view ticket,
                                              std::string_view path,
                                              std::shared_ptr<const std::vector<std::uint8_t>> plain) {
  std::unique_ptr<SealStream> stream(new SealStream);
  stream->state_ = std::make_unique<State>();
  State& state = *stream->state_;
  state.plain = std::move(plain);
  update::Sha256Digest encKey, macKey;
  // Two keys are derived from the shared key under different labels, each bound to the ticket and
  // path, so encryption and MAC never use the same key.
  bool ok = state.cipher && state.crypto.randomBytes(state.iv) &&
            update::deriveSealKey(state.crypto, sharedKey, "aes", ticket, path, encKey) &&
            update::deriveSealKey(state.crypto, sharedKey, "mac", ticket, path, macKey) &&
            EVP_EncryptInit_ex(state.cipher.get(), EVP_aes_256_cbc(), nullptr, encKey.data(), state.iv.data()) == 1;
  if (ok) state.mac.emplace(state.crypto, macKey);
  // Both derived keys are wiped whether or not setup succeeded; the cipher context and MAC keep
  // their own copies.
  update::secureZero(encKey);
  update::secureZero(macKey);
  return ok ? std::move(stream) : nullptr;
}

SealStream::~SealStream() = default;

// Padding always adds a full or partial block. For 20 plaintext bytes that is 16 for the IV, 32
// for the ciphertext and 32 for the tag: 80 bytes.
std::size_t SealStream::size() const { return 16 + (state_->plain->size() / 16 + 1) * 16 + 32; }

bool SealStream::next(std::size_t plainBytes, std::vector<std::uint8_t>& out) {
  State& state = *state_;
  if (state.finished) return false;
  const std::size_t start = out.size();
  if (!state.ivSent) {
    out.insert(out.end(), state.iv.begin(), state.iv.end());
    state.ivSent = true;
  }
  // A request past the end is cut to what remains. When all plaintext is taken, the call also
  // finishes the cipher.
  const std::size_t take = std::min(plainBytes, state.plain->size() - state.encrypted);
  const std::size_t cipherStart = out.size();
  out.resize(cipherStart + take + 16);
  int length = 0, tail = 0;
  bool ok = EVP_EncryptUpdate(state.cipher.get(), out.data() + cipherStart, &length,
                              state.plain->data() + state.encrypted, static_cast<int>(take)) == 1;
  state.encrypted += take;
  // An empty plaintext is last on the first call, giving the IV, one padding block and the tag.
  const bool last = state.encrypted == state.plain->size();
  ok = ok && (!last || EVP_EncryptFinal_ex(state.cipher.get(), out.data() + cipherStart + length, &tail) == 1);
  out.resize(cipherStart + static_cast<std::size_t>(length + tail));
  // The MAC covers everything this call appended, the IV included, so the tag authenticates IV and
  // ciphertext together.
  ok = ok && state.mac->add(std::span(out).subspan(start));
  // The tag is added only after the final cipher block, and finished blocks any later call.
  if (ok && last) {
    update::Sha256Digest tag;
    ok = state.mac->finish(tag);
    out.insert(out.end(), tag.begin(), tag.end());
    state.finished = true;
  }
  return ok;
}

bool SealStream::rest(std::vector<std::uint8_t>& out) {
  out.reserve(out.size() + size());
  while (!state_->finished) {
    // Goes on in 1 MiB pieces until the tag is written; the first failing piece stops it.
    if (!next(std::size_t{1} << 20, out)) return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> seal(std::span<const std::uint8_t> sharedKey, std::string_view ticket,
                                              std::string_view path, std::span<const std::uint8_t> plain) {
  // The plaintext is copied into a shared vector because the stream keeps hold of it while it
  // runs.
  auto stream = SealStream::start(sharedKey, ticket, path,
                                  std::make_shared<std::vector<std::uint8_t>>(plain.begin(), plain.end()));
  std::vector<std::uint8_t> sealed;
  if (!stream || !stream->rest(sealed)) return std::nullopt;
  return sealed;
}

}  // namespace zelto::tools

// Under Wine, against the reference server on loopback: a sealed download of the release's
// 16 MiB Zelto.exe through downloadFile beside a plain httpGet of the same bytes from the same
// server, interleaved, best of five each. Prints the times and their ratio (goal: at most 1.5),
// then where one sealed download spends its time: the HTTP layer (with the seal's HMAC over the
// pieces as they arrive), the hashing after it (the file's SHA-256) and the AES decryption, each
// measured around the provider's calls.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "update/crypto_win32.h"
#include "update/http_win32.h"
#include "update/update_check.h"
#include "update/update_win32.h"

namespace {

using namespace zelto::update;

// Returns seconds from the performance counter. Only differences between two calls are used.
double now() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <typename Download>
double timed(Download download) {
  const double start = now();
  const bool ok = download();
  // A failed download gives −1, which main treats as an error.
  return ok ? now() - start : -1;
}

struct Spent {
  // Seconds spent in each part. hashingWhileReceiving is hashing done inside an HTTP call, so it
  // is already part of http.
  double http = 0, hashing = 0, hashingWhileReceiving = 0, aes = 0;
  std::size_t bytesHashedWhileReceiving = 0;
  // Set by TimedHttp for the length of each get. It decides which hashing total each add joins.
  bool receiving = false;
};

class TimedHasher final : public Sha256Hasher {
 public:
  TimedHasher(std::unique_ptr<Sha256Hasher> inner, Spent& spent) : inner_(std::move(inner)), spent_(spent) {}
  bool add(std::span<const std::uint8_t> bytes) override {
    const double start = now();
    const bool ok = inner_->add(bytes);
    (spent_.receiving ? spent_.hashingWhileReceiving : spent_.hashing) += now() - start;
    if (spent_.receiving) spent_.bytesHashedWhileReceiving += bytes.size();
    return ok;
  }
  // finish passes through untimed, so only add calls count as hashing.
  bool finish(Sha256Digest& digest) override { return inner_->finish(digest); }

 private:
  std::unique_ptr<Sha256Hasher> inner_;
  Spent& spent_;
};

class TimedAes final : public AesCbcDecryption {
 public:
  TimedAes(std::unique_ptr<AesCbcDecryption> inner, Spent& spent) : inner_(std::move(inner)), spent_(spent) {}
  bool decrypt(std::span<const std::uint8_t> cipher, bool last, std::vector<std::uint8_t>& plain) override {
    const double start = now();
    const bool ok = inner_->decrypt(cipher, last, plain);
    spent_.aes += now() - start;
    return ok;
  }

 private:
  std::unique_ptr<AesCbcDecryption> inner_;
  Spent& spent_;
};

class TimedCrypto final : public UpdateCrypto {
 public:
  explicit TimedCrypto(Spent& spent) : spent_(spent) {}
  std::unique_ptr<Sha256Hasher> newSha256() override {
    auto inner = crypto_.newSha256();
    // Only a real hasher is wrapped; a null one from the provider stays null.
    return inner ? std::make_unique<TimedHasher>(std::move(inner), spent_) : nullptr;
  }
  // Random bytes and the RSA check pass through untimed.
  bool randomBytes(std::span<std::uint8_t> bytes) override { return crypto_.randomBytes(bytes); }
  std::unique_ptr<AesCbcDecryption> newAesCbcDecryption(std::span<const std::uint8_t> key,
                                                        std::span<const std::uint8_t, 16> iv) override {
    auto inner = crypto_.newAesCbcDecryption(key, iv);
    return inner ? std::make_unique<TimedAes>(std::move(inner), spent_) : nullptr;
  }
  bool verifyRsaSha256(std::span<const std::uint8_t> publicKeyBlob, std::span<const std::uint8_t> message,
                       std::span<const std::uint8_t> signature) override {
    return crypto_.verifyRsaSha256(publicKeyBlob, message, signature);
  }

 private:
  CryptoApi crypto_;
  Spent& spent_;
};

class TimedHttp final : public HttpGetter {
 public:
  explicit TimedHttp(Spent& spent) : spent_(spent) {}
  std::optional<std::vector<std::uint8_t>> get(const std::string& host, std::uint16_t port, bool secure,
                                               const std::string& pathAndQuery, std::size_t maxBytes,
                                               DownloadProgress* progress) override {
    const double start = now();
    // receiving brackets the inner get, so hashing done from within it, as pieces arrive, is
    // counted apart.
    spent_.receiving = true;
    auto body = http_.get(host, port, secure, pathAndQuery, maxBytes, progress);
    spent_.receiving = false;
    spent_.http += now() - start;
    return body;
  }

 private:
  WinHttpGetter http_;
  Spent& spent_;
};

// One sealed download with the time of each part; the rest is copying and bookkeeping.
void printWhereTheTimeGoes(const UpdateEndpoint& endpoint, const UpdateFileEntry& file) {
  Spent spent;
  TimedCrypto crypto(spent);
  TimedHttp http(spent);
  // downloadFile gets the timed HTTP and crypto objects, so each of their calls adds to spent.
  const double total = timed([&] { return downloadFile(endpoint, false, file, nullptr, http, crypto).has_value(); });
  // The rest subtracts http, the later hashing and AES. It does not subtract
  // hashingWhileReceiving, which http already holds.
  std::printf("one sealed download %.3f s: HTTP %.3f s (hashing %zu bytes as they arrive %.3f s), then hashing "
              "%.3f s, AES %.3f s, rest %.3f s\n",
              total, spent.http, spent.bytesHashedWhileReceiving, spent.hashingWhileReceiving, spent.hashing, spent.aes,
              total - spent.http - spent.hashing - spent.aes);
}

}  // namespace

int main() {
  const UpdateEndpoint endpoint = endpointOfThisBuild("updater");
  const CheckOutcome outcome = checkForUpdate(endpoint);
  // Without a successful check there is no file to fetch, so the bench stops with exit code 1.
  if (outcome.result != CheckResult::Success) return std::puts("check failed"), 1;
  const UpdateFileEntry& file = *outcome.description.files[0];
  // Both start far above any real time, so the first round's times become the minimum.
  double sealed = 1e9, plain = 1e9;
  // Each round times the plain fetch and then the sealed one, so both see much the same
  // conditions. The best of five is kept for each.
  for (int round = 0; round < 5; ++round) {
    const double p = timed([&] {
      // The plain fetch is capped at the file's size and counts only if it returns exactly that
      // many bytes.
      auto bytes = WinHttpGetter().get(endpoint.host, endpoint.plainPort, false, "/plain/Zelto.exe", file.size, nullptr);
      return bytes && bytes->size() == file.size;
    });
    const double s = timed([&] { return downloadListedFile(endpoint, false, file, nullptr).has_value(); });
    if (p < 0 || s < 0) return std::puts("a download failed"), 1;
    plain = std::min(plain, p);
    sealed = std::min(sealed, s);
  }
  std::printf("plain httpGet %.3f s, sealed downloadFile %.3f s, ratio %.2f (%u bytes)\n", plain, sealed,
              sealed / plain, file.size);
  printWhereTheTimeGoes(endpoint, file);
  // Exits with 0 when the sealed time is at most 1.5 times the plain one, otherwise 2. For
  // example, 0.40 s plain allows up to 0.60 s sealed.
  return sealed <= 1.5 * plain ? 0 : 2;
}

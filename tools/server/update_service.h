// The update server's protocol, apart from HTTP: answers challenges with single-use tickets,
// checks every authenticator, and serves the release folder's files sealed per request. A
// hostile mode, for tests only, makes the answers that a client must refuse.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/openssl/openssl_crypto.h"

namespace zelto::tools {

enum class Hostility {
  None,
  OtherKey,      // manifest.sig made by another key
  ByteChange,    // one byte of manifest.txt changed after signing
  CrLf,          // manifest.txt with CR LF line ends, signature over the LF text
  Rollback,      // a correctly signed manifest offering an older version
  LargerFile,    // every listed file one byte longer than listed
  EndlessFile,   // every listed file's answer never ends (the HTTP layer streams it)
  DigestDiffers, // every listed file of the listed size, but other bytes
  DotDotPath,    // a correctly signed manifest listing a path with ".."
  FlippedBit,    // one bit of every sealed answer flipped
  UpperTicket,   // tickets with upper-case hexadecimal digits
};

std::optional<Hostility> hostilityNamed(const std::string& name);

struct ServiceAnswer {
  int status = 404;
  std::vector<std::uint8_t> body;
  bool endless = false;  // the HTTP layer streams this body without end
  std::shared_ptr<SealStream> sealing;  // when set, the body is this, sealed while it is sent
};

class UpdateService {
 public:
  using Clock = std::chrono::steady_clock;

  // `clients`: name to 32-byte shared key. `releaseKey` is needed only for the hostile answers
  // that are signed anew.
  UpdateService(std::map<std::string, std::vector<std::uint8_t>> clients,
                std::map<std::string, std::vector<std::uint8_t>> files, Pkey releaseKey = nullptr);

  // One request below the prefix; `query` is the request's parameters.
  ServiceAnswer answer(const std::map<std::string, std::string>& query);

  void setHostility(Hostility hostility);
  std::uint64_t getRequestsSeen() const;

 private:
  ServiceAnswer challenge(const std::string& client, const std::string& nonce, const std::string& mac);
  ServiceAnswer get(const std::string& client, const std::string& path, const std::string& ticket,
                    const std::string& mac);
  std::optional<std::vector<std::uint8_t>> fileFor(const std::string& path, bool& endless);
  std::vector<std::uint8_t> hostileManifest(bool signature);
  void forgetExpired(Clock::time_point now);

  struct Issued {
    std::string client;
    Clock::time_point expires;
  };

  OpenSslCrypto crypto_;
  std::map<std::string, std::vector<std::uint8_t>> clients_;
  std::map<std::string, std::vector<std::uint8_t>> files_;
  Pkey releaseKey_;
  Pkey otherKey_;
  mutable std::mutex lock_;
  Hostility hostility_ = Hostility::None;
  std::map<std::string, Issued> tickets_;
  std::map<std::string, Clock::time_point> nonces_;  // challenges answered, kept against replay
  std::uint64_t ticketCounter_ = 0;
  std::uint64_t getRequests_ = 0;
};

// Every regular file of `folder` by name (the release folder is flat).
std::map<std::string, std::vector<std::uint8_t>> readReleaseFolder(const std::string& folder);

}  // namespace zelto::tools

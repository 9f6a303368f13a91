// Where updates come from and what a program proves itself with: values of the build.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelto::update {

inline constexpr std::size_t kVerificationKeyBytes = 404;  // CryptoAPI "RSA1" blob, 3072 bits

struct ClientCredentials {
  std::string name;                                 // "zelto" or "updater"
  std::optional<std::array<std::uint8_t, 32>> key;  // absent in a build without update values
};

struct UpdateEndpoint {
  std::string host;  // empty in a build without update values
  std::string prefix = "/zelto/update/";
  std::uint16_t securePort = 443;
  std::uint16_t plainPort = 80;
  bool allowPlainFallback = true;
  ClientCredentials client;
  std::vector<std::uint8_t> verificationKey;  // kVerificationKeyBytes, or empty

  bool isSetUp() const {
    return !host.empty() && client.key && verificationKey.size() == kVerificationKeyBytes;
  }
};

}  // namespace zelto::update

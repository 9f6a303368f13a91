/*
 * Builds an update endpoint from the build's values: it copies the host and keeps each key only
 * when its hex parses to the expected length, leaving anything else empty.
 */
#include <algorithm>

#include "update/build_values.h"
#include "update/hex.h"

namespace zelto::update {

UpdateEndpoint endpointFromValues(const BuildValues& values, const std::string& client) {
  UpdateEndpoint endpoint;
  endpoint.host = std::string(values.host);
  endpoint.client.name = client;
  auto verificationKey = parseHex(values.verificationKeyHex);
  if (verificationKey && verificationKey->size() == kVerificationKeyBytes) endpoint.verificationKey = *verificationKey;
  // Any client other than "zelto" gets the updater key.
  auto key = parseHex(client == "zelto" ? values.zeltoKeyHex : values.updaterKeyHex);
  // Only a 32-byte key is taken, and the parsed copy is wiped once it has been copied.
  if (key && key->size() == 32) {
    endpoint.client.key.emplace();
    std::copy(key->begin(), key->end(), endpoint.client.key->begin());
    secureZero(*key);
  }
  return endpoint;
}

}  // namespace zelto::update

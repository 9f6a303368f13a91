// The values a publisher gives a build (host, verification key, client keys), generated into
// the build from a file kept outside the repository (cmake -DZELTO_UPDATE_VALUES=FILE). A build
// without them has none, and its update check says "not set up in this build".
#pragma once

#include <string>
#include <string_view>

#include "update/crypto.h"
#include "update/endpoint.h"

namespace zelto::update {

struct BuildValues {
  std::string_view host;
  std::string_view verificationKeyHex;
  std::string_view zeltoKeyHex;
  std::string_view updaterKeyHex;
};

BuildValues buildValues();

// The endpoint for `client` ("zelto" or "updater"); whatever is missing or malformed stays empty.
UpdateEndpoint endpointFromValues(const BuildValues& values, const std::string& client);

}  // namespace zelto::update

// What the reference server's test mode tells about a run: which port served the files, and
// whether the run's secure port has a certificate the prefix trusts
// (scripts/with-update-server.sh --tls).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "update/endpoint.h"
#include "update/http_win32.h"

namespace zelto::update {

struct ServedFiles {
  unsigned plain = 0, secure = 0;
};

// Files the server answered with status 200, per port, since it started.
inline std::optional<ServedFiles> servedFiles(const UpdateEndpoint& endpoint) {
  auto text = WinHttpGetter().get(endpoint.host, endpoint.plainPort, false, "/served", 64, nullptr);
  ServedFiles served;
  if (!text) return std::nullopt;
  text->push_back(0);
  if (std::sscanf(reinterpret_cast<const char*>(text->data()), "plain %u\nsecure %u", &served.plain,
                  &served.secure) != 2) {
    return std::nullopt;
  }
  return served;
}

// "trusted", "untrusted" or "none" (nothing listens on the secure port).
inline std::string securePortOfThisRun() {
  const char* tls = std::getenv("ZELTO_TEST_TLS");
  return tls ? tls : "none";
}

}  // namespace zelto::update

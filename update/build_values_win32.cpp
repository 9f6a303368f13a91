/*
 * Gives the endpoint for this build from its values; a fault-injection build can send it to a test
 * server named in ZELTO_UPDATE_SERVER.
 */
#include <cstdlib>

#include "update/build_values.h"
#include "update/update_win32.h"

namespace zelto::update {
namespace {

#if ZELTO_FAULT_INJECTION
// Test build only: "host:plainport:secureport" points the endpoint at a test server.
void applyTestServer(UpdateEndpoint& endpoint) {
  const char* server = std::getenv("ZELTO_UPDATE_SERVER");
  if (!server) return;
  const std::string text(server);
  const std::size_t first = text.find(':');
  // Both colons are required, or the endpoint stays as the build values made it.
  const std::size_t second = text.find(':', first + 1);
  if (first == std::string::npos || second == std::string::npos) return;
  endpoint.host = text.substr(0, first);
  // Example: "localhost:8080:8443" gives host "localhost", plain port 8080 and secure port 8443;
  // atoi gives 0 for a port that is not a number.
  endpoint.plainPort = static_cast<std::uint16_t>(std::atoi(text.substr(first + 1, second - first - 1).c_str()));
  endpoint.securePort = static_cast<std::uint16_t>(std::atoi(text.substr(second + 1).c_str()));
}
#endif

}  // namespace

UpdateEndpoint endpointOfThisBuild(const std::string& client) {
  UpdateEndpoint endpoint = endpointFromValues(buildValues(), client);
#if ZELTO_FAULT_INJECTION
  applyTestServer(endpoint);
#endif
  return endpoint;
}

}  // namespace zelto::update

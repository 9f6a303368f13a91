// The publisher's values file, lines "name=value": host, verification_key, zelto_key,
// updater_key (hex). The server reads the clients' keys from it; builds read it through CMake.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zelto::tools {

std::optional<std::map<std::string, std::string>> readValuesFile(const std::string& path);

// The clients' shared keys ("zelto", "updater") of a values file; empty when one is malformed.
std::map<std::string, std::vector<std::uint8_t>> clientKeys(const std::map<std::string, std::string>& values);

}  // namespace zelto::tools

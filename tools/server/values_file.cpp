/*
 * Parses "name=value" lines into a map, then takes the two clients' 32-byte hex keys from that
 * map.
 */
#include "tools/server/values_file.h"

#include <fstream>

#include "update/hex.h"

namespace zelto::tools {

std::optional<std::map<std::string, std::string>> readValuesFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(in, line);) {
    const std::size_t equals = line.find('=');
    // Blank lines, lines starting with '#' and lines without '=' are skipped. A repeated name
    // keeps its last value, and the value is everything after the first '=', so "a=b=c" gives
    // "b=c".
    if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return values;
}

std::map<std::string, std::vector<std::uint8_t>> clientKeys(const std::map<std::string, std::string>& values) {
  std::map<std::string, std::vector<std::uint8_t>> keys;
  for (const char* client : {"zelto", "updater"}) {
    auto found = values.find(std::string(client) + "_key");
    auto key = found == values.end() ? std::nullopt : update::parseHex(found->second);
    // A single missing, unparsable or wrongly sized key empties the whole result.
    if (!key || key->size() != 32) return {};
    keys[client] = *key;
  }
  return keys;
}

}  // namespace zelto::tools

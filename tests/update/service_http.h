// The update library's HTTP side answered in-process by the reference server's protocol core,
// with a key pair, client keys and a release made for the test.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/publisher/release_signing.h"
#include "tools/server/update_service.h"
#include "update/http.h"

namespace zelto::update {

inline std::map<std::string, std::string> parseQuery(const std::string& query) {
  std::map<std::string, std::string> values;
  std::size_t start = 0;
  while (start < query.size()) {
    std::size_t end = query.find('&', start);
    std::string item = query.substr(start, end - start);
    std::size_t equals = item.find('=');
    if (equals != std::string::npos) values[item.substr(0, equals)] = item.substr(equals + 1);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return values;
}

// Tells `progress` of `body` in 64 KiB pieces, as WinHTTP hands them over; false when it
// refused a piece.
inline bool handOverInPieces(const std::vector<std::uint8_t>& body, DownloadProgress* progress) {
  for (std::size_t end = 0; progress && end < body.size();) {
    end = std::min<std::size_t>(end + 65536, body.size());
    if (!progress->onBody(std::span(body).first(end))) return false;
    progress->onProgress(end, body.size());
  }
  return true;
}

class ServiceHttp final : public HttpGetter {
 public:
  explicit ServiceHttp(tools::UpdateService& service) : service_(service) {}

  std::optional<std::vector<std::uint8_t>> get(const std::string& host, std::uint16_t port, bool secure,
                                               const std::string& pathAndQuery, std::size_t maxBytes,
                                               DownloadProgress* progress) override {
    requests.push_back({port, secure, pathAndQuery});
    if (host != "updates.test" || downPorts.count(port)) return std::nullopt;
    if (secure && !failSecureFile.empty() && pathAndQuery.find("?f=" + failSecureFile) != std::string::npos) {
      return std::nullopt;
    }
    const std::string prefix = "/zelto/update/?";
    if (pathAndQuery.rfind(prefix, 0) != 0) return std::nullopt;
    auto answer = service_.answer(parseQuery(pathAndQuery.substr(prefix.size())));
    if (answer.sealing && !answer.sealing->rest(answer.body)) return std::nullopt;
    if (answer.status != 200 || answer.endless || answer.body.size() > maxBytes) return std::nullopt;
    if (!handOverInPieces(answer.body, progress)) return std::nullopt;
    return answer.body;
  }

  struct Request {
    std::uint16_t port;
    bool secure;
    std::string pathAndQuery;
  };
  std::vector<Request> requests;
  std::set<std::uint16_t> downPorts;
  std::string failSecureFile;  // the secure get of this file fails

 private:
  tools::UpdateService& service_;
};

// Bytes that differ from one position to the next, so that a piece out of place shows.
inline std::vector<std::uint8_t> patterned(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + (i >> 11));
  return bytes;
}

// A signed release of two files served by an in-process service.
struct TestRelease {
  tools::OpenSslCrypto crypto;
  tools::Pkey key = sharedKey();  // one key pair per test program: making one takes a while
  std::array<std::uint8_t, 32> clientKey{};
  std::vector<std::uint8_t> zelto = patterned(2621447);  // decrypted and hashed in three pieces
  std::vector<std::uint8_t> changelog = {'n', 'e', 'w', '\n'};
  UpdateEndpoint endpoint;

  TestRelease() {
    crypto.randomBytes(clientKey);
    endpoint.host = "updates.test";
    endpoint.client = {"updater", clientKey};
    endpoint.verificationKey = tools::publicKeyBlob(*key);
  }

  UpdateFileEntry entryFor(std::size_t kind, const std::vector<std::uint8_t>& bytes, std::string path) {
    UpdateFileEntry entry{kind, static_cast<std::uint32_t>(bytes.size()), {}, std::move(path)};
    sha256Of(crypto, bytes, entry.sha256);
    return entry;
  }

  std::map<std::string, std::vector<std::uint8_t>> files(const std::string& manifest) {
    std::vector<std::uint8_t> text(manifest.begin(), manifest.end());
    return {{"manifest.txt", text},
            {"manifest.sig", tools::signLittleEndian(*key, text)},
            {"v2/Zelto.exe", zelto},
            {"v2/changelog.txt", changelog}};
  }

  std::string manifest() {
    return tools::manifestText({2, 0, 0, 0}, {entryFor(0, zelto, "v2/Zelto.exe"),
                                              entryFor(3, changelog, "v2/changelog.txt")});
  }

  tools::UpdateService service() {
    return tools::UpdateService({{"updater", {clientKey.begin(), clientKey.end()}}}, files(manifest()),
                                copyKey());
  }

  tools::Pkey copyKey() { return share(key.get()); }

  static tools::Pkey share(EVP_PKEY* pkey) {
    EVP_PKEY_up_ref(pkey);
    return tools::Pkey(pkey);
  }
  static tools::Pkey sharedKey() {
    static tools::Pkey made = tools::generateRsaKey(3072);
    return share(made.get());
  }
};

}  // namespace zelto::update

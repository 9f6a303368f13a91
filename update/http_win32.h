// `httpGet` over WinHTTP, loaded from the system folder for each request and unloaded after it.
#pragma once

#include "update/http.h"

namespace zelto::update {

class WinHttpGetter final : public HttpGetter {
 public:
  std::optional<std::vector<std::uint8_t>> get(const std::string& host, std::uint16_t port, bool secure,
                                               const std::string& pathAndQuery, std::size_t maxBytes,
                                               DownloadProgress* progress) override;
};

}  // namespace zelto::update

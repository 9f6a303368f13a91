// A plain HTTP GET, as the update transport needs it (http_win32.h over WinHTTP in the programs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zelto::update {

// Told after each piece of a body: the bytes so far and the length the server announced (0
// when it announced none).
class DownloadProgress {
 public:
  virtual ~DownloadProgress() = default;
  virtual void onProgress(std::uint64_t received, std::uint64_t announced) = 0;
  // Before onProgress, the body received so far (valid during the call only), so that a reader
  // can work on each piece while it arrives; false fails the request.
  virtual bool onBody(std::span<const std::uint8_t> /*received*/) { return true; }
};

class HttpGetter {
 public:
  virtual ~HttpGetter() = default;
  // The body of a 200 answer of at most `maxBytes`, or nullopt.
  virtual std::optional<std::vector<std::uint8_t>> get(const std::string& host, std::uint16_t port,
                                                       bool secure, const std::string& pathAndQuery,
                                                       std::size_t maxBytes,
                                                       DownloadProgress* progress) = 0;
};

}  // namespace zelto::update

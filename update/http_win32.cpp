/*
 * Performs one HTTP or HTTPS GET over WinHTTP, resolving its functions at run time from the system
 * copy of winhttp.dll. WinHttpGetter::get loads the library and function table, then request opens
 * session, connection and request handles in turn, each wrapped so they close in reverse order on
 * any return. readBody checks the status and announced length, then reads 64 KiB pieces, enforcing
 * maxBytes and handing each growing body to the progress callback.
 */
#include "update/http_win32.h"

#include <windows.h>
#include <winhttp.h>

#include "app/safe_library_win32.h"

namespace zelto::update {
namespace {

// Each read asks for at most this many bytes, and the body grows by this amount before each read.
constexpr DWORD kPieceBytes = 64 * 1024;

// The ten functions a request needs; any one missing fails the request.
struct WinHttpApi {
  decltype(&WinHttpOpen) open = nullptr;
  decltype(&WinHttpConnect) connect = nullptr;
  decltype(&WinHttpOpenRequest) openRequest = nullptr;
  decltype(&WinHttpSendRequest) sendRequest = nullptr;
  decltype(&WinHttpReceiveResponse) receiveResponse = nullptr;
  decltype(&WinHttpQueryHeaders) queryHeaders = nullptr;
  decltype(&WinHttpReadData) readData = nullptr;
  decltype(&WinHttpCloseHandle) closeHandle = nullptr;
  decltype(&WinHttpSetTimeouts) setTimeouts = nullptr;
  decltype(&WinHttpSetOption) setOption = nullptr;

  // Stops at the first name that does not resolve, leaving the later pointers null; the caller
  // then gives up.
  bool load(HMODULE library) {
    return resolveFunction(library, "WinHttpOpen", open) &&
           resolveFunction(library, "WinHttpConnect", connect) &&
           resolveFunction(library, "WinHttpOpenRequest", openRequest) &&
           resolveFunction(library, "WinHttpSendRequest", sendRequest) &&
           resolveFunction(library, "WinHttpReceiveResponse", receiveResponse) &&
           resolveFunction(library, "WinHttpQueryHeaders", queryHeaders) &&
           resolveFunction(library, "WinHttpReadData", readData) &&
           resolveFunction(library, "WinHttpCloseHandle", closeHandle) &&
           resolveFunction(library, "WinHttpSetTimeouts", setTimeouts) &&
           resolveFunction(library, "WinHttpSetOption", setOption);
  }
};

class Handle {
 public:
  Handle(const WinHttpApi& api, HINTERNET handle) : api_(api), handle_(handle) {}
  // Handles close in reverse of their creation: request, connection, then session.
  ~Handle() {
    if (handle_) api_.closeHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HINTERNET get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  const WinHttpApi& api_;
  HINTERNET handle_;
};

// Copies each byte as one wide character, which keeps ASCII text as it is.
std::wstring widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// TLS 1.0 to 1.2, or TLS 1.0 alone where the system refuses that setting.
void allowTls(const WinHttpApi& api, HINTERNET session) {
  DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_1 |
                    WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
  // Where the wider setting is refused, TLS 1.0 alone is tried; a failure of that second call is
  // not checked.
  if (!api.setOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
    protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1;
    api.setOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
  }
}

std::optional<DWORD> numberHeader(const WinHttpApi& api, HINTERNET request, DWORD query) {
  DWORD value = 0;
  DWORD size = sizeof value;
  // The number flag makes WinHTTP return the header as a DWORD rather than text.
  if (!api.queryHeaders(request, query | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX, &value, &size,
                        WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::vector<std::uint8_t>> readBody(const WinHttpApi& api, HINTERNET request, std::size_t maxBytes,
                                                  DownloadProgress* progress) {
  auto status = numberHeader(api, request, WINHTTP_QUERY_STATUS_CODE);
  if (!status || *status != 200) return std::nullopt;
  // A missing Content-Length counts as zero, which means no announced length for progress.
  const DWORD announced = numberHeader(api, request, WINHTTP_QUERY_CONTENT_LENGTH).value_or(0);
  // An announced length over the limit fails before any body is read.
  if (announced > maxBytes) return std::nullopt;
  std::vector<std::uint8_t> body;
  body.reserve(announced);
  for (;;) {
    const std::size_t before = body.size();
    // The vector grows by a full piece before the read and shrinks to the bytes actually read
    // afterwards.
    body.resize(before + kPieceBytes);
    DWORD read = 0;
    if (!api.readData(request, body.data() + before, kPieceBytes, &read)) return std::nullopt;
    body.resize(before + read);
    // A zero-byte read marks the end of the body.
    if (read == 0) return body;
    // A server sending more than maxBytes is cut off even when it announced less or nothing.
    if (body.size() > maxBytes) return std::nullopt;
    // onBody sees the whole body so far and may fail the request before progress is reported.
    if (progress && !progress->onBody(body)) return std::nullopt;
    if (progress) progress->onProgress(body.size(), announced);
  }
}

std::optional<std::vector<std::uint8_t>> request(const WinHttpApi& api, const std::string& host,
                                                 std::uint16_t port, bool secure, const std::string& pathAndQuery,
                                                 std::size_t maxBytes, DownloadProgress* progress) {
  Handle session(api, api.open(L"Zelto/1.0.0.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, 0));
  // Resolve, connect, send and receive timeouts, in milliseconds.
  if (!session || !api.setTimeouts(session.get(), 10000, 10000, 15000, 15000)) return std::nullopt;
  if (secure) allowTls(api, session.get());
  Handle connection(api, api.connect(session.get(), widen(host).c_str(), port, 0));
  if (!connection) return std::nullopt;
  // WINHTTP_FLAG_REFRESH asks caches to be bypassed, as do the no-cache headers sent below.
  const DWORD flags = WINHTTP_FLAG_REFRESH | (secure ? WINHTTP_FLAG_SECURE : 0);
  Handle request(api, api.openRequest(connection.get(), L"GET", widen(pathAndQuery).c_str(), nullptr,
                                      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
  static const wchar_t kHeaders[] = L"Cache-Control: no-cache\r\nPragma: no-cache\r\n";
  // A length of -1 tells WinHTTP that the header string is null-terminated.
  if (!request || !api.sendRequest(request.get(), kHeaders, static_cast<DWORD>(-1L), WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
      !api.receiveResponse(request.get(), nullptr)) {
    return std::nullopt;
  }
  return readBody(api, request.get(), maxBytes, progress);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> WinHttpGetter::get(const std::string& host, std::uint16_t port, bool secure,
                                                            const std::string& pathAndQuery, std::size_t maxBytes,
                                                            DownloadProgress* progress) {
  // Kept loaded: winhttp.dll's connection pool outlives the request on a thread of its own.
  HMODULE library = residentSystemLibrary(L"winhttp.dll");
  WinHttpApi api;
  if (!library || !api.load(library)) return std::nullopt;
  return request(api, host, port, secure, pathAndQuery, maxBytes, progress);
}

}  // namespace zelto::update

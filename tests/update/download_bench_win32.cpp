// Under Wine, against the reference server on loopback: a sealed download of the release's
// 16 MiB Zelto.exe through downloadFile beside a plain httpGet of the same bytes from the same
// server, interleaved, best of five each. Prints the times and their ratio (goal: at most 1.5).
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "update/http_win32.h"
#include "update/update_win32.h"

namespace {

double seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <typename Download>
double timed(Download download) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  const bool ok = download();
  QueryPerformanceCounter(&end);
  return ok ? seconds(start, end) : -1;
}

}  // namespace

int main() {
  using namespace zelto::update;
  const UpdateEndpoint endpoint = endpointOfThisBuild("updater");
  const CheckOutcome outcome = checkForUpdate(endpoint);
  if (outcome.result != CheckResult::Success) return std::puts("check failed"), 1;
  const UpdateFileEntry& file = *outcome.description.files[0];
  double sealed = 1e9, plain = 1e9;
  for (int round = 0; round < 5; ++round) {
    const double p = timed([&] {
      auto bytes = WinHttpGetter().get(endpoint.host, endpoint.plainPort, false, "/plain/Zelto.exe", file.size, nullptr);
      return bytes && bytes->size() == file.size;
    });
    const double s = timed([&] { return downloadListedFile(endpoint, false, file, nullptr).has_value(); });
    if (p < 0 || s < 0) return std::puts("a download failed"), 1;
    plain = std::min(plain, p);
    sealed = std::min(sealed, s);
  }
  std::printf("plain httpGet %.3f s, sealed downloadFile %.3f s, ratio %.2f (%u bytes)\n", plain, sealed,
              sealed / plain, file.size);
  return sealed <= 1.5 * plain ? 0 : 2;
}

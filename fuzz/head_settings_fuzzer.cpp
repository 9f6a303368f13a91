// headtrack.txt: any bytes are either refused whole or give choices that survive a save and reload.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "headtrack/head_settings.h"

using namespace zelto::headtrack;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HeadTrackSettings settings;
  settings.port = 7;
  const HeadTrackSettings before = settings;
  if (!parseHeadTrackSettings(std::span(data, size), settings)) {
    if (!(settings == before)) std::abort();
    return 0;
  }
  HeadTrackSettings reread;
  if (!parseHeadTrackSettings(encodeHeadTrackSettings(settings), reread) || !(reread == settings)) std::abort();
  return 0;
}

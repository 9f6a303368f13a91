// settings.dat: any bytes are either refused whole or give flags that survive a save and reload.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zelto::SettingsFlags flags = zelto::defaultSettings();
  flags.on[0] = !flags.on[0];
  const zelto::SettingsFlags before = flags;
  if (!zelto::parseSettings(std::span(data, size), flags)) {
    if (!(flags == before)) std::abort();  // a refused file changes nothing
    return 0;
  }
  zelto::SettingsFlags reread;
  if (!zelto::parseSettings(zelto::encodeSettings(flags), reread) || !(reread == flags)) std::abort();
  return 0;
}

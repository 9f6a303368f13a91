// Record 23, fs9.exe's own: its word at +68 holds the address of a tiny accessor routine
// ("mov eax, [aircraft pointer]; ret") and the aircraft pointer leads, through +12 and +8, to the
// loaded aircraft's folder path (260 ANSI bytes at +8).
#pragma once

#include <cstdint>
#include <string>

namespace zelto::testbed {

class AircraftRecord {
 public:
  // Points +68 at the accessor; no aircraft is loaded yet.
  AircraftRecord();

  std::uint8_t* record();

  // Loads `folder` (UTF-8, relative to `aircraftFolder`): the full path, in the system's ANSI code
  // page, goes into the chain that is not in use, and the aircraft pointer then switches to it in
  // one aligned write, so that a reader in another process never sees half a path. False when the
  // path does not fit in 259 bytes or cannot be converted.
  bool load(const std::wstring& aircraftFolder, const std::string& folderUtf8);
  void unload();
};

}  // namespace zelto::testbed

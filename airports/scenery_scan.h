// From the simulator's folder to the list of scenery files to read, in layer order, and the
// fingerprint that tells whether airports.dat still matches them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "airports/airport_records.h"
#include "airports/scenery_files.h"

namespace zelto::airports {

struct SceneryAreaFiles {
  std::int32_t layer = 0;
  std::vector<SceneryFileEntry> files;  // sorted by file name without regard to case
};

struct SceneryScan {
  FileStamp configStamp;
  std::vector<SceneryAreaFiles> areas;  // used areas, lowest layer first
  std::uint64_t fingerprint = 0;
  std::size_t fileCount() const;
};

// False when scenery.cfg (in `simulatorFolder`) cannot be queried.
bool scanScenery(SceneryFileSystem& files, const std::wstring& simulatorFolder, SceneryScan& scan);

// FNV-1a 64 over scenery.cfg's stamp, then per area its layer and per file its path (UTF-16LE,
// with the terminating zero) and stamp; every number 4 bytes little-endian, 64-bit ones low half
// first.
std::uint64_t sceneryFingerprint(const FileStamp& configStamp, const std::vector<SceneryAreaFiles>& areas);

// Appends the airports of one scenery file, checking its header and section table before reading
// it whole (or walking it mapped); any failure reads nothing. `buffer` is reused between files and only grows.
void readSceneryFile(SceneryFileSystem& files, const std::wstring& path, std::vector<std::uint8_t>& buffer,
                     std::vector<AirportRecord>& airports);

}  // namespace zelto::airports

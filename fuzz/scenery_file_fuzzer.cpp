// One scenery file: any bytes read without a fault; whatever airports come out keep their codes
// in range and survive airports.dat unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "airports/airport_cache.h"
#include "airports/scenery_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelto::airports;
  const std::span<const std::uint8_t> bytes(data, size);
  std::vector<AirportRecord> airports;
  readSceneryAirports(bytes, airports);
  const std::size_t tableBytes = sceneryTableBytes(bytes.first(std::min(size, kSceneryProbeBytes)));
  if (!airports.empty() && (tableBytes == 0 || !sectionTableHasAirports(bytes.first(std::max(tableBytes, kSceneryProbeBytes)))))
    std::abort();  // the cheap checks never refuse a file the walk takes
  AirportDatabase database;
  for (AirportRecord& airport : airports) {
    for (const ParkingRecord& p : airport.parkings)
      if (p.nameCode > 63 || p.typeCode > 15) std::abort();
    database.merge(std::move(airport));
  }
  std::vector<std::uint8_t> cache;
  if (!encodeAirportCache(database, cache)) return 0;
  AirportDatabase reread;
  std::vector<std::uint8_t> again;
  if (!parseAirportCache(cache, reread) || !encodeAirportCache(reread, again) || again != cache) std::abort();
  return 0;
}

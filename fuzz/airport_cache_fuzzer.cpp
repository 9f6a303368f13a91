// airports.dat: any bytes are refused whole, or are exactly what writing the result gives back.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "airports/airport_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelto::airports;
  AirportDatabase database;
  AirportRecord kept;
  kept.ident = "KEEP";
  database.merge(kept);
  if (!parseAirportCache(std::span(data, size), database)) {
    if (database.records().size() != 1 || database.records()[0].ident != "KEEP") std::abort();
    return 0;
  }
  if (database.extents().size() != database.records().size()) std::abort();
  std::vector<std::uint8_t> written;
  if (!encodeAirportCache(database, written) || written != std::vector<std::uint8_t>(data, data + size))
    std::abort();
  return 0;
}

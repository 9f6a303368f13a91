// Reading the airports of one compiled scenery file (".bgl").
//
// A scenery file is checked in three steps so that foreign files cost little: its first 56 bytes
// (magic, header size, section count), then its section table (it must list an airport section),
// and only then is it read whole and walked: sections of type 3, their subsections, the records
// in each subsection's data, and inside airport records (id 3) their runway, name and parking
// subrecords. Anything that does not fit stops the walk at that level; what was read before stays.
// All numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "airports/airport_records.h"

namespace zelto::airports {

inline constexpr std::size_t kSceneryProbeBytes = 56;
inline constexpr std::size_t kMaxSceneryTableBytes = 56 + 20 * 3276;  // header and section table at most
inline constexpr std::uint64_t kMaxSceneryFileBytes = 67108864;  // larger files are skipped

// From a file's first 56 bytes: how many bytes its header and section table take, or 0 when the
// file is not a scenery file this reader takes.
std::size_t sceneryTableBytes(std::span<const std::uint8_t> probe);

// True when the header and section table (sceneryTableBytes of them) list an airport section.
bool sectionTableHasAirports(std::span<const std::uint8_t> headerAndTable);

// Appends the airports of a whole scenery file to `airports`, in file order. A file that fails the
// checks above yields none.
void readSceneryAirports(std::span<const std::uint8_t> file, std::vector<AirportRecord>& airports);

// Packed forms used by the scenery.
double unpackLongitude(std::uint32_t packed);
double unpackLatitude(std::uint32_t packed);
std::string unpackIdent(std::uint32_t packed);

}  // namespace zelto::airports

// airports.dat: the merged airport list and the scenery fingerprint it was built from.
//
// "ZELTOAPT", u32 version 2, u64 fingerprint, u32 airport count, then each airport: ident (u8
// length), name (u16 length), reference point, tower, runways (u16 count, 41 bytes each) and
// parking spots (u16 count, 28 bytes each); little-endian. A file is taken only when it reads
// completely and ends exactly after the last airport.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "airports/airport_database.h"

namespace zelto::airports {

inline constexpr std::size_t kMaxAirportCacheBytes = 268435456;
inline constexpr const wchar_t* kAirportCacheFileName = L"airports.dat";

// False when the database does not fit the format (an ident over 255 bytes, a name over 65535,
// more than 65535 runways or parking spots); nothing is written then.
bool encodeAirportCache(const AirportDatabase& database, std::vector<std::uint8_t>& bytes);

// Replaces `database` (records, ident map, extents, fingerprint) only when the whole file is valid.
bool parseAirportCache(std::span<const std::uint8_t> bytes, AirportDatabase& database);

// The file on disk: false when missing, unreadable or invalid (then `database` is untouched).
bool readAirportCache(const std::wstring& path, AirportDatabase& database);
// The same, and false as well when the file was built from other scenery than `fingerprint`:
// such a file is not parsed, since it would be replaced anyway.
bool readAirportCache(const std::wstring& path, std::uint64_t fingerprint, AirportDatabase& database);
bool writeAirportCache(const std::wstring& path, const AirportDatabase& database);

}  // namespace zelto::airports

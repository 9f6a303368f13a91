/*
 * Keeps the merged airport list, a parallel array of extents and an open-addressing hash index
 * from ident to list position. Each merge grows the index to at least twice the record count,
 * hashes the ident, and mergeHashed either overwrites the record it finds or appends a new one and
 * fills the empty slot. airportExtent measures an airport on a flat projection around its
 * reference point as it is merged. Lookups go through slotOf, which walks from the hash's low bits
 * until it meets the ident or an empty slot.
 */
#include "airports/airport_database.h"

#include <algorithm>
#include <cmath>

#include "airports/prefetch.h"
#include "common/flat_earth.h"

namespace zelto::airports {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Squared distances on a plane around the origin's reference point, the east scale taken from its
// latitude.
class FlatDistance {
 public:
  explicit FlatDistance(const AirportRecord& origin)
      : latitude_(origin.latitude),
        longitude_(origin.longitude),
        eastPerDegree_(metresPerDegreeLongitude(origin.latitude)) {}

  // Squared distances: the root of the largest is the largest root, exactly, and costs one root.
  double squaredTo(double latitude, double longitude) const { return squaredToMoved(latitude, longitude, 0, 0); }

  // To the point `north` and `east` metres from (latitude, longitude).
  double squaredToMoved(double latitude, double longitude, double north, double east) const {
    const double dn = (latitude - latitude_) * sim::kMetresPerDegreeLatitude + north;
    const double de = wrapLongitudeDeg(longitude - longitude_) * eastPerDegree_ + east;
    return de * de + dn * dn;
  }

 private:
  double latitude_;
  double longitude_;
  double eastPerDegree_;
};

}  // namespace

// Starts from 0, so an airport without tower, runways or parking spots has extent 0.
double airportExtent(const AirportRecord& airport) {
  const FlatDistance distance(airport);
  double squared = 0;
  if (airport.hasTower) squared = distance.squaredTo(airport.towerLatitude, airport.towerLongitude);
  for (const RunwayRecord& runway : airport.runways) {
    const double half = runway.length / 2.0;
    // Each runway end lies half a length from the centre along the heading: length 3000 at heading
    // 90 gives north about 0 and east 1500, so the ends are 1500 m east and west of the centre.
    const double north = half * std::cos(runway.heading * kDegToRad);
    const double east = half * std::sin(runway.heading * kDegToRad);
    squared = std::max({squared, distance.squaredToMoved(runway.latitude, runway.longitude, north, east),
                        distance.squaredToMoved(runway.latitude, runway.longitude, -north, -east)});
  }
  for (const ParkingRecord& parking : airport.parkings)
    squared = std::max(squared, distance.squaredTo(parking.latitude, parking.longitude));
  return std::sqrt(squared);
}

namespace {

std::uint64_t identHash(std::string_view ident) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  // FNV-1a over the ident's bytes.
  for (char c : ident) hash = (hash ^ static_cast<std::uint8_t>(c)) * 0x100000001b3ull;
  // Mixed so that the low bits, which pick the slot, depend on every byte.
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  return hash;
}

}  // namespace

// The loop ends because the table is kept at most half full, so an empty slot always exists.
// Example: mask 15, hash ending in 14, slots 14 and 15 taken by other idents: slots 14, 15, then 0
// are tried.
std::size_t AirportDatabase::slotOf(std::string_view ident, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    // The stored 32-bit hash is compared first, so the ident string is only compared on a hash
    // match.
    if (slot.indexPlusOne == 0 ||
        (slot.hash == static_cast<std::uint32_t>(hash) && records_[slot.indexPlusOne - 1].ident == ident))
      return i;
  }
}

void AirportDatabase::growIndex(std::size_t minimumSlots) {
  // Sizes are powers of two from 16: a minimum of 40 slots gives 64.
  std::size_t size = 16;
  while (size < minimumSlots) size *= 2;
  // The table never shrinks here; only clear empties it.
  if (size <= slots_.size()) return;
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(size, Slot{});
  for (const Slot& slot : old) {
    if (slot.indexPlusOne == 0) continue;
    // The stored low half of the hash picks the same start as the full hash while the table has at
    // most 2^32 slots.
    std::size_t i = slot.hash & (size - 1);
    while (slots_[i].indexPlusOne != 0) i = (i + 1) & (size - 1);
    slots_[i] = slot;
  }
}

void AirportDatabase::merge(AirportRecord airport) {
  // Twice the count after this merge keeps the table at most half full.
  growIndex(2 * (records_.size() + 1));
  const std::uint64_t hash = identHash(airport.ident);
  mergeHashed(std::move(airport), hash);
}

void AirportDatabase::merge(std::span<AirportRecord> airports) {
  // The slot table of the world's airports is larger than the cache: each ident's slot is asked
  // for a few airports ahead, so that its way from memory overlaps with the merging before it.
  constexpr std::size_t kAhead = 8;
  // Grown once for the whole batch, so the mask taken below stays valid: mergeHashed never grows
  // the table.
  growIndex(2 * (records_.size() + airports.size()));
  std::vector<std::uint64_t> hashes(airports.size());
  for (std::size_t i = 0; i < airports.size(); ++i) hashes[i] = identHash(airports[i].ident);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = 0; i < airports.size(); ++i) {
    if (i + kAhead < airports.size()) prefetch(&slots_[hashes[i + kAhead] & mask]);
    mergeHashed(std::move(airports[i]), hashes[i]);
  }
}

void AirportDatabase::mergeHashed(AirportRecord airport, std::uint64_t hash) {
  // Measured before the record is moved from.
  const double extent = airportExtent(airport);
  Slot* slot = &slots_[slotOf(airport.ident, hash)];
  // A known ident keeps its slot and list position; only the record and its extent are replaced.
  if (slot->indexPlusOne != 0) {
    records_[slot->indexPlusOne - 1] = std::move(airport);
    extents_[slot->indexPlusOne - 1] = extent;
    return;
  }
  *slot = {static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(records_.size() + 1)};
  records_.push_back(std::move(airport));
  extents_.push_back(extent);
}

void AirportDatabase::reserve(std::size_t airports) {
  records_.reserve(airports);
  extents_.reserve(airports);
  // Grows the index as well, so merges up to `airports` records need no rehash.
  growIndex(2 * airports);
}

void AirportDatabase::clear() {
  records_.clear();
  extents_.clear();
  // An empty table makes indexOf return -1, and the next merge starts again at 16 slots.
  slots_.clear();
  fingerprint_ = 0;
}

std::ptrdiff_t AirportDatabase::indexOf(std::string_view ident) const {
  // slotOf needs a non-empty table, since its mask would otherwise wrap to all ones.
  if (slots_.empty()) return -1;
  // An empty slot holds 0, which gives -1.
  return static_cast<std::ptrdiff_t>(slots_[slotOf(ident, identHash(ident))].indexPlusOne) - 1;
}

}  // namespace zelto::airports

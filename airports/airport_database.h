// The merged airport list: records in order of first appearance, an exact ident map, each
// airport's extent, and the scenery fingerprint it was built from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "airports/airport_records.h"

namespace zelto::airports {

// The largest distance (metres, flat earth around the reference point, altitude ignored) from an
// airport's reference point to its tower, either end of any runway, or any parking spot.
double airportExtent(const AirportRecord& airport);

class AirportDatabase {
 public:
  // Appends an airport with a new ident; one whose ident is known replaces that record whole, in
  // place, so a later (higher) layer wins while the list keeps the first appearance's order.
  void merge(AirportRecord airport);
  // Merges each in turn, as above (the airports are left moved from).
  void merge(std::span<AirportRecord> airports);
  void clear();
  void reserve(std::size_t airports);
  std::size_t capacity() const { return records_.capacity(); }  // airports held without growing

  const std::vector<AirportRecord>& records() const { return records_; }
  const std::vector<double>& extents() const { return extents_; }  // metres, parallel to records
  // The list index of `ident` (exact, case-sensitive), or -1.
  std::ptrdiff_t indexOf(std::string_view ident) const;

  std::uint64_t fingerprint() const { return fingerprint_; }
  void setFingerprint(std::uint64_t fingerprint) { fingerprint_ = fingerprint; }

 private:
  // The ident map: open addressing with linear probing, each slot the ident's hash and its
  // record's index + 1 (0: empty); idents are compared in the records themselves.
  // Eight bytes, so that the table of the world's airports stays small in the cache.
  struct Slot {
    std::uint32_t hash = 0;  // the low half of the ident's hash
    std::uint32_t indexPlusOne = 0;
  };
  // The slot holding `ident`, or the empty slot where it would go.
  std::size_t slotOf(std::string_view ident, std::uint64_t hash) const;
  void growIndex(std::size_t minimumSlots);
  void mergeHashed(AirportRecord airport, std::uint64_t hash);

  std::vector<AirportRecord> records_;
  std::vector<double> extents_;
  std::vector<Slot> slots_;  // a power of two long, at most half full
  std::uint64_t fingerprint_ = 0;
};

}  // namespace zelto::airports

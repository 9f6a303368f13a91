// Writing compiled scenery files (".bgl") with airport records, for the project's own test and
// demo scenery. Only the standard library: the generator is also built for the build machine
// when the deliverables are cross-built.
//
// A file is a 56-byte header, a table of 20-byte section entries, each section's table of 16-byte
// subsection entries, and the subsections' record data. Callers compose sections and records
// freely, so tests can write foreign and damaged files as well as good ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelto::scenerygen {

using Bytes = std::vector<std::uint8_t>;

// The scenery's packed forms. packIdent is false for idents it cannot hold (more than 5
// characters, or any outside 0-9 and A-Z).
std::uint32_t packLongitude(double degrees);
std::uint32_t packLatitude(double degrees);
bool packIdent(const std::string& ident, std::uint32_t& packed);

struct RunwayPlan {
  double latitude = 0, longitude = 0, altitudeMetres = 0;
  float length = 0, width = 0, heading = 0;
  std::uint8_t primaryNumber = 0, primaryDesignator = 0, secondaryNumber = 0, secondaryDesignator = 0;
  std::uint8_t flags = 0;
};

struct ParkingPlan {
  double latitude = 0, longitude = 0;
  float radius = 0, heading = 0;
  std::uint8_t nameCode = 0, typeCode = 0;
  std::uint16_t number = 0;
  std::uint8_t airlineCodes = 0;  // 0..15 four-letter codes after the entry
};

enum class TowerForm { At, NoneZeros, NonePackedZero };

struct AirportPlan {
  std::uint32_t packedIdent = 0;
  std::vector<std::string> nameParts;  // one name subrecord each (the reader joins them)
  double latitude = 0, longitude = 0, altitudeMetres = 0;
  TowerForm tower = TowerForm::NoneZeros;
  double towerLatitude = 0, towerLongitude = 0;
  std::vector<RunwayPlan> runways;
  std::vector<ParkingPlan> parkings;
  bool foreignSubrecords = false;  // adds subrecords of other kinds, which readers skip
  std::uint32_t detailBytes = 0;   // a subrecord of another kind this long, standing in for taxiways
};

Bytes airportRecord(const AirportPlan& airport);
// A record of another kind (`id`, `size` bytes in all, at least 6), skipped by the airport reader.
Bytes otherRecord(std::uint16_t id, std::uint32_t size);

struct Subsection {
  std::uint32_t recordCount = 0;
  Bytes data;
};

struct Section {
  std::uint32_t type = 0;  // 3: airports
  std::vector<Subsection> subsections;
};

inline constexpr std::uint32_t kAirportSectionType = 3;

Bytes sceneryFile(const std::vector<Section>& sections);

// Little-endian patching, for damaged files.
void putU16(Bytes& bytes, std::size_t offset, std::uint16_t value);
void putU32(Bytes& bytes, std::size_t offset, std::uint32_t value);

}  // namespace zelto::scenerygen

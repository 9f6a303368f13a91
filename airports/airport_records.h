// The airports read from the simulator's scenery, as kept in memory and in airports.dat.
//
// Positions are degrees (latitude north, longitude east) and metres; headings are degrees true.
// Names are narrow strings in the system's ANSI code page, exactly as the scenery stores them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelto::airports {

struct RunwayRecord {
  double latitude = 0;   // centre
  double longitude = 0;
  double altitude = 0;   // metres
  float length = 0;      // metres
  float width = 0;       // metres
  float heading = 0;     // degrees true, of the primary end's direction
  std::uint8_t primaryNumber = 0;
  std::uint8_t primaryDesignator = 0;
  std::uint8_t secondaryNumber = 0;
  std::uint8_t secondaryDesignator = 0;
  std::uint8_t flags = 0;  // kept as read, not interpreted here
  bool operator==(const RunwayRecord&) const = default;
};

struct ParkingRecord {
  double latitude = 0;
  double longitude = 0;
  float radius = 0;        // metres
  float heading = 0;       // degrees
  std::uint8_t nameCode = 0;  // 0 to 63
  std::uint8_t typeCode = 0;  // 0 to 15
  std::uint16_t number = 0;
  bool operator==(const ParkingRecord&) const = default;
};

struct AirportRecord {
  std::string ident;  // ICAO code, ASCII
  std::string name;   // ANSI code page; may be empty
  double latitude = 0;  // reference point
  double longitude = 0;
  double altitude = 0;  // metres
  bool hasTower = false;
  double towerLatitude = 0;
  double towerLongitude = 0;
  std::vector<RunwayRecord> runways;
  std::vector<ParkingRecord> parkings;
  bool operator==(const AirportRecord&) const = default;
};

}  // namespace zelto::airports

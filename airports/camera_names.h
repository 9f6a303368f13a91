// Names of the airport cameras, built from the scenery's codes: "Runway 09R", "Gate A3",
// "E Parking 7 (cargo)", "Tower". ASCII only.
#pragma once

#include <cstdint>
#include <string>

#include "airports/airport_records.h"

namespace zelto::airports {

inline constexpr const char* kTowerCameraName = "Tower";

// "Runway %s%s": 1..36 as two digits, 37..44 as compass points, anything else as a plain number;
// designators 1 L, 2 R, 3 C, 4 W, others nothing.
std::string runwayEndName(std::uint8_t number, std::uint8_t designator);

// By name code: lettered gates 12..37, compass parkings 2..9, gate 10, dock 11, else "Parking";
// type 5 adds " (cargo)", types 6 and 7 " (military)".
std::string parkingName(const ParkingRecord& parking);

}  // namespace zelto::airports

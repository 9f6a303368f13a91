/*
 * Builds the ASCII camera names from the numeric codes in runway and parking records. A runway
 * end's name joins the text for its number and a designator letter; a parking name picks a base
 * from the name code and adds a suffix from the type code.
 */
#include "airports/camera_names.h"

#include <array>

namespace zelto::airports {

namespace {

// Shared by runway numbers from 37 and parking name codes from 2, each indexing from its own first
// code.
constexpr std::array<const char*, 8> kCompassPoints = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

constexpr std::uint8_t kFirstCompassRunway = 37;
constexpr std::uint8_t kFirstLetteredGate = 12;
constexpr std::uint8_t kLastLetteredGate = 37;
constexpr std::uint8_t kFirstCompassParking = 2;
constexpr std::uint8_t kLastCompassParking = 9;
constexpr std::uint8_t kGate = 10;
constexpr std::uint8_t kDock = 11;
constexpr std::uint8_t kCargo = 5;
constexpr std::uint8_t kMilitaryCargo = 6;
constexpr std::uint8_t kMilitaryCombat = 7;

std::string runwayNumberText(std::uint8_t number) {
  if (number >= 1 && number <= 36) {
    // Two digits with a leading zero: 9 gives "09", 27 gives "27".
    const char digits[] = {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10), 0};
    return digits;
  }
  // Example: 39 is index 2, "E".
  if (number >= kFirstCompassRunway && number < kFirstCompassRunway + kCompassPoints.size())
    return kCompassPoints[number - kFirstCompassRunway];
  // 0 and anything from 45 up appear as the plain number.
  return std::to_string(number);
}

const char* designatorText(std::uint8_t designator) {
  switch (designator) {
    case 1: return "L";
    case 2: return "R";
    case 3: return "C";
    case 4: return "W";
    // Other codes add nothing: runwayEndName(9, 0) is "Runway 09".
    default: return "";
  }
}

std::string parkingBaseName(std::uint8_t nameCode, std::uint16_t number) {
  const std::string digits = std::to_string(number);
  if (nameCode >= kFirstLetteredGate && nameCode <= kLastLetteredGate)
    return "Gate " + std::string(1, static_cast<char>('A' + (nameCode - kFirstLetteredGate))) + digits;
  if (nameCode >= kFirstCompassParking && nameCode <= kLastCompassParking)
    return std::string(kCompassPoints[nameCode - kFirstCompassParking]) + " Parking " + digits;
  if (nameCode == kGate) return "Gate " + digits;
  if (nameCode == kDock) return "Dock " + digits;
  // Codes 0, 1 and above 37 fall here.
  return "Parking " + digits;
}

}  // namespace

std::string runwayEndName(std::uint8_t number, std::uint8_t designator) {
  return "Runway " + runwayNumberText(number) + designatorText(designator);
}

std::string parkingName(const ParkingRecord& parking) {
  std::string name = parkingBaseName(parking.nameCode, parking.number);
  // Type 5 and types 6 and 7 exclude each other, so at most one suffix is added.
  if (parking.typeCode == kCargo) name += " (cargo)";
  else if (parking.typeCode == kMilitaryCargo || parking.typeCode == kMilitaryCombat) name += " (military)";
  return name;
}

}  // namespace zelto::airports

// What the camera knows of the loaded aircraft: which one it is, and the physical traits its
// effects follow. Traits are in metres and kilograms, in the aircraft's frame (x right, y up,
// z forward); when the aircraft's configuration cannot be read, a light single-engine aircraft's
// traits stand in (`defaultTraits`).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zelto {

inline constexpr double kMetresPerFoot = 0.3048;
inline constexpr double kKilogramsPerPound = 0.45359237;
inline constexpr double kSquareMetresPerSquareFoot = 0.09290304;

struct AircraftIdentity {
  // The aircraft's folder relative to the simulator's Aircraft folder; keys its viewpoints.
  std::wstring name;
  std::wstring cfgPath;  // full path of the folder's aircraft.cfg
  std::array<std::uint8_t, 56> viewRecord{};  // the simulator's first view record
  bool htailKnown = false;
  double htailPosLon = 0;  // [airplane_geometry] htail_pos_lon, feet, as written

  friend bool operator==(const AircraftIdentity&, const AircraftIdentity&) = default;
};

struct TraitPoint {
  double x = 0, y = 0, z = 0;
  friend bool operator==(const TraitPoint&, const TraitPoint&) = default;
};

struct TraitWheel {
  double x = 0, y = 0, z = 0, radius = 0;
  friend bool operator==(const TraitWheel&, const TraitWheel&) = default;
};

inline constexpr std::uint32_t kMaxTraitEngines = 4;

// The defaults are a C172's: 2550 lb, 174 ft², 36.1 ft span, its engine 6 ft ahead, its nose wheel
// at (0, -4.09, 4.5) ft and its mains at (±4.5, -4.01, -1.1) ft, all wheels 0.5 ft in radius.
struct AircraftTraits {
  std::uint32_t engineType = 0;
  std::uint32_t engineCount = 1;  // 1 to 4
  std::array<TraitPoint, kMaxTraitEngines> enginePosition{
      TraitPoint{0, 0, 6 * kMetresPerFoot}, TraitPoint{0, 0, 6 * kMetresPerFoot},
      TraitPoint{0, 0, 6 * kMetresPerFoot}, TraitPoint{0, 0, 6 * kMetresPerFoot}};
  std::uint32_t cylinders = 4;
  std::uint32_t propellerBlades = 2;
  double gearReductionRatio = 1.0;
  double maxGrossWeight = 2550 * kKilogramsPerPound;        // kg
  double wingArea = 174 * kSquareMetresPerSquareFoot;       // m²
  double wingSpan = 36.1 * kMetresPerFoot;                  // m
  TraitWheel centreWheel{0, -4.09 * kMetresPerFoot, 4.5 * kMetresPerFoot, 0.5 * kMetresPerFoot};
  TraitWheel leftWheels{-4.5 * kMetresPerFoot, -4.01 * kMetresPerFoot, -1.1 * kMetresPerFoot,
                        0.5 * kMetresPerFoot};
  TraitWheel rightWheels{4.5 * kMetresPerFoot, -4.01 * kMetresPerFoot, -1.1 * kMetresPerFoot,
                         0.5 * kMetresPerFoot};

  friend bool operator==(const AircraftTraits&, const AircraftTraits&) = default;
};

inline AircraftTraits defaultTraits() { return AircraftTraits{}; }

}  // namespace zelto

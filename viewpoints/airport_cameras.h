// The cameras the static view offers at an airport, built from its scenery record: the tower,
// both ends of every runway and every parking spot, each a fixed eye with a line of sight.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "airports/airport_records.h"
#include "common/camera_types.h"
#include "common/flat_earth.h"

namespace zelto {

inline constexpr double kTowerEyeMetres = 45.72;       // 150 ft above the tower's base
inline constexpr double kRunwayEyeMetres = 5.0;        // above each runway end
inline constexpr double kParkingEyeShare = 0.25;       // of the spot's radius
inline constexpr double kParkingEyeMinimumMetres = 2.5;

struct AirportCamera {
  std::wstring name;
  CameraPose pose;  // as a static viewpoint holds it: anchored at the eye, offsets 0
  friend bool operator==(const AirportCamera&, const AirportCamera&) = default;
};

// A static pose at `eye` looking at `target`: heading 0 when the target lies straight above or
// below (or at) the eye, looking down counts positive, zoom 1x.
CameraPose lineOfSightPose(const GeoPosition& eye, const GeoPosition& target);

// The order in which parking spots are listed, by name code: lettered gates first (A to Z), then
// plain gates, docks, the compass parkings, and plain parkings last.
int parkingRank(std::uint8_t nameCode);

// Tower, then runway ends (primary end first, in record order), then parking spots by rank and
// number.
std::vector<AirportCamera> buildAirportCameras(const airports::AirportRecord& airport);

}  // namespace zelto

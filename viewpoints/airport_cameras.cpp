/*
 * Turns an airport's scenery record into named static camera poses: one for the tower, two per
 * runway and one per parking spot. Each pose comes from lineOfSightPose, which turns an eye and a
 * target into heading and pitch in the camera's angle units. The one exception is a tower eye
 * straight above the reference point, which gets a level pose. Parking spots are ordered by
 * parkingRank and then number before their cameras are built.
 */
#include "viewpoints/airport_cameras.h"

#include <algorithm>
#include <cmath>

#include "airports/camera_names.h"
#include "airports/runway_ends.h"

namespace zelto {
namespace {

constexpr double kPi = 3.14159265358979323846;
// 65536 units make a full turn: π radians is 32768, so a quarter turn is 16384.
constexpr double kAngleUnitsPerRadian = 32768.0 / kPi;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kOneTimesZoom = 64.0;

// Camera names are ASCII.
std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

CameraPose anchoredAt(const GeoPosition& eye) {
  CameraPose pose;
  pose.zoom = kOneTimesZoom;
  pose.anchorLatitudeDeg = eye.latitudeDeg;
  pose.anchorLongitudeDeg = eye.longitudeDeg;
  pose.anchorAltitudeMetres = eye.altitudeMetres;
  return pose;
}

AirportCamera towerCamera(const airports::AirportRecord& a) {
  const GeoPosition reference{a.latitude, a.longitude, a.altitude};
  // Without a tower position the eye rises straight over the reference point, which gives the
  // level pose below.
  const GeoPosition base = a.hasTower ? GeoPosition{a.towerLatitude, a.towerLongitude, a.altitude} : reference;
  const GeoPosition eye = offsetGeoPosition(base, 0, kTowerEyeMetres, 0);
  const MetreOffset v = metreOffsetOf(eye, reference);
  // Straight above the reference point the tower looks level and north, not at its own feet.
  const bool above = std::hypot(v.east, v.north) == 0;
  return {wide(airports::kTowerCameraName), above ? anchoredAt(eye) : lineOfSightPose(eye, reference)};
}

void addRunwayCameras(const airports::RunwayRecord& r, std::vector<AirportCamera>& out) {
  const airports::RunwayEnds eyes = airports::runwayEnds(r, kRunwayEyeMetres);
  // The camera named after the primary end sits at eyes.a looking at eyes.b; the secondary end's
  // camera is the reverse.
  out.push_back({wide(airports::runwayEndName(r.primaryNumber, r.primaryDesignator)), lineOfSightPose(eyes.a, eyes.b)});
  out.push_back({wide(airports::runwayEndName(r.secondaryNumber, r.secondaryDesignator)), lineOfSightPose(eyes.b, eyes.a)});
}

AirportCamera parkingCamera(const airports::AirportRecord& a, const airports::ParkingRecord& p) {
  const double radius = p.radius;
  // A 20 m radius puts the eye 5 m up; a 6 m radius would give 1.5 m, so the 2.5 m minimum
  // applies.
  const double height = std::max(radius * kParkingEyeShare, kParkingEyeMinimumMetres);
  const GeoPosition centre{p.latitude, p.longitude, a.altitude};
  // The eye stands one radius from the centre in the direction of the spot's heading and looks
  // back at the centre from that height.
  const GeoPosition eye = offsetGeoPosition(centre, radius * std::sin(p.heading * kDegToRad), height,
                                            radius * std::cos(p.heading * kDegToRad));
  return {wide(airports::parkingName(p)), lineOfSightPose(eye, centre)};
}

}  // namespace

CameraPose lineOfSightPose(const GeoPosition& eye, const GeoPosition& target) {
  const MetreOffset v = metreOffsetOf(eye, target);
  const double horizontal = std::hypot(v.east, v.north);
  CameraPose pose = anchoredAt(eye);
  // With no horizontal distance atan2 has no direction, so heading is fixed at 0; pitch is still
  // derived from the vertical part, for example 8192 units in size for a 45-degree slope.
  pose.heading = horizontal == 0 ? 0 : std::atan2(v.east, v.north) * kAngleUnitsPerRadian;
  pose.pitch = -std::atan2(v.up, horizontal) * kAngleUnitsPerRadian;
  return pose;
}

int parkingRank(std::uint8_t nameCode) {
  if (nameCode >= 12 && nameCode <= 37) return nameCode - 12;  // Gate A to Gate Z
  if (nameCode == 10) return 26;  // gate
  if (nameCode == 11) return 27;  // dock
  if (nameCode == 0) return 37;   // parking
  return nameCode + 27;           // compass parkings 2..9 rank 29..36
}

std::vector<AirportCamera> buildAirportCameras(const airports::AirportRecord& airport) {
  std::vector<AirportCamera> cameras;
  // The exact count is one tower camera, two per runway and one per spot, so the pushes below
  // never reallocate.
  cameras.reserve(1 + 2 * airport.runways.size() + airport.parkings.size());
  cameras.push_back(towerCamera(airport));
  for (const airports::RunwayRecord& r : airport.runways) addRunwayCameras(r, cameras);
  std::vector<const airports::ParkingRecord*> spots;
  for (const airports::ParkingRecord& p : airport.parkings) spots.push_back(&p);
  // Pointers are sorted, so airport.parkings is left untouched; stable_sort keeps record order
  // among spots with equal rank and number.
  std::stable_sort(spots.begin(), spots.end(), [](const airports::ParkingRecord* x, const airports::ParkingRecord* y) {
    const int rx = parkingRank(x->nameCode), ry = parkingRank(y->nameCode);
    return rx != ry ? rx < ry : x->number < y->number;
  });
  for (const airports::ParkingRecord* p : spots) cameras.push_back(parkingCamera(airport, *p));
  return cameras;
}

}  // namespace zelto

// What the airport cameras panel keeps between status ticks, apart from its drawing: the nearby
// airports, the selected one and its cameras, the runways handed to the camera engine, and going
// to a camera. The commands of the view kinds reach the cameras through AirportCameraSteps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "airports/airport_database.h"
#include "airports/airport_reading.h"
#include "airports/nearby_airports.h"
#include "camera/runway_list.h"
#include "viewpoints/airport_cameras.h"
#include "viewpoints/viewpoint_ports.h"

namespace zelto {

inline constexpr double kAirportCameraGlideMs = 1000;
// Runways with either of these flag bits are handed to the camera engine.
inline constexpr std::uint8_t kHandedRunwayFlags = 0x0C;

// The airport panel's status texts.
inline constexpr unsigned kAirportsChecking = 725, kAirportsReading = 726, kAirportsFailed = 727,
                          kNoAirportsNearby = 728, kAirportsNeedModule = 732;

// The status text for the database's state, or 0 when the nearby airports are listed instead.
unsigned airportStatusTextId(airports::AirportState state, bool nearbyEmpty, bool flying, bool moduleActive);

class AirportViewpoints final : public AirportCameraSteps {
 public:
  AirportViewpoints(ViewpointCamera& camera, camera::RunwayList& runways) : camera_(camera), runways_(runways) {}

  // Each status tick. `database` is the one read (nothing while it is being read); `nearby` its
  // airports near the aircraft, nearest first. A changed list keeps the selected airport while it
  // is listed, else selects the nearest, and hands the nearby runways over.
  void refresh(const airports::AirportDatabase* database, std::vector<airports::NearbyAirport> nearby, bool flying,
               bool moduleActive);
  // The same, finding the airports near `aircraft` (none without a position) through an index
  // built once for each database.
  void refreshAround(const airports::AirportDatabase* database, const std::optional<GeoPosition>& aircraft,
                     bool flying, bool moduleActive);
  // Selects a listed airport (a click on its row) and builds its cameras; false when not listed.
  bool selectAirport(std::size_t airportIndex);

  const airports::AirportDatabase* database() const { return database_; }
  const std::vector<airports::NearbyAirport>& nearbyAirports() const { return nearby_; }
  std::optional<std::size_t> selectedAirport() const { return selected_; }
  const std::vector<AirportCamera>& cameras() const { return cameras_; }
  bool airportsUsable() const { return usable_; }
  // The runway list's change count right after the last hand-over (0: none yet).
  std::uint32_t runwayGeneration() const { return runwayGeneration_; }

  // AirportCameraSteps
  std::size_t airportCameraCount() const override { return usable_ ? cameras_.size() : 0; }
  std::optional<std::size_t> currentAirportCamera(const camera::CameraStatus& status) const override;
  // Glides there within the static view, jumps from another kind; the request names kind 4, the
  // airport and the row, which the camera echoes once it took the camera up.
  void goToAirportCamera(std::size_t row) override;

 private:
  void select(std::optional<std::size_t> airportIndex);
  void handOverRunways();

  ViewpointCamera& camera_;
  camera::RunwayList& runways_;
  const airports::AirportDatabase* database_ = nullptr;
  std::unique_ptr<airports::NearbyAirportIndex> index_;  // over database_
  std::vector<airports::NearbyAirport> nearby_;
  std::optional<std::size_t> selected_;
  std::vector<AirportCamera> cameras_;
  bool usable_ = false;
  std::uint32_t runwayGeneration_ = 0;
};

}  // namespace zelto

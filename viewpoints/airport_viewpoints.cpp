/*
 * Tracks the airports near the aircraft, the selected airport and its cameras, and hands the
 * runways of nearby airports to the camera side. refreshAround builds a nearby index for the
 * current database and passes what it finds to refresh. refresh resets everything when the
 * database changes, and reselects and republishes runways only when the list of airports actually
 * changes. goToAirportCamera sends a chosen camera's pose as a static viewpoint, and
 * currentAirportCamera maps the camera's status back to a row.
 */
#include "viewpoints/airport_viewpoints.h"

#include <algorithm>
#include <utility>

#include "viewpoints/viewpoint_operations.h"

namespace zelto {
namespace {

// The same airports in the same order; distances change with every move and do not count.
bool sameAirports(const std::vector<airports::NearbyAirport>& a, const std::vector<airports::NearbyAirport>& b) {
  // The four-iterator std::equal also compares lengths, so a list that gained or lost an airport
  // counts as changed.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const airports::NearbyAirport& x, const airports::NearbyAirport& y) { return x.index == y.index; });
}

bool listed(const std::vector<airports::NearbyAirport>& list, std::size_t airportIndex) {
  return std::any_of(list.begin(), list.end(),
                     [&](const airports::NearbyAirport& n) { return n.index == airportIndex; });
}

}  // namespace

// Returns a text id for the status line, or 0 when there is nothing to show.
unsigned airportStatusTextId(airports::AirportState state, bool nearbyEmpty, bool flying, bool moduleActive) {
  switch (state) {
    case airports::AirportState::Checking: return kAirportsChecking;
    case airports::AirportState::Reading: return kAirportsReading;
    case airports::AirportState::Failed: return kAirportsFailed;
    case airports::AirportState::Ready:
      // Once the data is ready, a missing module while flying takes precedence over the empty-list
      // text.
      if (flying && !moduleActive) return kAirportsNeedModule;
      return nearbyEmpty ? kNoAirportsNearby : 0;
    case airports::AirportState::NotStarted: break;
  }
  // NotStarted falls through to here and, like Ready on the ground, shows only the empty-list
  // text.
  return nearbyEmpty ? kNoAirportsNearby : 0;
}

void AirportViewpoints::refreshAround(const airports::AirportDatabase* database,
                                      const std::optional<GeoPosition>& aircraft, bool flying, bool moduleActive) {
  // Compared with database_ before refresh replaces it, so an index built on the old database is
  // dropped first.
  if (database != database_) index_.reset();
  if (database && !index_) index_ = std::make_unique<airports::NearbyAirportIndex>(*database);
  std::vector<airports::NearbyAirport> nearby;
  // With no database or no aircraft position the list stays empty, which refresh treats as nothing
  // nearby.
  if (index_ && aircraft) nearby = index_->find(*aircraft);
  refresh(database, std::move(nearby), flying, moduleActive);
}

void AirportViewpoints::refresh(const airports::AirportDatabase* database, std::vector<airports::NearbyAirport> nearby,
                                bool flying, bool moduleActive) {
  if (!database) nearby.clear();
  // Indices into another database name other airports: start afresh.
  const bool newDatabase = database != database_;
  if (newDatabase) {
    database_ = database;
    selected_.reset();
    cameras_.clear();
  }
  const bool changed = newDatabase || !sameAirports(nearby, nearby_);
  nearby_ = std::move(nearby);
  // Updated even when the list is unchanged, since flying and module state can change on their
  // own.
  usable_ = !nearby_.empty() && flying && moduleActive;
  // An unchanged list keeps the selection and skips republishing, so steady flight does not
  // rebuild cameras on every refresh.
  if (!changed) return;
  // The selection survives while its airport stays listed; otherwise the first listed airport is
  // taken, or none when the list is empty.
  if (!selected_ || !listed(nearby_, *selected_))
    select(nearby_.empty() ? std::nullopt : std::optional<std::size_t>(nearby_.front().index));
  handOverRunways();
}

bool AirportViewpoints::selectAirport(std::size_t airportIndex) {
  if (!listed(nearby_, airportIndex)) return false;
  select(airportIndex);
  return true;
}

void AirportViewpoints::select(std::optional<std::size_t> airportIndex) {
  // Selecting the airport that is already selected keeps its built cameras.
  if (airportIndex == selected_) return;
  selected_ = airportIndex;
  // database_ is set whenever an index arrives here, because refresh clears the list when there is
  // no database and only listed indices are selected.
  cameras_ = selected_ ? buildAirportCameras(database_->records()[*selected_]) : std::vector<AirportCamera>{};
}

void AirportViewpoints::handOverRunways() {
  std::vector<camera::RunwayRecord> handed;
  if (database_) {
    for (const airports::NearbyAirport& n : nearby_) {
      for (const airports::RunwayRecord& r : database_->records()[n.index].runways) {
        // Only runways with at least one of kHandedRunwayFlags set are handed over.
        if ((r.flags & kHandedRunwayFlags) == 0) continue;
        handed.push_back({r.latitude, r.longitude, r.altitude, r.heading, r.length, r.width});
      }
    }
  }
  runways_.publish(std::move(handed));
  // Remembers the change count that this publish produced.
  runwayGeneration_ = runways_.changeCount();
}

std::optional<std::size_t> AirportViewpoints::currentAirportCamera(const camera::CameraStatus& status) const {
  // The status counts only when it entered an airport camera of the selected airport and that row
  // still exists in cameras_.
  if (status.enteredKind != kAirportCameraKind || !selected_ || status.enteredRef[0] != *selected_) return std::nullopt;
  if (status.enteredRef[1] >= cameras_.size()) return std::nullopt;
  return status.enteredRef[1];
}

void AirportViewpoints::goToAirportCamera(std::size_t row) {
  // Ignored unless usable_, that is, the list is not empty while flying with the module active.
  if (!usable_ || !selected_ || row >= cameras_.size()) return;
  const camera::ViewpointRef ref = {kAirportCameraKind, static_cast<std::uint32_t>(*selected_),
                                    static_cast<std::uint32_t>(row), 0};
  // Within the static view the camera glides; a change of view kind jumps.
  if (camera_.readStatus().viewKind == static_cast<std::uint32_t>(ViewKind::Static)) {
    camera_.requestViewpoint(ref, cameras_[row].pose, camera::Curve::Cubic, camera::Easing::Out,
                             kAirportCameraGlideMs, ViewKind::Static);
  } else {
    camera_.requestViewpoint(ref, cameras_[row].pose, camera::Curve::Instant, camera::Easing::In,
                             kAirportCameraGlideMs, ViewKind::Static);
  }
}

}  // namespace zelto

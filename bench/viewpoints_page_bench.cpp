// The viewpoints' share of a status tick with the viewpoints page built: the rows of the three
// kinds made again (1,000 static viewpoints measured against the aircraft), the airport panel
// followed (20 airports nearby, the selected one with 50 cameras), and the page shown again
// from its model; once with nothing changed, once with the camera's echo naming another row.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "airports/airport_database.h"
#include "ui/pages/viewpoints_page.h"
#include "ui/pages/viewpoints_page_source.h"

namespace zelto {
namespace {

// One object serves as camera, settings port and dialogs: it reports the status in its public
// field, returns default settings, ignores every request and answers each dialog with no, nothing
// or Cancel, so ticks run with no user.
class QuietCamera final : public ViewpointCamera, public CameraSettingsPort, public ViewpointDialogs {
 public:
  camera::CameraStatus status;
  camera::CameraStatus readStatus() const override { return status; }
  void requestViewpoint(const camera::ViewpointRef&, const CameraPose&, camera::Curve, camera::Easing, double,
                        ViewKind) override {}
  void requestViewKind(std::uint32_t) override {}
  CameraSettings readCameraSettings() const override { return defaultCameraSettings(); }
  void setCameraSettings(const CameraSettings&) override {}
  void show(const std::wstring&) override {}
  std::optional<std::wstring> askName(unsigned, const std::wstring&) override { return std::nullopt; }
  bool askYesNo(const std::wstring&) override { return false; }
  std::optional<ViewpointTrigger> askTrigger(const std::wstring&) override { return std::nullopt; }
  std::optional<ViewpointGlide> askGlide(const Viewpoint&) override { return std::nullopt; }
  ImportMode askImportMode(const std::wstring&) override { return ImportMode::Cancel; }
  std::optional<std::wstring> askSavePath(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::wstring> askOpenPath(const FileDialogRequest&) override { return std::nullopt; }
};

// Airports and static viewpoints are laid out around this position.
constexpr GeoPosition kAircraft{47.46, 8.55, 430};

// 20 airports in a line northward, 0.001 degrees of latitude apart from the aircraft, each with
// four runways at headings 0, 45, 90 and 135 and 41 parkings, merged into one database.
airports::AirportDatabase nearbyAirports() {
  airports::AirportDatabase database;
  for (int a = 0; a < 20; ++a) {
    airports::AirportRecord airport;
    airport.ident = "LS" + std::to_string(10 + a);
    airport.name = "Airport number " + std::to_string(a);
    airport.latitude = kAircraft.latitudeDeg + a * 0.001;
    airport.longitude = kAircraft.longitudeDeg;
    airport.altitude = 430;
    for (int r = 0; r < 4; ++r) {
      airports::RunwayRecord runway;
      runway.latitude = airport.latitude;
      runway.longitude = airport.longitude + r * 0.002;
      runway.length = 2500;
      runway.heading = 45.0 * r;
      runway.primaryNumber = static_cast<std::uint8_t>(1 + r);
      runway.secondaryNumber = static_cast<std::uint8_t>(19 + r);
      airport.runways.push_back(runway);
    }
    // Parking name codes cycle through 26 values from 12; numbers run 0 to 40.
    for (int p = 0; p < 41; ++p) {
      airports::ParkingRecord parking;
      parking.nameCode = static_cast<std::uint8_t>(12 + p % 26);
      parking.number = static_cast<std::uint16_t>(p);
      parking.radius = 20;
      parking.latitude = airport.latitude;
      parking.longitude = airport.longitude;
      airport.parkings.push_back(parking);
    }
    database.merge(airport);
  }
  return database;
}

// A store with 100 aircraft viewpoints and 1,000 static ones spread over 50 km, every piece of
// the status tick, and the page over them.
struct TickSetup {
  // Loads the aircraft, adds 50 interior, 50 exterior and 1,000 static viewpoints with ids from
  // nextId, and runs one tick so the page is built before any timed loop.
  TickSetup() {
    std::filesystem::create_directories(folder);
    AircraftIdentity aircraft;
    aircraft.name = L"bench plane";
    store.loadAircraft(aircraft);
    for (ViewKind kind : {ViewKind::Interior, ViewKind::Exterior}) {
      for (int i = 0; i < 50; ++i) {
        Viewpoint v = makeViewpoint(kind);
        v.name = L"Viewpoint number " + std::to_wstring(i);
        v.id = store.nextId();
        store.viewpoints(kind).push_back(v);
      }
    }
    // The static viewpoints form a 100 x 10 grid 0.005 degrees apart: viewpoint 250 sits 0.25
    // degrees north and 0.01 east of the aircraft.
    for (int i = 0; i < 1000; ++i) {
      Viewpoint v = makeViewpoint(ViewKind::Static);
      v.name = L"Static " + std::to_wstring(i);
      v.pose.anchorLatitudeDeg = kAircraft.latitudeDeg + (i % 100) * 0.005;
      v.pose.anchorLongitudeDeg = kAircraft.longitudeDeg + (i / 100) * 0.005;
      v.id = store.nextId();
      store.viewpoints(ViewKind::Static).push_back(v);
    }
    // The camera reports kind 1 entered, naming the fourth interior viewpoint as the entered row.
    camera.status.viewKind = camera.status.enteredKind = 1;
    camera.status.enteredRef[0] = store.viewpoints(ViewKind::Interior)[3].id;
    tick();
  }
  // The store's folder is removed with all it holds when the setup ends.
  ~TickSetup() { std::filesystem::remove_all(folder); }
  // Each tick repeats every piece: surroundings set to the aircraft, airport cameras refreshed
  // from the database with the same 20 pairs, the airport reading set Ready and the page refreshed
  // from its source.
  void tick() {
    operations.setSurroundings({true, true, kAircraft});
    airportCameras.refresh(&database, {{4, 10}, {0, 20}, {7, 30}, {1, 40}, {2, 50}, {3, 60}, {5, 70}, {6, 80},
                                      {8, 90}, {9, 100}, {10, 110}, {11, 120}, {12, 130}, {13, 140},
                                      {14, 150}, {15, 160}, {16, 170}, {17, 180}, {18, 190}, {19, 200}},
                           true, true);
    source.setAirportReading(airports::AirportState::Ready, 100);
    page.refresh();
  }

  // Members are built in declaration order, so folder and camera exist before store takes them,
  // store before operations, and so on down to page, built last over source and destroyed first.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "zelto-bench-viewpoints-page";
  QuietCamera camera;
  // The store gets a callback that accepts any path, and the same camera object in two roles.
  ViewpointStore store{folder.wstring(), [](const std::wstring&) { return true; }, camera, camera};
  ViewpointOperations operations{store, camera, camera, {}};
  airports::AirportDatabase database = nearbyAirports();
  camera::RunwayList runways;
  AirportViewpoints airportCameras{camera, runways};
  ui::ViewportsPageSource source{store, operations, airportCameras, camera};
  ui::ViewportsPage page{source};
};

// Consecutive ticks see no change in status or store.
void statusTickUnchanged(benchmark::State& state) {
  TickSetup setup;
  for (auto _ : state) setup.tick();
}
BENCHMARK(statusTickUnchanged);

void statusTickWithAnotherRow(benchmark::State& state) {
  TickSetup setup;
  int row = 0;
  for (auto _ : state) {
    // The entered row steps through the 50 interior viewpoints and wraps after 49, so each tick
    // names a row other than the last.
    row = (row + 1) % 50;
    setup.camera.status.enteredRef[0] = setup.store.viewpoints(ViewKind::Interior)[row].id;
    setup.tick();
  }
}
BENCHMARK(statusTickWithAnotherRow);

}  // namespace
}  // namespace zelto

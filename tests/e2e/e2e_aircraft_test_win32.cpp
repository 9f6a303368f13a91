// The aircraft while the program runs: the stand-in loads one aircraft and then another, from
// folders that carry the project's own aircraft.cfg files (one nested, so that its name holds a
// separator); Zelto identifies each, reads its traits and keeps a preset folder for each.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/e2e/e2e_flight_win32.h"

namespace zelto::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kOwnAircraft = fs::path(ZELTO_TESTDATA_DIR) / "aircraft_cfg";

bool installAircraft(const fs::path& simulator, const char* file, const wchar_t* folder) {
  std::error_code e;
  fs::create_directories(simulator / L"Aircraft" / folder, e);
  return fs::copy_file(kOwnAircraft / file, simulator / L"Aircraft" / folder / L"aircraft.cfg",
                       fs::copy_options::overwrite_existing, e);
}

std::ptrdiff_t lineIndex(const std::vector<std::string>& lines, const std::string& prefix, std::ptrdiff_t from = 0) {
  const auto it = std::find_if(lines.begin() + std::min<std::ptrdiff_t>(from, lines.size()), lines.end(),
                               [&](const std::string& l) { return l.starts_with(prefix); });
  return it == lines.end() ? -1 : it - lines.begin();
}

bool appearsWithin(const fs::path& file, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!fs::is_regular_file(file)) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(50);
  }
  return true;
}

TEST(EndToEnd, AnotherAircraftLoadedWhileFlyingIsIdentifiedAfterTheFlightIsGone) {
  FlightSetup setup{true, flightSettings(),
                    "0 aircraft kestrel_twin_radial\n"
                    "10 aircraft Aerobatics\\sorelle_aerobat\n"};
  Flight flight(setup);
  const fs::path simulator = flight.install().folder();
  ASSERT_TRUE(installAircraft(simulator, "zelto_kestrel_twin_radial_fs9.aircraft.cfg", L"kestrel_twin_radial"));
  ASSERT_TRUE(installAircraft(simulator, "zelto_sorelle_aerobat_p3d.aircraft.cfg", L"Aerobatics\\sorelle_aerobat"));
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;

  ASSERT_TRUE(flight.waitForLogLine("Aircraft kestrel_twin_radial (aircraft.cfg read)", 10000)) << flight.logText();
  ASSERT_TRUE(flight.waitForLogLine("Aircraft Aerobatics\\sorelle_aerobat (aircraft.cfg read)", 30000))
      << flight.logText();
  ASSERT_TRUE(flight.waitForLogLine("Viewports: aircraft Aerobatics\\sorelle_aerobat", 5000)) << flight.logText();

  const std::vector<std::string> lines = flight.logLines();
  const std::ptrdiff_t first = lineIndex(lines, "Aircraft kestrel_twin_radial");
  const std::ptrdiff_t gone = lineIndex(lines, "Flight gone (FS loads another, or another aircraft)", first);
  const std::ptrdiff_t settled = lineIndex(lines, "Flight up and settled", gone);
  const std::ptrdiff_t second = lineIndex(lines, "Aircraft Aerobatics\\sorelle_aerobat", settled);
  EXPECT_TRUE(first >= 0 && gone > first && settled > gone && second > settled) << flight.logText();
  const std::ptrdiff_t firstPresets = lineIndex(lines, "Viewports: aircraft kestrel_twin_radial");
  EXPECT_TRUE(firstPresets > first && firstPresets < second) << flight.logText();

  // A preset folder for each, each with its viewpoints.cam created at once: the log line comes as
  // the store starts loading, the file a moment later on the same thread, so give it that moment.
  const fs::path presets = flight.dataFolder() / L"camera_presets";
  EXPECT_TRUE(fs::is_regular_file(presets / L"kestrel_twin_radial" / L"viewpoints.cam"));
  EXPECT_TRUE(appearsWithin(presets / L"Aerobatics" / L"sorelle_aerobat" / L"viewpoints.cam", 5000));
  EXPECT_FALSE(fs::exists(flight.dataFolder() / L"static_viewpoints.cam")) << "not created until needed";
}

}  // namespace
}  // namespace zelto::e2e

// aircraft.cfg through the INI reader: any text gives values within their length, and traits
// that are finite and within their ranges.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "simlink/aircraft_config.h"
#include "common/ini_file.h"

namespace {

// Aborting marks the input as a failure for the fuzzer.
void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The raw bytes go through iniTextOfBytes before the INI reader sees them.
  const zelto::IniFile file(zelto::iniTextOfBytes(std::vector<unsigned char>(data, data + size)));
  // Every key is tried in every section, twelve pairs including ones that do not belong together,
  // and a found value must respect the 63 limit.
  for (const char* key : {"wing_area", "engine_type", "point.0", "Engine.0"}) {
    for (const char* section : {"airplane_geometry", "GeneralEngineData", "contact_points"}) {
      if (const auto value = file.value(section, key, 63)) check(value->size() <= 63);
    }
  }
  // These ranges must hold for any text, including when the keys are absent or hold garbage.
  const zelto::AircraftTraits t = zelto::deriveTraits(zelto::aircraftConfigOf(file));
  check(t.engineCount >= 1 && t.engineCount <= 4 && t.engineType < 6);
  check(t.cylinders > 0 && t.cylinders < 37 && t.propellerBlades > 0 && t.propellerBlades < 13);
  check(t.gearReductionRatio > 0 && t.gearReductionRatio <= 30);
  check(t.maxGrossWeight >= 100 && t.maxGrossWeight <= 1000000);
  check(std::isfinite(t.wingArea) && t.wingArea > 0 && std::isfinite(t.wingSpan) && t.wingSpan > 0);
  // A NaN or infinity in any coordinate makes the sum non-finite, so one test covers all three.
  for (const zelto::TraitPoint& p : t.enginePosition) check(std::isfinite(p.x + p.y + p.z));
  for (const zelto::TraitWheel& w : {t.centreWheel, t.leftWheels, t.rightWheels}) {
    check(std::isfinite(w.x + w.y + w.z + w.radius) && w.radius > 0);
  }
  return 0;
}

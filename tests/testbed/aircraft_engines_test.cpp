// The stand-in's engines from an aircraft.cfg: type and count as the simulator makes them out,
// and what a loaded aircraft's engines then report.
#include "testbed/core/aircraft_engines.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "common/sim_variables.h"
#include "testbed/core/flight_model.h"
#include "testbed/core/flight_variables.h"

namespace zelto::testbed {
namespace {

using Keys = std::map<std::string, std::string>;  // keys of [GeneralEngineData]

// Answers enginesFromConfig's lookups from the map, and only for the GeneralEngineData section.
// Any other section or absent key gives nullopt, just as a missing entry in the file would.
EngineFit fitOf(const Keys& keys) {
  return enginesFromConfig([&](const char* section, const char* key) -> std::optional<std::string> {
    if (std::string(section) != "GeneralEngineData") return std::nullopt;
    const auto found = keys.find(key);
    return found == keys.end() ? std::nullopt : std::optional<std::string>(found->second);
  });
}

// In these cases, engines count from Engine.0 until the first missing or non-numeric entry, capped
// at four. For example, Engine.0 and Engine.2 give 1, and six entries give 4. A type that does not
// parse as a number gives 0.
TEST(AircraftEngines, TypeAndCountFromTheEngineEntries) {
  struct Case {
    const char* what;
    Keys keys;
    int type, count;
  } cases[] = {
      {"nothing: no engines", {}, 0, 0},
      {"comments after the type", {{"engine_type", " 1 //0=Piston, 1=Jet"}, {"Engine.0", "-14.5, -1.4, 0.6"}}, 1, 1},
      {"a short entry still counts", {{"Engine.0", "1,2,3"}, {"Engine.1", "-14.5,  0.0"}}, 0, 2},
      {"a gap ends the list", {{"Engine.0", "1,2,3"}, {"Engine.2", "1,2,3"}}, 0, 1},
      {"an entry without a number ends it", {{"Engine.0", "1,2,3"}, {"Engine.1", "// none"}}, 0, 1},
      {"at most four", {{"engine_type", "5"}, {"Engine.0", "0"}, {"Engine.1", "0"}, {"Engine.2", "0"},
                        {"Engine.3", "0"}, {"Engine.4", "0"}, {"Engine.5", "0"}}, 5, 4},
      {"a type that is no number", {{"engine_type", "jet"}, {"Engine.0", "0"}}, 0, 1},
  };
  for (const Case& c : cases) {
    const EngineFit fit = fitOf(c.keys);
    EXPECT_EQ(c.type, fit.type) << c.what;
    EXPECT_EQ(c.count, fit.count) << c.what;
  }
}

TEST(AircraftEngines, AFittedAircraftRunsEveryEngineAndOnlyPropellersTurnAsProps) {
  FlightModel m(0);
  double v[kVariableCount];
  // The rpm set here does not survive the fit: each fitted engine afterwards reads kStartRpm.
  m.engines().setRpm(1, 900, 900);
  m.engines().fit(Engines::kJet, 2);
  flightVariables(m, v);
  EXPECT_EQ(Engines::kJet, v[kVarEngineType]);
  EXPECT_EQ(2, v[kVarNumberOfEngines]);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Engines::kStartRpm, v[kVarEngine1Rpm + i]) << i;
    EXPECT_EQ(0, v[kVarProp1Rpm + i]) << "a jet has no propeller";
    EXPECT_EQ(1, v[kVarEngine1Combustion + i]) << i;
  }
  // Engine slots beyond the fitted count read 0.
  EXPECT_EQ(0, v[kVarEngine1Rpm + 2]);

  m.engines().fit(Engines::kTurboprop, 4);
  flightVariables(m, v);
  // A turboprop's propellers do turn, so the fourth propeller reads kStartRpm.
  EXPECT_EQ(Engines::kStartRpm, v[kVarProp1Rpm + 3]);
  // kNone with a count of 1 still gives no rpm and no combustion.
  m.engines().fit(Engines::kNone, 1);
  flightVariables(m, v);
  EXPECT_EQ(0, v[kVarEngine1Rpm]);
  EXPECT_EQ(0, v[kVarEngine1Combustion]);
}

}  // namespace
}  // namespace zelto::testbed

// The scenario file: every command's arguments, the lines that are refused, and the order in
// which commands come due.
#include "testbed/core/scenario.h"

#include <gtest/gtest.h>

#include "common/sim_layout.h"
#include "testbed/core/flight_model.h"

namespace zelto::testbed {
namespace {

// Parses one line as a whole scenario and fails the test unless it yields exactly one command. The
// empty-command fallback keeps callers from indexing an empty vector.
ScenarioCommand parseOne(const std::string& line) {
  const ScenarioParse p = parseScenario(line);
  EXPECT_TRUE(p.ok) << line << ": " << p.error;
  EXPECT_EQ(1u, p.commands.size()) << line;
  return p.commands.empty() ? ScenarioCommand{} : p.commands[0];
}

// A line is a time in seconds, a command word and its arguments; the flight command's four numbers
// land in values in the order written.
TEST(Scenario, ParsesEachCommandsArguments) {
  ScenarioCommand c = parseOne("1.5 flight 45.5 -13.25 1000 270");
  EXPECT_EQ(CommandKind::Flight, c.kind);
  EXPECT_DOUBLE_EQ(1.5, c.timeSeconds);
  EXPECT_DOUBLE_EQ(45.5, c.values[0]);
  EXPECT_DOUBLE_EQ(-13.25, c.values[1]);
  EXPECT_DOUBLE_EQ(1000, c.values[2]);
  EXPECT_DOUBLE_EQ(270, c.values[3]);

  // view and undocked take a mode name or a number from 1 to 6, kept as written, so "view 3"
  // equals the tower mode. The menu words interior, static and exterior map to the cockpit, tower
  // and spot modes.
  struct ModeCase {
    const char* line;
    CommandKind kind;
    unsigned mode;
  } modes[] = {
      {"0 view cockpit", CommandKind::View, sim::kModeCockpit},
      {"0 view tower", CommandKind::View, sim::kModeTower},
      {"0 view spot", CommandKind::View, sim::kModeSpot},
      {"0 menu interior", CommandKind::Menu, sim::kModeCockpit},
      {"0 menu static", CommandKind::Menu, sim::kModeTower},
      {"0 menu exterior", CommandKind::Menu, sim::kModeSpot},
      {"0 view 1", CommandKind::View, 1},
      {"0 view 5", CommandKind::View, 5},
      {"0 view 6", CommandKind::View, 6},
      {"0 view 3", CommandKind::View, sim::kModeTower},
      {"0 undocked spot", CommandKind::Undocked, sim::kModeSpot},
      {"0 undocked 5", CommandKind::Undocked, 5},
  };
  for (const ModeCase& m : modes) {
    c = parseOne(m.line);
    EXPECT_EQ(m.kind, c.kind) << m.line;
    EXPECT_EQ(m.mode, c.mode) << m.line;
  }

  // "ext" sets extended and "down" sets on. The refused lines below show that 0 and 255 are out of
  // range and that only the word "ext" is accepted.
  c = parseOne("2 key down 37 ext");
  EXPECT_EQ(CommandKind::Key, c.kind);
  EXPECT_TRUE(c.on);
  EXPECT_TRUE(c.extended);
  EXPECT_EQ(37, c.values[0]);
  c = parseOne("2 key up 65");
  EXPECT_FALSE(c.on);
  EXPECT_FALSE(c.extended);

  c = parseOne("3 mouse down x2");
  EXPECT_EQ(CommandKind::MouseButton, c.kind);
  EXPECT_EQ(MouseButton::X2, c.button);
  EXPECT_TRUE(c.on);
  c = parseOne("3 mouse move -12 40");
  EXPECT_EQ(CommandKind::MouseMove, c.kind);
  EXPECT_EQ(-12, c.values[0]);
  EXPECT_EQ(40, c.values[1]);

  // Eye offsets span the signed 16-bit range, -32768 to 32767; 32768 is refused below.
  c = parseOne("4 eye -32768 0 32767");
  EXPECT_EQ(CommandKind::Eye, c.kind);
  EXPECT_EQ(-32768, c.values[0]);
  EXPECT_EQ(32767, c.values[2]);

  c = parseOne("5 focus other");
  EXPECT_EQ(FocusTarget::Other, c.focus);
  c = parseOne("5 cursor hidden");
  EXPECT_EQ(CommandKind::Cursor, c.kind);
  EXPECT_FALSE(c.on);
  EXPECT_TRUE(parseOne("5 cursor arrow").on);
  c = parseOne("5 ground off");
  EXPECT_EQ(CommandKind::Ground, c.kind);
  EXPECT_FALSE(c.on);
  c = parseOne("5 slew on");
  EXPECT_TRUE(c.on);
  EXPECT_EQ(CommandKind::Quit, parseOne("9 quit").kind);

  // The words after a menu mode set values[0] and values[1]: "keys" gives values[0] 2, "sent"
  // gives 1 and none gives 0, while "window" gives values[1] 1.
  c = parseOne("6 menu static keys window");
  EXPECT_EQ(sim::kModeTower, c.mode);
  EXPECT_EQ(2, c.values[0]);
  EXPECT_EQ(1, c.values[1]);
  c = parseOne("6 menu exterior sent");
  EXPECT_EQ(1, c.values[0]);
  EXPECT_EQ(0, c.values[1]);
  EXPECT_EQ(0, parseOne("6 menu interior").values[0]);
  // undocked with a mode sets on and "off" clears it; current sets on for the undocked window and
  // clears it for the main one.
  EXPECT_TRUE(parseOne("6 undocked tower").on);
  EXPECT_FALSE(parseOne("6 undocked off").on);
  EXPECT_TRUE(parseOne("6 current undocked").on);
  EXPECT_FALSE(parseOne("6 current main").on);
  EXPECT_EQ(CommandKind::Unload, parseOne("6 unload").kind);
  // Commands with one number leave values[1] at 0.
  struct ValueCase {
    const char* line;
    CommandKind kind;
    double value0, value1;
  } const values[] = {
      {"7 fps 144", CommandKind::Fps, 144, 0},
      {"7 stall 1.5", CommandKind::Stall, 1.5, 0},
      {"7 reload 2", CommandKind::Reload, 2, 0},
      {"7 zoomfactor 1.25", CommandKind::ZoomFactor, 1.25, 0},
      {"7 zoomvalues -300 200", CommandKind::ZoomValues, -300, 200},
  };
  for (const ValueCase& v : values) {
    c = parseOne(v.line);
    EXPECT_EQ(v.kind, c.kind) << v.line;
    EXPECT_DOUBLE_EQ(v.value0, c.values[0]) << v.line;
    EXPECT_DOUBLE_EQ(v.value1, c.values[1]) << v.line;
  }
}

// What the flight, the air and the engines take, with the defaults of the optional words.
TEST(Scenario, ParsesTheFlightsRampsAirAndEngines) {
  // mode carries the stall-warning setting, auto 0, on 1, off 2, and its angle defaults to
  // kDefaultStallWarningAlphaDeg. A missing ramp time defaults to 0 and a missing gust seed to 1.
  // "all" is stored as engine 0, and "rpm all" with one number sets both engine and propeller rpm
  // to it.
  struct Case {
    const char* line;
    CommandKind kind;
    double values[3];
    unsigned mode;
    bool on;
  } const cases[] = {
      {"0 speed 60 12.5", CommandKind::Speed, {60, 12.5, 0}, 0, false},
      {"0 speed 60", CommandKind::Speed, {60, 0, 0}, 0, false},
      {"0 climb -1500 0.8", CommandKind::Climb, {-1500, 0.8, 0}, 0, false},
      {"0 wind 270 15", CommandKind::Wind, {270, 15, 0}, 0, false},
      {"0 gusts 8", CommandKind::Gusts, {8, 1, 0}, 0, false},
      {"0 gusts 8 4294967295", CommandKind::Gusts, {8, 4294967295.0, 0}, 0, false},
      {"0 engines 5 2", CommandKind::Engines, {5, 2, 0}, 0, false},
      {"0 rpm all 2300", CommandKind::Rpm, {0, 2300, 2300}, 0, false},
      {"0 rpm 3 30000 1700", CommandKind::Rpm, {3, 30000, 1700}, 0, false},
      {"0 combustion 2 off", CommandKind::Combustion, {2, 0, 0}, 0, false},
      {"0 combustion all on", CommandKind::Combustion, {0, 0, 0}, 0, true},
      {"0 alpha 16.5", CommandKind::Alpha, {16.5, 0, 0}, 0, false},
      {"0 alpha 16.5 3", CommandKind::Alpha, {16.5, 3, 0}, 0, false},
      {"0 stallwarn auto", CommandKind::StallWarning, {kDefaultStallWarningAlphaDeg, 0, 0}, 0, false},
      {"0 stallwarn auto 12", CommandKind::StallWarning, {12, 0, 0}, 0, false},
      {"0 stallwarn on", CommandKind::StallWarning, {kDefaultStallWarningAlphaDeg, 0, 0}, 1, false},
      {"0 stallwarn off", CommandKind::StallWarning, {kDefaultStallWarningAlphaDeg, 0, 0}, 2, false},
      {"0 touchdown 2.5 1.5", CommandKind::Touchdown, {2.5, 1.5, 0}, 0, false},
  };
  for (const Case& k : cases) {
    const ScenarioCommand c = parseOne(k.line);
    EXPECT_EQ(k.kind, c.kind) << k.line;
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(k.values[i], c.values[i]) << k.line << " value " << i;
    EXPECT_EQ(k.mode, c.mode) << k.line;
    EXPECT_EQ(k.on, c.on) << k.line;
  }
}

// A name takes the rest of the line, with surrounding spaces and a trailing # comment removed, so
// inner spaces and single backslashes survive.
TEST(Scenario, TakesTheRestOfTheLineForNames) {
  ScenarioCommand c = parseOne("0 unknown SURFACE CONDITION   # not served");
  EXPECT_EQ(CommandKind::Unknown, c.kind);
  EXPECT_EQ("SURFACE CONDITION", c.text);
  c = parseOne("0 aircraft Beech Baron\\b58 ");
  EXPECT_EQ(CommandKind::Aircraft, c.kind);
  EXPECT_EQ("Beech Baron\\b58", c.text);
}

TEST(Scenario, SkipsCommentsBlankLinesAndCarriageReturns) {
  const ScenarioParse p = parseScenario("# a flight\r\n\r\n  0 speed 120 # knots\r\n\t\n1 quit");
  ASSERT_TRUE(p.ok) << p.error;
  ASSERT_EQ(2u, p.commands.size());
  EXPECT_EQ(3, p.commands[0].line);
  EXPECT_DOUBLE_EQ(120, p.commands[0].values[0]);
  EXPECT_EQ(5, p.commands[1].line);
}

TEST(Scenario, RefusesBadLinesWholeAndNamesTheLine) {
  const char* bad[] = {
      "speed 100",                 // no time
      "-1 speed 100",              // negative time
      "nan speed 100",
      "1 fly 100",                 // unknown command
      "1 speed",                   // missing number
      "1 speed 1e400",
      "1 speed 100 kt",            // extra word
      "1 flight 91 0 0 0",         // latitude out of range
      "1 flight 45 13 100",        // missing heading
      "1 view outside",
      "1 menu spot",
      "1 key down 0",
      "1 key down 255",
      "1 key down 65 extended",
      "1 key press 65",
      "1 mouse down left",
      "1 mouse move 1.5 0",
      "1 wheel 120.5",
      "1 eye 0 0 32768",
      "1 zoom 0",
      "1 record 32",
      "1 surface 256",
      "1 ground maybe",
      "1 focus desktop",
      "1 cursor none",
      "1 aircraft",
      "1 aircraft ..\\..\\Windows",
      "1 aircraft C:\\Aircraft",
      "1 aircraft \\rooted",
      "1 aircraft a\\\\b",
      "1 unknown",
      "1 quit now",
      "1 view 0",
      "1 view 7",
      "1 undocked",
      "1 undocked maybe",
      "1 current other",
      "1 fps 0",
      "1 fps 1001",
      "1 stall 61",
      "1 reload -1",
      "1 zoomfactor 0",
      "1 zoomvalues 1.5 2",
      "1 unload now",
      "1 speed 100 -1",            // a ramp back in time
      "1 climb 500 601",
      "1 wind 361 10",
      "1 wind 90",
      "1 gusts 10 1.5",            // a seed is a whole number
      "1 gusts 10 -1",
      "1 engines 6 1",
      "1 engines 0 5",
      "1 rpm 5 2000",
      "1 rpm 0 2000",
      "1 rpm all",
      "1 rpm all -1",
      "1 combustion all maybe",
      "1 alpha 61",
      "1 stallwarn loud",
      "1 stallwarn auto 61",
      "1 touchdown 0 1",           // no sink, no touchdown
      "1 touchdown 2",
      "1 menu interior clicked",
  };
  for (const char* line : bad) {
    const ScenarioParse p = parseScenario(std::string("0 speed 1\n") + line + "\n2 quit\n");
    EXPECT_FALSE(p.ok) << line;
    EXPECT_EQ(2, p.errorLine) << line;
    EXPECT_FALSE(p.error.empty()) << line;
    EXPECT_TRUE(p.commands.empty()) << line;
  }
}

// Times 2, 1, 0 and 1 come due as 0, 1, 1, 2, with the two at 1 in file order. Each nextDue call
// hands out at most one command whose time is not after the given one, and null otherwise. After
// quit is handed out, finished is true and every later call returns null.
TEST(Scenario, OrdersByTimeKeepingTheFileOrderOfEqualTimes) {
  const ScenarioParse p = parseScenario("2 quit\n1 speed 1\n0 speed 2\n1 speed 3\n");
  ASSERT_TRUE(p.ok);
  ScenarioClock clock(p.commands);
  EXPECT_DOUBLE_EQ(2, clock.nextDue(0)->values[0]);
  EXPECT_EQ(nullptr, clock.nextDue(0.99));
  EXPECT_DOUBLE_EQ(1, clock.nextDue(1.0)->values[0]);
  EXPECT_DOUBLE_EQ(3, clock.nextDue(1.0)->values[0]);
  EXPECT_EQ(nullptr, clock.nextDue(1.5));
  EXPECT_FALSE(clock.finished());
  EXPECT_EQ(CommandKind::Quit, clock.nextDue(5)->kind);
  EXPECT_TRUE(clock.finished());
  EXPECT_EQ(nullptr, clock.nextDue(100));
}

// An empty input parses as ok with no commands, unlike a file holding a refused line.
TEST(Scenario, EmptyFileIsAnEmptyScenario) {
  const ScenarioParse p = parseScenario("");
  EXPECT_TRUE(p.ok);
  EXPECT_TRUE(p.commands.empty());
}

}  // namespace
}  // namespace zelto::testbed

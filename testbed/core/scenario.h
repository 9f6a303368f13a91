// The stand-in's scenario file: one command per line, prefixed by its time in seconds of
// simulated time; "#" starts a comment; blank lines are ignored. The whole file is parsed before
// anything runs, and any bad line rejects it.
//
//   TIME view cockpit|tower|spot|1-6        TIME flight LAT LON ALT_M HDG_DEG
//   TIME speed KT    TIME climb FPM          TIME turn DEG_PER_S (positive to the right)
//   TIME pitch DEG (nose up)                 TIME bank DEG (right wing down)
//   TIME ground on|off   TIME slew on|off    TIME surface N
//   TIME aircraft FOLDER (relative to Aircraft\, rest of the line)
//   TIME key down|up VK [ext]                TIME mouse down|up middle|x1|x2
//   TIME mouse move DX DY                    TIME wheel DELTA
//   TIME eye X Y Z (raw 1/256 m)             TIME zoom RAW (64 = 1x)
//   TIME record N (view record 0-31)         TIME focus sim|other
//   TIME menu interior|exterior|static [posted|sent|keys] [window]
//   TIME unknown VARIABLE NAME (rest of the line)
//   TIME cursor arrow|hidden
//   TIME undocked MODE|off (MODE as for view)  TIME current main|undocked
//   TIME fps N       TIME stall SECONDS      TIME reload SECONDS     TIME unload
//   TIME zoomfactor F                        TIME zoomvalues V0 V8
//   TIME wind FROM_DEG KT                    TIME gusts KT [SEED]
//   TIME engines TYPE COUNT                  TIME rpm ENGINE|all RPM [PROP_RPM]
//   TIME combustion ENGINE|all on|off        TIME alpha DEG [SECONDS]
//   TIME stallwarn auto|on|off [ALPHA_DEG]   TIME touchdown SINK_M_PER_S SECONDS
//   (speed, climb and alpha take an optional SECONDS to reach the new value evenly)
//   TIME quit
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelto::testbed {

enum class CommandKind {
  View, Flight, Speed, Climb, Turn, Pitch, Bank, Ground, Slew, Surface, Aircraft,
  Key, MouseButton, MouseMove, Wheel, Eye, Zoom, Record, Focus, Menu, Unknown, Cursor, Quit,
  Undocked, Current, Fps, Stall, Reload, Unload, ZoomFactor, ZoomValues,
  Wind, Gusts, Engines, Rpm, Combustion, Alpha, StallWarning, Touchdown,
};

enum class MouseButton { Middle, X1, X2 };
enum class FocusTarget { Simulator, Other };

// What each kind carries:
//   View, Menu: `mode` = the simulator's view mode (2 cockpit, 3 tower, 4 spot; View also 1, 5,
//   6). Menu: values[0] = how the pick comes (0 posted, 1 sent, 2 through the keyboard),
//   values[1] = the menu (0 Views, 1 Window). Undocked: `on` = open, `mode`. Current: `on` = the undocked view. Fps, Stall, Reload,
//   ZoomFactor: values[0]. ZoomValues: values[0..1].
//   Flight: values = latitude, longitude, altitude, heading. Speed ... Bank, Surface, Wheel,
//   Zoom, Record: values[0]. Eye: values[0..2]. MouseMove: values[0..1]. Key: values[0] = VK.
//   Ground, Slew: `on`. Cursor: `on` = the arrow shows. Key, MouseButton: `on` = down; Key: `extended`. MouseButton: `button`.
//   Focus: `focus`. Aircraft, Unknown: `text`.
//   Speed, Climb, Alpha: values[1] = seconds to reach values[0] (0: at once). Wind: from, knots.
//   Gusts: knots, seed. Engines: type, count. Rpm: engine (0 all), engine rpm, propeller rpm.
//   Combustion: values[0] = engine (0 all), `on`. StallWarning: `mode` 0 auto,
//   1 on, 2 off; values[0] = the auto warning's angle of attack. Touchdown: sink m/s, seconds.
struct ScenarioCommand {
  double timeSeconds = 0;
  int line = 0;  // 1-based, for messages
  CommandKind kind = CommandKind::Quit;
  double values[4] = {0, 0, 0, 0};
  bool on = false;
  bool extended = false;
  unsigned mode = 0;
  MouseButton button = MouseButton::Middle;
  FocusTarget focus = FocusTarget::Simulator;
  std::string text;
};

struct ScenarioParse {
  bool ok = false;
  std::vector<ScenarioCommand> commands;  // by time; equal times keep the file's order
  int errorLine = 0;
  std::string error;
};

ScenarioParse parseScenario(std::string_view text);

// Commands due at `nowSeconds`, taken in order from a parsed scenario.
class ScenarioClock {
 public:
  explicit ScenarioClock(std::vector<ScenarioCommand> commands) : commands_(std::move(commands)) {}
  // The next command with time <= nowSeconds, or nullptr.
  const ScenarioCommand* nextDue(double nowSeconds);
  bool finished() const { return next_ >= commands_.size(); }
  // True when a command at 0 s loads an aircraft or unloads it: the simulator then starts
  // without its default aircraft.
  bool choosesAircraftAtStart() const;

 private:
  std::vector<ScenarioCommand> commands_;
  std::size_t next_ = 0;
};

}  // namespace zelto::testbed

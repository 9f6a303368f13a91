/*
 * Parses scenario text into commands and hands them out as their time comes. Each line is cut at
 * '#', trimmed and read by Words: a time in seconds, then a command name that commandKind maps to
 * a CommandKind, then arguments that Parser::arguments reads into the command with range checks.
 * The first bad line stops the parse, clears the commands and reports the error with its line
 * number. Good commands are stably sorted by time, and ScenarioClock::nextDue returns them one per
 * call once due.
 */
#include "testbed/core/scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "common/sim_layout.h"
#include "testbed/core/flight_model.h"

namespace zelto::testbed {
namespace {

// The upper bound for a line's time.
constexpr double kMaxTimeSeconds = 1e6;
// The longest aircraft folder or variable name accepted.
constexpr std::size_t kMaxTextChars = 200;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Walks one line's words; `rest` is what follows the last word taken.
class Words {
 public:
  explicit Words(std::string_view line) : rest_(line) {}
  // Leading spaces are skipped. At the end of the line the word is empty, which every reader below
  // treats as missing.
  std::string_view next() {
    rest_ = trim(rest_);
    std::size_t n = 0;
    while (n < rest_.size() && !isSpace(rest_[n])) ++n;
    std::string_view word = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return word;
  }
  // The rest is trimmed but keeps inner spaces, so names read by Parser::text may contain spaces.
  std::string_view rest() const { return trim(rest_); }
  bool done() const { return rest().empty(); }

 private:
  std::string_view rest_;
};

// On failure `out` is left unwritten.
bool parseNumber(std::string_view word, double lo, double hi, double* out) {
  if (word.empty()) return false;
  // std::from_chars accepts no leading '+', so one is dropped here, and "+5" reads as 5.
  if (word.front() == '+') word.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // The whole word must be consumed, so "12abc" is refused. The finiteness test refuses the "inf"
  // and "nan" that from_chars accepts.
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v)) return false;
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool parseInteger(std::string_view word, double lo, double hi, double* out) {
  double v = 0;
  // "3.0" is accepted as 3, while "3.5" is refused.
  if (!parseNumber(word, lo, hi, &v) || v != std::floor(v)) return false;
  *out = v;
  return true;
}

// One of `names`; the index of the match, or -1.
template <std::size_t N>
int pick(std::string_view word, const std::string_view (&names)[N]) {
  // The first match wins, and its position gives the meaning, so each name array must stay in step
  // with what its index selects.
  for (std::size_t i = 0; i < N; ++i) {
    if (word == names[i]) return static_cast<int>(i);
  }
  return -1;
}

bool parseSwitch(std::string_view word, bool* on) {
  static constexpr std::string_view kNames[] = {"off", "on"};
  const int i = pick(word, kNames);
  if (i < 0) return false;
  *on = i == 1;
  return true;
}

bool parseUpDown(std::string_view word, bool* down) {
  static constexpr std::string_view kNames[] = {"up", "down"};
  const int i = pick(word, kNames);
  if (i < 0) return false;
  *down = i == 1;
  return true;
}

// A folder below Aircraft\: relative, no "..", no characters a Windows file name refuses.
bool isAircraftFolder(std::string_view s) {
  if (s.empty() || s.size() > kMaxTextChars) return false;
  // A leading separator would make the path absolute, so it is refused.
  if (s.front() == '\\' || s.front() == '/') return false;
  for (char c : s) {
    // Control characters and the listed characters are refused. Refusing ':' also rules out a
    // drive letter.
    if (static_cast<unsigned char>(c) < 32 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos) {
      return false;
    }
  }
  std::size_t start = 0;
  // The loop runs once past the last separator, so the final part is checked too. A trailing or
  // doubled separator leaves an empty part and is refused. Example: "Beech\Baron" passes, "a/../b"
  // fails.
  while (start <= s.size()) {
    std::size_t end = s.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = s.size();
    const std::string_view part = s.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

bool isVariableName(std::string_view s) {
  if (s.empty() || s.size() > kMaxTextChars) return false;
  // Only control characters are refused; spaces and any other bytes are allowed.
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 32; });
}

// Shares the line's Words, the command being filled and the error text with parseLine. Each reader
// sets the error through fail before returning false.
struct Parser {
  Words& w;
  ScenarioCommand& c;
  std::string& error;

  bool fail(const char* message) {
    error = message;
    return false;
  }
  // Value i is read into values[i] within ranges[i]; a missing word is empty and fails.
  bool numbers(int count, const double (*ranges)[2], bool integers) {
    for (int i = 0; i < count; ++i) {
      const std::string_view word = w.next();
      const bool ok = integers ? parseInteger(word, ranges[i][0], ranges[i][1], &c.values[i])
                               : parseNumber(word, ranges[i][0], ranges[i][1], &c.values[i]);
      if (!ok) return fail("a number is missing or out of range");
    }
    return true;
  }
  bool number(double lo, double hi, bool integer = false) {
    const double range[1][2] = {{lo, hi}};
    return numbers(1, range, integer);
  }
  // values[index] from the next word, or `fallback` when the line ends here.
  bool optionalNumber(int index, double lo, double hi, double fallback, bool integer = false) {
    // With no words left the fallback is stored. Example: "speed 120" stores 0 seconds, so the
    // change is at once.
    if (w.done()) {
      c.values[index] = fallback;
      return true;
    }
    const std::string_view word = w.next();
    const bool ok = integer ? parseInteger(word, lo, hi, &c.values[index])
                            : parseNumber(word, lo, hi, &c.values[index]);
    // A word that is present but bad fails instead of falling back.
    return ok || fail("a number is out of range");
  }
  // A rate that may be reached gradually: the value, then the seconds to reach it.
  bool ramped(double lo, double hi) { return number(lo, hi) && optionalNumber(1, 0, 600, 0); }
  // An engine 1-4, or all of them (0).
  bool engine() {
    const std::string_view word = w.next();
    // "all" writes nothing, so values[0] keeps the value it started with.
    if (word == "all") return true;
    return parseInteger(word, 1, 4, &c.values[0]) || fail("expected an engine 1-4 or all");
  }
  bool rpm() {
    if (!engine()) return false;
    const std::string_view word = w.next();
    if (!parseNumber(word, 0, 100000, &c.values[1])) return fail("expected revolutions per minute");
    // The propeller RPM defaults to the engine RPM just read.
    return optionalNumber(2, 0, 100000, c.values[1]);  // the propeller turns with the engine
  }
  bool combustion() { return engine() && (parseSwitch(w.next(), &c.on) || fail("expected on or off")); }
  bool stallWarning() {
    static constexpr std::string_view kNames[] = {"auto", "on", "off"};
    const int i = pick(w.next(), kNames);
    if (i < 0) return fail("expected auto, on or off");
    // The index matches StallWarningMode's order: auto, on, off.
    c.mode = static_cast<unsigned>(i);
    // The threshold may be left out and then takes the default.
    return optionalNumber(0, 0, 60, kDefaultStallWarningAlphaDeg);
  }

  // A view mode by name or by the simulator's number (1 2D cockpit ... 6 map).
  bool viewMode(std::string_view word) {
    static constexpr std::string_view kNames[] = {"cockpit", "tower", "spot", "1", "2",
                                                  "3",       "4",     "5",    "6"};
    static constexpr unsigned kModes[] = {sim::kModeCockpit, sim::kModeTower, sim::kModeSpot, 1, 2,
                                          3,                 4,               5,              6};
    // The names and the mode values are parallel arrays; "4" gives mode 4.
    const int i = pick(word, kNames);
    if (i < 0) return fail("expected cockpit, tower, spot or a view mode 1-6");
    c.mode = kModes[i];
    return true;
  }
  bool view() { return viewMode(w.next()); }
  bool undocked() {
    const std::string_view word = w.next();
    // Any word other than "off" must be a view mode; "off" needs no mode.
    c.on = word != "off";
    return !c.on || viewMode(word);
  }
  bool current() {
    static constexpr std::string_view kNames[] = {"main", "undocked"};
    const int i = pick(w.next(), kNames);
    if (i < 0) return fail("expected main or undocked");
    c.on = i == 1;
    return true;
  }
  // menu ENTRY [posted|sent|keys] [window]
  bool menu() {
    static constexpr std::string_view kNames[] = {"interior", "static", "exterior"};
    static constexpr unsigned kModes[] = {sim::kModeCockpit, sim::kModeTower, sim::kModeSpot};
    const int i = pick(w.next(), kNames);
    if (i < 0) return fail("expected interior, exterior or static");
    c.mode = kModes[i];
    static constexpr std::string_view kDeliveries[] = {"posted", "sent", "keys"};
    // Deliveries and "window" may come in any order and may repeat; the last delivery given wins,
    // stored as its index in values[0].
    while (!w.done()) {
      const std::string_view word = w.next();
      const int delivery = pick(word, kDeliveries);
      if (delivery >= 0) {
        c.values[0] = delivery;
      } else if (word == "window") {
        c.values[1] = 1;
      } else {
        return fail("expected posted, sent, keys or window");
      }
    }
    return true;
  }
  bool flight() {
    static constexpr double kRanges[4][2] = {{-90, 90}, {-180, 180}, {-1000, 100000}, {-3600, 3600}};
    return numbers(4, kRanges, false);
  }
  bool key() {
    if (!parseUpDown(w.next(), &c.on)) return fail("expected down or up");
    // A key code from 1 to 254, then optionally the word "ext" and nothing else.
    if (!number(1, 254, true)) return false;
    if (w.done()) return true;
    if (w.next() != "ext") return fail("expected ext");
    c.extended = true;
    return true;
  }
  bool mouse() {
    const std::string_view action = w.next();
    if (action == "move") {
      static constexpr double kRanges[2][2] = {{-10000, 10000}, {-10000, 10000}};
      // The command name "mouse" always gives MouseButton, and "move" changes the kind here.
      c.kind = CommandKind::MouseMove;
      return numbers(2, kRanges, true);
    }
    if (!parseUpDown(action, &c.on)) return fail("expected down, up or move");
    static constexpr std::string_view kNames[] = {"middle", "x1", "x2"};
    const int i = pick(w.next(), kNames);
    if (i < 0) return fail("expected middle, x1 or x2");
    c.kind = CommandKind::MouseButton;
    // The index is cast directly, so the names must stay in the order of MouseButton's values. The
    // same holds for FocusTarget in focus.
    c.button = static_cast<MouseButton>(i);
    return true;
  }
  bool focus() {
    static constexpr std::string_view kNames[] = {"sim", "other"};
    const int i = pick(w.next(), kNames);
    if (i < 0) return fail("expected sim or other");
    c.focus = static_cast<FocusTarget>(i);
    return true;
  }
  bool cursor() {
    static constexpr std::string_view kNames[] = {"hidden", "arrow"};
    const int i = pick(w.next(), kNames);
    if (i < 0) return fail("expected arrow or hidden");
    c.on = i == 1;
    return true;
  }
  bool text(bool (*valid)(std::string_view)) {
    // Everything after the command name, inner spaces included, forms the name.
    const std::string_view t = w.rest();
    if (!valid(t)) return fail("the name is missing or not allowed");
    c.text.assign(t);
    return true;
  }

  bool arguments() {
    // A kind not listed here falls through to the "unknown command" failure.
    switch (c.kind) {
      case CommandKind::View: return view();
      case CommandKind::Menu: return menu();
      case CommandKind::Flight: return flight();
      case CommandKind::Speed: return ramped(-1000, 5000);
      case CommandKind::Climb: return ramped(-60000, 60000);
      case CommandKind::Turn: return number(-360, 360);
      case CommandKind::Pitch: return number(-90, 90);
      case CommandKind::Bank: return number(-180, 180);
      case CommandKind::Ground:
      // Ground and Slew both take a single on or off.
      case CommandKind::Slew: return parseSwitch(w.next(), &c.on) || fail("expected on or off");
      case CommandKind::Surface: return number(0, 255, true);
      case CommandKind::Aircraft: return text(isAircraftFolder);
      case CommandKind::Unknown: return text(isVariableName);
      case CommandKind::Key: return key();
      // Both mouse kinds share one reader, which sets the final kind.
      case CommandKind::MouseButton:
      case CommandKind::MouseMove: return mouse();
      case CommandKind::Wheel: return number(-12000, 12000, true);
      case CommandKind::Eye: {
        static constexpr double kRanges[3][2] = {{-32768, 32767}, {-32768, 32767}, {-32768, 32767}};
        return numbers(3, kRanges, true);
      }
      case CommandKind::Zoom: return number(1, 65535, true);
      // An index into the view records, from 0 to one less than their count.
      case CommandKind::Record: return number(0, sim::kViewRecordCount - 1, true);
      case CommandKind::Focus: return focus();
      case CommandKind::Cursor: return cursor();
      case CommandKind::Undocked: return undocked();
      case CommandKind::Current: return current();
      case CommandKind::Fps: return number(1, 1000);
      case CommandKind::Stall:
      // Stall and Reload take the same single number.
      case CommandKind::Reload: return number(0, 60);
      case CommandKind::ZoomFactor: return number(0.01, 100);
      case CommandKind::ZoomValues: {
        static constexpr double kRanges[2][2] = {{-65536, 65536}, {-65536, 65536}};
        return numbers(2, kRanges, true);
      }
      case CommandKind::Wind: {
        static constexpr double kRanges[2][2] = {{0, 360}, {0, 200}};
        return numbers(2, kRanges, false);
      }
      // The second value is an optional integer and defaults to 1.
      case CommandKind::Gusts: return number(0, 100) && optionalNumber(1, 0, 4294967295.0, 1, true);
      case CommandKind::Engines: {
        static constexpr double kRanges[2][2] = {{0, 5}, {0, 4}};
        return numbers(2, kRanges, true);
      }
      case CommandKind::Rpm: return rpm();
      case CommandKind::Combustion: return combustion();
      case CommandKind::Alpha: return ramped(-30, 60);
      case CommandKind::StallWarning: return stallWarning();
      case CommandKind::Touchdown: {
        static constexpr double kRanges[2][2] = {{0.01, 20}, {0, 600}};
        return numbers(2, kRanges, false);
      }
      case CommandKind::Unload:
      case CommandKind::Quit: return true;
    }
    return fail("unknown command");
  }
};

bool commandKind(std::string_view word, CommandKind* kind) {
  // Parallel to kKinds: each name's position selects its kind, so both arrays must grow together.
  static constexpr std::string_view kNames[] = {
      "view", "flight", "speed", "climb", "turn", "pitch", "bank", "ground", "slew", "surface",
      "aircraft", "key", "mouse", "wheel", "eye", "zoom", "record", "focus", "menu", "unknown",
      "cursor", "quit", "undocked", "current", "fps", "stall", "reload", "unload", "zoomfactor",
      "zoomvalues",
      "wind", "gusts", "engines", "rpm", "combustion", "alpha", "stallwarn", "touchdown"};
  static constexpr CommandKind kKinds[] = {
      CommandKind::View, CommandKind::Flight, CommandKind::Speed, CommandKind::Climb,
      CommandKind::Turn, CommandKind::Pitch, CommandKind::Bank, CommandKind::Ground,
      CommandKind::Slew, CommandKind::Surface, CommandKind::Aircraft, CommandKind::Key,
      CommandKind::MouseButton, CommandKind::Wheel, CommandKind::Eye, CommandKind::Zoom,
      CommandKind::Record, CommandKind::Focus, CommandKind::Menu, CommandKind::Unknown,
      CommandKind::Cursor, CommandKind::Quit, CommandKind::Undocked, CommandKind::Current,
      CommandKind::Fps, CommandKind::Stall, CommandKind::Reload, CommandKind::Unload,
      CommandKind::ZoomFactor, CommandKind::ZoomValues,
      CommandKind::Wind, CommandKind::Gusts, CommandKind::Engines, CommandKind::Rpm,
      CommandKind::Combustion, CommandKind::Alpha, CommandKind::StallWarning, CommandKind::Touchdown};
  const int i = pick(word, kNames);
  if (i < 0) return false;
  *kind = kKinds[i];
  return true;
}

// Parses one non-empty line (comment already cut).
bool parseLine(std::string_view line, ScenarioCommand* c, std::string* error) {
  Words w(line);
  // Every line starts with a time from 0 to kMaxTimeSeconds; "+" and decimals are allowed.
  if (!parseNumber(w.next(), 0, kMaxTimeSeconds, &c->timeSeconds)) {
    *error = "the line does not start with a time in seconds";
    return false;
  }
  if (!commandKind(w.next(), &c->kind)) {
    *error = "unknown command";
    return false;
  }
  Parser p{w, *c, *error};
  if (!p.arguments()) return false;
  // Only Aircraft and Unknown consume the rest of the line; any other command with leftover words
  // is refused.
  const bool takesRest = c->kind == CommandKind::Aircraft || c->kind == CommandKind::Unknown;
  if (!takesRest && !w.done()) {
    *error = "unexpected words at the end of the line";
    return false;
  }
  return true;
}

}  // namespace

ScenarioParse parseScenario(std::string_view text) {
  ScenarioParse result;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    // A last line with no newline gives npos, so the whole text is taken and then consumed. A
    // trailing newline leaves empty text and ends the loop.
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // A '#' anywhere cuts the line, so a folder or variable name cannot contain one.
    line = trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    ScenarioCommand command;
    // Blank and comment lines still count, so line numbers match the text.
    command.line = lineNumber;
    if (!parseLine(line, &command, &result.error)) {
      result.errorLine = lineNumber;
      // A failed parse returns no commands at all, never a partial list.
      result.commands.clear();
      return result;
    }
    result.commands.push_back(std::move(command));
  }
  // A stable sort keeps commands with equal times in file order.
  std::stable_sort(result.commands.begin(), result.commands.end(),
                   [](const ScenarioCommand& a, const ScenarioCommand& b) {
                     return a.timeSeconds < b.timeSeconds;
                   });
  result.ok = true;
  return result;
}

bool ScenarioClock::choosesAircraftAtStart() const {
  return std::any_of(commands_.begin(), commands_.end(), [](const ScenarioCommand& c) {
    // Only commands at exactly time 0 count as choosing the aircraft at start.
    return c.timeSeconds == 0 && (c.kind == CommandKind::Aircraft || c.kind == CommandKind::Unload);
  });
}

const ScenarioCommand* ScenarioClock::nextDue(double nowSeconds) {
  // Returns one command per call, so the caller loops until it gets nullptr. Example: commands at
  // 0, 0 and 1.5 with now at 1 give the two time-0 commands, then nullptr.
  if (next_ >= commands_.size() || commands_[next_].timeSeconds > nowSeconds) return nullptr;
  return &commands_[next_++];
}

}  // namespace zelto::testbed

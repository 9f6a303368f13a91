/*
 * Reads and writes the head-tracking choices as text: a fixed first line, then key=value lines,
 * either all accepted or none. parseHeadTrackSettings fills a fresh HeadTrackSettings that starts
 * from the defaults, so a key the file leaves out keeps its default. It copies the result into the
 * caller's settings only once every line has parsed. encodeHeadTrackSettings writes every key that
 * parseLine knows, and headTrackChangeLines compares two settings field by field for the log.
 */
#include "headtrack/head_settings.h"

#include <charconv>
#include <string_view>

namespace zelto::headtrack {
namespace {

constexpr std::string_view kFirstLine = "Zelto head tracking 1";
// Larger input is refused before any line is looked at.
constexpr std::size_t kMaxFileBytes = 4096;

bool parseFlag(std::string_view text, bool& out) {
  // Only a lone 0 or 1 is accepted; "true", "01" or "1 " make the whole file invalid.
  if (text != "0" && text != "1") return false;
  out = text == "1";
  return true;
}

bool parseNumber(std::string_view text, int low, int high, int& out) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars must consume the whole text, so "80x" or " 80" fail. A value outside [low, high]
  // fails without touching out, so "port=0" and "port=70000" are both rejected.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

// Six flags written as six digits, x y z yaw pitch roll.
bool parseAxes(std::string_view text, bool (&out)[kAxisCount]) {
  // Digit i goes to axis i in HeadAxis order: "101010" turns x, z and pitch on and y, yaw and roll
  // off.
  if (text.size() != kAxisCount) return false;
  for (int i = 0; i < kAxisCount; ++i) {
    if (!parseFlag(text.substr(i, 1), out[i])) return false;
  }
  return true;
}

// Keys must match exactly, with no spaces around the '=', and an unknown key fails the file. A key
// given twice keeps its last value.
bool parseLine(std::string_view key, std::string_view value, HeadTrackSettings& s) {
  int number = 0;
  if (key == "on") return parseFlag(value, s.on);
  if (key == "all_addresses") return parseFlag(value, s.allAddresses);
  if (key == "exterior") return parseFlag(value, s.exterior);
  if (key == "axes") return parseAxes(value, s.axisOn);
  if (key == "inverted") return parseAxes(value, s.inverted);
  if (key == "port") {
    if (!parseNumber(value, 1, 65535, number)) return false;
    s.port = static_cast<std::uint16_t>(number);
    return true;
  }
  if (key == "smoothing_ms") return parseNumber(value, 0, kMaxSmoothingMs, s.smoothingMs);
  return false;
}

std::string axesText(const bool (&axes)[kAxisCount]) {
  std::string text;
  for (bool on : axes) text += on ? '1' : '0';
  return text;
}

constexpr const char* kAxisNames[kAxisCount] = {"x", "y", "z", "yaw", "pitch", "roll"};

std::string changeLine(const std::string& name, const std::string& value) {
  return "Head tracking '" + name + "' " + value;
}
std::string onOff(bool on) { return on ? "on" : "off"; }

}  // namespace

std::vector<std::string> headTrackChangeLines(const HeadTrackSettings& before, const HeadTrackSettings& after) {
  std::vector<std::string> lines;
  if (before.on != after.on) lines.push_back(std::string("Head tracking ") + onOff(after.on));
  if (before.port != after.port) lines.push_back(changeLine("port", std::to_string(after.port)));
  if (before.allAddresses != after.allAddresses) lines.push_back(changeLine("every address", onOff(after.allAddresses)));
  if (before.exterior != after.exterior) lines.push_back(changeLine("exterior view", onOff(after.exterior)));
  // Each axis is its own line, so turning off both yaw and roll logs two lines.
  for (int i = 0; i < kAxisCount; ++i) {
    if (before.axisOn[i] != after.axisOn[i])
      lines.push_back(changeLine(std::string("follow ") + kAxisNames[i], onOff(after.axisOn[i])));
  }
  for (int i = 0; i < kAxisCount; ++i) {
    if (before.inverted[i] != after.inverted[i])
      lines.push_back(changeLine(std::string("invert ") + kAxisNames[i], onOff(after.inverted[i])));
  }
  // For example, going from 0 to 150 logs "Head tracking 'smoothing' 150 ms".
  if (before.smoothingMs != after.smoothingMs)
    lines.push_back(changeLine("smoothing", std::to_string(after.smoothingMs) + " ms"));
  return lines;
}

bool parseHeadTrackSettings(std::span<const std::uint8_t> bytes, HeadTrackSettings& settings) {
  if (bytes.size() > kMaxFileBytes) return false;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  HeadTrackSettings read;
  bool first = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line need not end in a newline: npos takes the rest, and the loop then ends.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Dropping a trailing '\r' accepts files written with CRLF, as encodeHeadTrackSettings writes
    // them, or with bare LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      if (line != kFirstLine) return false;
      first = false;
      continue;
    }
    // Blank lines after the first are skipped; a blank first line fails the comparison above.
    if (line.empty()) continue;
    const std::size_t equals = line.find('=');
    // The value starts after the first '=', so a second '=' ends up in the value and fails its
    // parse.
    if (equals == std::string_view::npos || !parseLine(line.substr(0, equals), line.substr(equals + 1), read)) {
      return false;
    }
  }
  // Empty input never reaches the first-line check, so it is rejected here.
  if (first) return false;
  settings = read;
  return true;
}

std::vector<std::uint8_t> encodeHeadTrackSettings(const HeadTrackSettings& s) {
  std::string text(kFirstLine);
  auto line = [&text](const char* key, const std::string& value) {
    text.append("\r\n").append(key).append("=").append(value);
  };
  line("on", s.on ? "1" : "0");
  line("port", std::to_string(s.port));
  line("all_addresses", s.allAddresses ? "1" : "0");
  line("exterior", s.exterior ? "1" : "0");
  line("axes", axesText(s.axisOn));
  line("inverted", axesText(s.inverted));
  line("smoothing_ms", std::to_string(s.smoothingMs));
  // The final CRLF ends the last line; the parser finds nothing after it and stops.
  text.append("\r\n");
  return {text.begin(), text.end()};
}

}  // namespace zelto::headtrack

// The user's head-tracking choices, kept in a file of their own in the data folder
// ("headtrack.txt"): a first line naming the format, then one "key=value" per line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zelto::headtrack {

enum HeadAxis { kAxisX, kAxisY, kAxisZ, kAxisYaw, kAxisPitch, kAxisRoll, kAxisCount };

struct HeadTrackSettings {
  bool on = false;
  std::uint16_t port = 4242;
  bool allAddresses = false;  // listen beyond the loopback address
  bool exterior = false;      // follow the head in the exterior view too
  bool axisOn[kAxisCount] = {true, true, true, true, true, true};
  bool inverted[kAxisCount] = {};
  int smoothingMs = 0;  // 0 (none) to kMaxSmoothingMs
  bool operator==(const HeadTrackSettings&) const = default;
};

inline constexpr int kMaxSmoothingMs = 500;
inline constexpr char kHeadTrackFileName[] = "headtrack.txt";

// The log lines of a change of the choices, one per choice changed, in the file's order:
// "Head tracking on", "Head tracking 'port' 4243", "Head tracking 'invert yaw' on" and the like.
std::vector<std::string> headTrackChangeLines(const HeadTrackSettings& before, const HeadTrackSettings& after);

// False (and `settings` untouched) when the bytes are not a whole, valid file.
bool parseHeadTrackSettings(std::span<const std::uint8_t> bytes, HeadTrackSettings& settings);
std::vector<std::uint8_t> encodeHeadTrackSettings(const HeadTrackSettings& settings);

}  // namespace zelto::headtrack

// opentrack's "UDP over network" output: each datagram is six little-endian doubles, the head's
// x, y, z in centimetres and its yaw, pitch and roll in degrees, measured from the position the
// user centred in opentrack.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelto::headtrack {

inline constexpr std::size_t kOpentrackDatagramBytes = 6 * sizeof(double);

struct HeadSample {
  double x = 0, y = 0, z = 0;             // centimetres
  double yaw = 0, pitch = 0, roll = 0;    // degrees
  bool operator==(const HeadSample&) const = default;
};

enum class DatagramVerdict { Taken, WrongSize, NotFinite, OutOfRange };

// Beyond these a head cannot be: a value past them is a broken or hostile sender.
inline constexpr double kMaxHeadCentimetres = 100;
inline constexpr double kMaxHeadDegrees = 180;

// `sample` is set only when the verdict is Taken.
DatagramVerdict parseOpentrackDatagram(const std::uint8_t* data, std::size_t size, HeadSample& sample);

}  // namespace zelto::headtrack

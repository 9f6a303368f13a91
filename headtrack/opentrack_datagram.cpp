/*
 * Turns one datagram of six little-endian doubles into a HeadSample, or reports which check it
 * failed.
 */
#include "headtrack/opentrack_datagram.h"

#include <cmath>
#include <cstring>

namespace zelto::headtrack {
namespace {

double littleEndianDouble(const std::uint8_t* p) {
  std::uint64_t bits = 0;
  // Starting from byte 7 makes p[0] the least significant byte, whatever the host's byte order.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

DatagramVerdict parseOpentrackDatagram(const std::uint8_t* data, std::size_t size, HeadSample& sample) {
  if (data == nullptr || size != kOpentrackDatagramBytes) return DatagramVerdict::WrongSize;
  double v[6];
  for (int i = 0; i < 6; ++i) {
    v[i] = littleEndianDouble(data + 8 * i);
    // Values are checked in order, so the first bad one decides the verdict.
    if (!std::isfinite(v[i])) return DatagramVerdict::NotFinite;
    const double limit = i < 3 ? kMaxHeadCentimetres : kMaxHeadDegrees;
    if (std::fabs(v[i]) > limit) return DatagramVerdict::OutOfRange;
  }
  sample = {v[0], v[1], v[2], v[3], v[4], v[5]};
  return DatagramVerdict::Taken;
}

}  // namespace zelto::headtrack

/*
 * Checks parseOpentrackDatagram. A 48-byte datagram is read as six little-endian doubles in the
 * order x, y, z, yaw, pitch, roll. Anything else is refused with a verdict saying why, and the
 * output sample is left as it was.
 */
#include "headtrack/opentrack_datagram.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace zelto::headtrack {
namespace {

// Writes each double's bit pattern lowest byte first, so the bytes match the wire whatever the
// host's own byte order.
std::vector<std::uint8_t> datagram(const double (&v)[6]) {
  std::vector<std::uint8_t> bytes;
  for (double d : v) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  return bytes;
}

TEST(OpentrackDatagram, SixLittleEndianDoublesInTheirOrder) {
  // Bytes as opentrack puts them on the wire: 1.5 is 0x3FF8000000000000, lowest byte first.
  std::vector<std::uint8_t> bytes(48, 0);
  bytes[6] = 0xF8;
  bytes[7] = 0x3F;  // x = 1.5
  // Bytes 40 to 47 carry roll; setting only its top byte gives -2.0.
  bytes[47] = 0xC0;  // roll = -2.0
  HeadSample s;
  ASSERT_EQ(DatagramVerdict::Taken, parseOpentrackDatagram(bytes.data(), bytes.size(), s));
  EXPECT_EQ((HeadSample{1.5, 0, 0, 0, 0, -2.0}), s);

  ASSERT_EQ(DatagramVerdict::Taken, parseOpentrackDatagram(datagram({-3, 4, 12.5, 30, -10, 5}).data(), 48, s));
  EXPECT_EQ((HeadSample{-3, 4, 12.5, 30, -10, 5}), s);
}

TEST(OpentrackDatagram, AnythingElseIsRefusedAndChangesNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<std::uint8_t> bytes;
    DatagramVerdict verdict;
  } cases[] = {
      {{}, DatagramVerdict::WrongSize},
      {std::vector<std::uint8_t>(47), DatagramVerdict::WrongSize},
      {std::vector<std::uint8_t>(49), DatagramVerdict::WrongSize},
      {std::vector<std::uint8_t>(96), DatagramVerdict::WrongSize},  // two poses in one datagram
      {datagram({0, 0, 0, nan, 0, 0}), DatagramVerdict::NotFinite},
      {datagram({0, 0, 0, 0, 0, -inf}), DatagramVerdict::NotFinite},
      {datagram({100.5, 0, 0, 0, 0, 0}), DatagramVerdict::OutOfRange},
      {datagram({0, 0, 0, 0, 181, 0}), DatagramVerdict::OutOfRange},
      {datagram({0, 0, 0, -1e300, 0, 0}), DatagramVerdict::OutOfRange},
  };
  // Each sample starts at 1 to 6, so any field written before the refusal would show in the second
  // check.
  for (const Case& c : cases) {
    HeadSample s{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(c.verdict, parseOpentrackDatagram(c.bytes.data(), c.bytes.size(), s)) << c.bytes.size();
    EXPECT_EQ((HeadSample{1, 2, 3, 4, 5, 6}), s);
  }
  HeadSample s;
  // A null buffer with a claimed length of 48 is refused as WrongSize rather than read.
  EXPECT_EQ(DatagramVerdict::WrongSize, parseOpentrackDatagram(nullptr, 48, s));
  // The limits are inclusive: 100 and -100 cm and 180 and -180 degrees are taken on the axes
  // tried, while 100.5 and 181 were refused above.
  EXPECT_EQ(DatagramVerdict::Taken, parseOpentrackDatagram(datagram({100, -100, 0, 180, -180, 0}).data(), 48, s));
}

}  // namespace
}  // namespace zelto::headtrack

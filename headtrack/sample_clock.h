// When each head was sampled, estimated from when its datagram arrived. A tracker samples at a
// steady rate, and the network, the system and the receiver's thread only ever add delay: the
// sample times lie on a straight line along the earliest arrivals. Its slope (the tracker's
// period) is fitted to the recent arrivals by least squares, and it is laid through the earliest
// of them, so a datagram that came late is placed where it was sampled, not where it arrived.
// A pause in the stream, or a run of arrivals off the line's beat (a new rate, lost datagrams),
// starts the line afresh.
#pragma once

#include <cstdint>

namespace zelto::headtrack {

// After this long without a datagram the stream counts as new.
inline constexpr double kClockGapSeconds = 0.1;
// The line is fitted to the arrivals of this last stretch (at most kClockKept of them)...
inline constexpr double kClockWindowSeconds = 1.0;
inline constexpr std::uint32_t kClockKept = 64;
// ...once there are this many; until then a head is placed when it arrived.
inline constexpr std::uint32_t kClockMinFitted = 6;
// This many arrivals in a row off the line by more than this share of a period move it (two
// when each is further off than the last by as much).
inline constexpr std::uint32_t kOffBeatRun = 5;
inline constexpr double kOffBeatPeriods = 0.75;

class SampleClock {
 public:
  // The moment the newest of `heads` datagrams read together at `arrival` (seconds) was sampled:
  // never after `arrival`, never before the moment given for the previous one.
  double place(double arrival, std::uint32_t heads = 1);

 private:
  struct Arrival {
    double index = 0;  // datagrams counted since the line started
    double seconds = 0;
  };
  struct Line {
    bool fitted = false;
    double period = 0, offset = 0;  // sample k at offset + k * period
  };

  void restart(double arrival);
  void keepNewest(std::uint32_t count);
  void fit();
  const Arrival& newest(std::uint32_t back = 0) const { return ring_[(taken_ - 1 - back) % kClockKept]; }

  Arrival ring_[kClockKept];
  std::uint32_t taken_ = 0, kept_ = 0;
  std::uint32_t offBeat_ = 0;  // arrivals in a row off the line's beat
  double lastOff_ = 0;         // how far the last one was off
  Line line_;
  double placed_ = 0;
};

}  // namespace zelto::headtrack

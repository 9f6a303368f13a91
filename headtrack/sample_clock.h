// When each head was sampled, estimated from when its datagram arrived. A tracker samples at a
// steady rate, and the network, the system and the receiver's thread only ever add delay: the
// sample times lie on a straight line along the earliest arrivals. Its slope (the tracker's
// period) is fitted to the recent arrivals by least squares, and it is laid through the earliest
// of them, so a datagram that came late is placed where it was sampled, not where it arrived.
// A lone head that comes late off the beat is held back until the next arrival tells whether it
// was late or came after lost datagrams (which are then counted in), and the next is held in its
// turn only when it is late by as much: a busy receiver, whose heads come late by varying amounts
// or queued together, never goes long without handing one on. A pause in the stream, or a run
// of arrivals off the line's beat (a new rate), starts the line afresh.
#pragma once

#include <cstdint>
#include <optional>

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
// This many arrivals in a row late by the same whole number of periods, to within this share of
// one, come after lost datagrams.
inline constexpr std::uint32_t kLostRun = 3;
inline constexpr double kLostPeriods = 0.5;
// A head late off the beat waits this many periods for the next arrival, which tells whether it
// was late or came after lost ones.
inline constexpr double kHoldPeriods = 1.5;

class SampleClock {
 public:
  // The moment the newest of `heads` datagrams read together at `arrival` (seconds) was sampled:
  // never after `arrival`, never before the moment given for the previous one. Nothing while the
  // head is held back (late off the beat): the next arrival or release() places it.
  std::optional<double> place(double arrival, std::uint32_t heads = 1);
  // The head held back, placed as a late one, once kHoldPeriods have passed by `now` with no
  // other arrival.
  std::optional<double> release(double now);
  // When release() will give the head held back; infinity when none is.
  double releaseAt() const;

 private:
  struct Arrival {
    double index = 0;  // datagrams counted since the line started
    double seconds = 0;
  };
  struct Line {
    bool fitted = false;
    double period = 0, offset = 0;  // sample k at offset + k * period
    double at(double index) const { return offset + period * index; }
  };
  enum class Verdict { OnBeat, Late, Restarted };

  // Weighs an arrival against the line: counts lost datagrams into `index`, or starts the line
  // afresh from the run of arrivals that left it.
  Verdict judge(double arrival, double& index);
  double settle(double onLine, double arrival);
  void restart(double arrival);
  void keepNewest(std::uint32_t count);
  void fit();
  const Arrival& newest(std::uint32_t back = 0) const { return ring_[(taken_ - 1 - back) % kClockKept]; }

  Arrival ring_[kClockKept];
  std::uint32_t taken_ = 0, kept_ = 0;
  std::uint32_t offBeat_ = 0;  // arrivals in a row off the line's beat
  double lastOff_ = 0;         // how far the last one was off
  std::uint32_t lateRun_ = 0;  // arrivals in a row late by about the same amount...
  double runOff_ = 0;          // ...the least of which
  Line line_;
  double placed_ = 0;
  bool held_ = false;
  Arrival heldBack_;
};

}  // namespace zelto::headtrack

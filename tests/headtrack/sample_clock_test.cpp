// A head turning at an even 40 degrees a second, sampled by a tracker at a steady rate, its
// datagrams delayed on the way as a network and a busy machine delay them, received and placed
// in time by the sample clock, and laid on the eye by the camera's 100 Hz tick; the picture is
// drawn at 60 frames a second from the tick's pose and rate, as the module draws it. The picture
// must turn as evenly as the head, and no later than the least-delayed datagram allows.
#include "headtrack/sample_clock.h"

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headtrack/head_motion.h"

namespace zelto::headtrack {
namespace {

constexpr double kHeadRate = 40;       // degrees a second
constexpr double kLeastDelay = 0.0003;  // seconds on the way for the fastest datagram
constexpr double kTick = 0.01, kFrame = 1.0 / 60;

struct Scenario {
  const char* name;
  double period;        // the tracker's, seconds
  double laterPeriod;   // from kChangeAt on
  double gapSeconds;    // no datagram sent for this long from kChangeAt
  double jitterSeconds;  // each datagram delayed by up to this much more than the least
  int burstEvery;       // every n-th datagram is held back with the 3 before it (0: never)
  double lostShare = 0;  // of the datagrams, lost on the way
};
constexpr double kChangeAt = 1.0, kEnd = 2.5;

struct Datagram {
  double sampled, arrival;
};

std::vector<Datagram> sent(const Scenario& s) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> share(0, 1);
  std::vector<Datagram> out;
  for (double t = 0; t < kEnd;) {
    double delay = kLeastDelay + s.jitterSeconds * share(random) * share(random);
    if (share(random) < 0.05) delay += s.jitterSeconds;  // now and then a long one
    // A datagram held up holds up those behind it.
    if (share(random) >= s.lostShare) out.push_back({t, std::max(t + delay, out.empty() ? 0 : out.back().arrival)});
    const bool changed = t >= kChangeAt;
    t += changed ? s.laterPeriod : s.period;
    if (!changed && t >= kChangeAt) t += s.gapSeconds;
  }
  if (s.burstEvery > 0) {
    for (std::size_t i = s.burstEvery; i < out.size(); i += s.burstEvery) {
      for (std::size_t k = i - 3; k < i; ++k) out[k].arrival = out[i].arrival;
    }
  }
  return out;
}

struct Frame {
  double at, yaw;
};

// The picture's heading frame by frame. Datagrams that arrived together are read together, and
// only the newest goes on, as the receiver does.
std::vector<Frame> picture(const std::vector<Datagram>& datagrams) {
  SampleClock clock;
  HeadSamples samples;
  HeadMotion motion;
  HeadTrackSettings settings;
  settings.on = true;
  std::vector<Frame> frames;
  std::size_t next = 0;
  HeadLayer layer;
  HeadSample held;
  double tickAt = 0, frameAt = 0;
  // A head held back is handed on when the clock releases it, as the receiver wakes for it.
  auto releaseUntil = [&](double t) {
    if (clock.releaseAt() > t) return;
    if (const std::optional<double> placed = clock.release(clock.releaseAt())) samples.push({held, *placed});
  };
  for (double now = 0; now < kEnd + 0.1; now += kTick) {
    while (next < datagrams.size() && datagrams[next].arrival <= now) {
      releaseUntil(datagrams[next].arrival);
      std::uint32_t heads = 1;
      while (next + 1 < datagrams.size() && datagrams[next + 1].arrival == datagrams[next].arrival) ++next, ++heads;
      held = {0, 0, 0, kHeadRate * datagrams[next].sampled, 0, 0};
      if (const std::optional<double> placed = clock.place(datagrams[next].arrival, heads)) samples.push({held, *placed});
      ++next;
    }
    releaseUntil(now);
    for (; frameAt < now; frameAt += kFrame) {
      frames.push_back({frameAt, layer.angles[0] + layer.angleRates[0] * (frameAt - tickAt)});
    }
    layer = motion.evaluate(samples, settings, now, kTick);
    tickAt = now;
  }
  return frames;
}

struct Figures {
  double variation;    // of the frame-to-frame turn rate
  double lagSeconds;   // how far the picture trails the head, on average
  double worstDegrees;  // the farthest the picture strays from where the head was
};

Figures figures(const std::vector<Frame>& frames, double from, double to) {
  std::vector<double> rates;
  double lag = 0, worst = 0;
  int n = 0;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    if (frames[i - 1].at < from || frames[i].at > to) continue;
    rates.push_back((frames[i].yaw - frames[i - 1].yaw) / (frames[i].at - frames[i - 1].at));
    const double off = kHeadRate * frames[i].at - frames[i].yaw;
    lag += off / kHeadRate;
    worst = std::max(worst, std::fabs(off));
    ++n;
  }
  double mean = 0, squares = 0;
  for (double r : rates) mean += r / rates.size();
  for (double r : rates) squares += (r - mean) * (r - mean) / rates.size();
  return {std::sqrt(squares) / mean, lag / n, worst};
}

TEST(SampleClock, ThePictureTurnsEvenlyAndPromptlyWhateverTheDatagramsMeetOnTheWay) {
  const Scenario scenarios[] = {
      {"steady 120 Hz, up to 4 ms late", 1 / 120.0, 1 / 120.0, 0, 0.004, 0},
      {"steady 120 Hz, up to 8 ms late", 1 / 120.0, 1 / 120.0, 0, 0.008, 0},
      {"250 Hz in bursts of four", 1 / 250.0, 1 / 250.0, 0, 0.002, 7},
      {"120 Hz, then 60 Hz", 1 / 120.0, 1 / 60.0, 0, 0.003, 0},
      {"60 Hz, then 250 Hz", 1 / 60.0, 1 / 250.0, 0, 0.003, 0},
      {"120 Hz, a pause of 0.3 s", 1 / 120.0, 1 / 120.0, 0.3, 0.003, 0},
      {"120 Hz, one in 30 lost", 1 / 120.0, 1 / 120.0, 0, 0.003, 0, 1 / 30.0},
  };
  for (const Scenario& s : scenarios) {
    const std::vector<Frame> frames = picture(sent(s));
    // Before any change, and from a quarter of a second after it.
    for (const auto& [from, to] : {std::pair{0.3, kChangeAt}, std::pair{kChangeAt + s.gapSeconds + 0.25, kEnd}}) {
      const Figures f = figures(frames, from, to);
      SCOPED_TRACE(std::string(s.name) + " from " + std::to_string(from));
      EXPECT_LT(f.variation, 0.02);
      EXPECT_LT(f.lagSeconds, kLeastDelay + 0.001);
      EXPECT_GT(f.lagSeconds, -0.001) << "ahead of the head";
    }
    // Across the change: never far from the head (a pause is a jump to where the head went).
    if (s.gapSeconds == 0) {
      EXPECT_LT(figures(frames, kChangeAt - 0.1, kChangeAt + 0.25).worstDegrees, 0.5) << s.name;
    }
  }
}

TEST(SampleClock, PlacesEachHeadBetweenThePreviousOneAndItsArrival) {
  SampleClock clock;
  // A stream at 100 Hz whose every other datagram is 6 ms late.
  double previous = -1;
  for (int k = 0; k < 40; ++k) {
    const double arrival = k * 0.01 + (k % 2 ? 0.006 : 0);
    const double placed = clock.place(arrival).value_or(-1);
    EXPECT_LE(placed, arrival);
    EXPECT_GE(placed, previous);
    if (k >= 10) {
      EXPECT_NEAR(k * 0.01, placed, 1e-9) << k;
    }
    previous = placed;
  }
  // Read with the three before it; then a datagram from a restarted tracker, before the last.
  EXPECT_NEAR(0.43, clock.place(0.4301, 4).value_or(-1), 1e-3);
  EXPECT_EQ(0.2, clock.place(0.2));
}

TEST(SampleClock, AHeadLateOffTheBeatWaitsForTheNextToTellLateFromLost) {
  SampleClock clock;
  for (int k = 0; k < 20; ++k) clock.place(k * 0.01);
  // 9 ms late: held back, then released where the line puts it when nothing else comes.
  EXPECT_FALSE(clock.place(0.209));
  EXPECT_NEAR(0.209 + kHoldPeriods * 0.01, clock.releaseAt(), 1e-9);
  EXPECT_FALSE(clock.release(0.22));
  EXPECT_NEAR(0.20, clock.release(0.225).value_or(-1), 1e-9);
  EXPECT_FALSE(clock.release(0.3)) << "released once";
  // 0.22 lost: 0.23 and 0.24 are held back, 0.25 late by as much shows the loss and is placed
  // as sent.
  EXPECT_NEAR(0.21, clock.place(0.21).value_or(-1), 1e-9);
  EXPECT_FALSE(clock.place(0.23));
  EXPECT_FALSE(clock.place(0.24));
  EXPECT_NEAR(0.25, clock.place(0.25).value_or(-1), 1e-9);
  EXPECT_NEAR(0.26, clock.place(0.26).value_or(-1), 1e-9);
  // Late, then the next on time: the late one was only late, and is overtaken.
  EXPECT_FALSE(clock.place(0.2795));
  EXPECT_NEAR(0.28, clock.place(0.28).value_or(-1), 1e-9);
  EXPECT_EQ(std::numeric_limits<double>::infinity(), clock.releaseAt());
}

// A receiver kept busy by a loaded machine: its reads come late by amounts that vary from one to
// the next, or take several queued heads at once. Each head must go on at once, or at the latest
// with the next one: withholding a run of them leaves the picture behind the head while the
// machine stays busy.
TEST(SampleClock, ABusyReceiversHeadsAreNotWithheldOneAfterAnother) {
  constexpr double kPeriod = 1 / 120.0;
  struct Read {
    int slot;             // of the newest head read
    double latePeriods;   // its arrival after its slot
    std::uint32_t heads;  // read together
  };
  struct Case {
    const char* name;
    std::vector<Read> reads;
  };
  const Case cases[] = {
      {"late by varying amounts, one at a time", {{20, 1.5, 1}, {21, 0.9, 1}, {22, 2.0, 1}, {23, 1.0, 1}, {24, 2.3, 1}}},
      {"a backlog read in batches", {{23, 2.0, 4}, {27, 1.6, 4}, {33, 2.4, 6}, {41, 2.0, 8}}},
      {"one late, then a batch", {{20, 1.2, 1}, {24, 2.5, 4}, {25, 1.9, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleClock clock;
    for (int k = 0; k < 20; ++k) clock.place(k * kPeriod);
    double previous = 19 * kPeriod;
    bool withheld = false;
    for (const Read& r : c.reads) {
      const double arrival = (r.slot + r.latePeriods) * kPeriod;
      const std::optional<double> placed = clock.place(arrival, r.heads);
      EXPECT_FALSE(!placed && (withheld || r.heads > 1)) << "slot " << r.slot << " withheld";
      if (placed) {
        EXPECT_LE(*placed, arrival);
        EXPECT_GE(*placed, previous);
        previous = *placed;
      }
      withheld = !placed;
    }
  }
}

}  // namespace
}  // namespace zelto::headtrack

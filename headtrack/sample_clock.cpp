#include "headtrack/sample_clock.h"

#include <algorithm>
#include <cmath>

namespace zelto::headtrack {

double SampleClock::place(double arrival, std::uint32_t heads) {
  if (kept_ == 0 || arrival < newest().seconds || arrival - newest().seconds > kClockGapSeconds) {
    restart(arrival);
    return placed_;
  }
  const double index = newest().index + std::clamp<std::uint32_t>(heads, 1, kClockKept);
  if (line_.fitted) {
    const double off = arrival - (line_.offset + line_.period * index);
    const double limit = kOffBeatPeriods * line_.period;
    offBeat_ = std::fabs(off) > limit ? offBeat_ + 1 : 0;
    // Off the beat and drifting further: the tracker's rate changed. Off the beat for long: the
    // line moved (datagrams lost, a longer way). Either way the run itself, not what came before
    // it, shows the stream's new beat.
    const bool drifting = offBeat_ >= 2 && std::fabs(off - lastOff_) > limit && (off > 0) == (off > lastOff_);
    if (drifting || offBeat_ >= kOffBeatRun) keepNewest(offBeat_ - 1);
    lastOff_ = off;
  }
  ring_[taken_++ % kClockKept] = {index, arrival};
  kept_ = std::min(kept_ + 1, kClockKept);
  while (kept_ > 1 && arrival - newest(kept_ - 1).seconds > kClockWindowSeconds) --kept_;
  fit();
  const double onLine = line_.fitted ? line_.offset + line_.period * index : arrival;
  placed_ = std::clamp(onLine, placed_, arrival);
  return placed_;
}

void SampleClock::restart(double arrival) {
  taken_ = kept_ = offBeat_ = 0;
  line_ = {};
  ring_[taken_++] = {0, arrival};
  kept_ = 1;
  placed_ = arrival;
}

void SampleClock::keepNewest(std::uint32_t count) {
  kept_ = std::min(kept_, count);
  offBeat_ = 0;
  line_ = {};
}

void SampleClock::fit() {
  line_.fitted = false;
  if (kept_ < kClockMinFitted) return;
  // The lower hull of the arrivals, oldest first (their indices rise).
  Arrival hull[kClockKept];
  std::uint32_t size = 0;
  double meanIndex = 0;
  for (std::uint32_t b = kept_; b-- > 0;) {
    const Arrival& p = newest(b);
    meanIndex += p.index / kept_;
    while (size >= 2) {
      const Arrival& o = hull[size - 2];
      const Arrival& a = hull[size - 1];
      if ((a.index - o.index) * (p.seconds - o.seconds) - (a.seconds - o.seconds) * (p.index - o.index) > 0) break;
      --size;
    }
    hull[size++] = p;
  }
  // Of the lines under every arrival, the one closest to them on the whole: the hull's edge
  // above their mean index.
  std::uint32_t edge = 0;
  while (edge + 2 < size && hull[edge + 1].index <= meanIndex) ++edge;
  const Arrival& a = hull[edge];
  const Arrival& b = hull[edge + 1];
  if (size < 2 || b.seconds <= a.seconds) return;
  line_.period = (b.seconds - a.seconds) / (b.index - a.index);
  line_.offset = a.seconds - line_.period * a.index;
  line_.fitted = true;
}

}  // namespace zelto::headtrack

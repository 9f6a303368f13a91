#include "headtrack/sample_clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelto::headtrack {

std::optional<double> SampleClock::place(double arrival, std::uint32_t heads) {
  const bool wasHeld = held_;
  held_ = false;
  if (kept_ == 0 || arrival < newest().seconds || arrival - newest().seconds > kClockGapSeconds) {
    restart(arrival);
    return placed_;
  }
  double index = newest().index + std::clamp<std::uint32_t>(heads, 1, kClockKept);
  const Verdict verdict = line_.fitted ? judge(arrival, index) : Verdict::OnBeat;
  ring_[taken_++ % kClockKept] = {index, arrival};
  kept_ = std::min(kept_ + 1, kClockKept);
  while (kept_ > 1 && arrival - newest(kept_ - 1).seconds > kClockWindowSeconds) --kept_;
  fit();
  // Only a lone head can have come after lost datagrams rather than late: heads read together
  // were queued, so the receiver was behind. Only a head late by as much as the one held before
  // it is held in its turn (lost datagrams make a run of those, which shows them by its third);
  // otherwise a busy machine that delays each datagram by a different amount would withhold
  // every head while it stays busy.
  if (verdict == Verdict::Late && line_.fitted && heads == 1 && (!wasHeld || lateRun_ > 1)) {
    held_ = true;
    heldBack_ = {index, arrival};
    return std::nullopt;
  }
  return settle(line_.fitted ? line_.at(index) : arrival, arrival);
}

std::optional<double> SampleClock::release(double now) {
  if (!held_ || now < releaseAt()) return std::nullopt;
  held_ = false;
  return settle(line_.at(heldBack_.index), heldBack_.seconds);
}

double SampleClock::releaseAt() const {
  return held_ ? heldBack_.seconds + kHoldPeriods * line_.period : std::numeric_limits<double>::infinity();
}

double SampleClock::settle(double onLine, double arrival) {
  placed_ = std::clamp(onLine, placed_, arrival);
  return placed_;
}

SampleClock::Verdict SampleClock::judge(double arrival, double& index) {
  const double period = line_.period;
  const double limit = kOffBeatPeriods * period;
  double off = arrival - line_.at(index);
  // Late by about the same whole number of periods kLostRun times in a row: that many datagrams
  // were lost before the first of them, and the run takes the indices it was sent with.
  const bool alike = off > limit && lateRun_ > 0 && std::fabs(off - runOff_) < kLostPeriods * period;
  lateRun_ = alike ? lateRun_ + 1 : off > limit ? 1 : 0;
  runOff_ = lateRun_ == 1 ? off : std::min(runOff_, off);
  if (lateRun_ >= kLostRun) {
    const double lost = std::round(runOff_ / period);
    for (std::uint32_t b = 0; b + 1 < lateRun_ && b < kept_; ++b) ring_[(taken_ - 1 - b) % kClockKept].index += lost;
    index += lost;
    off -= lost * period;
    lateRun_ = 0;
  }
  offBeat_ = std::fabs(off) > limit ? offBeat_ + 1 : 0;
  // Off the beat and drifting further: the tracker's rate changed. Off the beat for long: the
  // way got longer or shorter. Either way the run itself, not what came before it, shows the
  // stream's new beat.
  const bool drifting = offBeat_ >= 2 && std::fabs(off - lastOff_) > limit && (off > 0) == (off > lastOff_);
  lastOff_ = off;
  if (drifting || offBeat_ >= kOffBeatRun) {
    keepNewest(offBeat_ - 1);
    return Verdict::Restarted;
  }
  return off > limit ? Verdict::Late : Verdict::OnBeat;
}

void SampleClock::restart(double arrival) {
  taken_ = kept_ = offBeat_ = lateRun_ = 0;
  line_ = {};
  ring_[taken_++] = {0, arrival};
  kept_ = 1;
  placed_ = arrival;
}

void SampleClock::keepNewest(std::uint32_t count) {
  kept_ = std::min(kept_, count);
  offBeat_ = lateRun_ = 0;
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

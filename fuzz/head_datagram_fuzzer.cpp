// opentrack datagrams: any bytes are refused with nothing changed, or give a finite head within
// the limits, and the pose laid on the eye from it stays finite and within the seat's limits.
// The same bytes, read as the gaps between datagrams' arrivals, are placed in time by the sample
// clock in order, never after they arrived.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "headtrack/head_motion.h"
#include "headtrack/opentrack_datagram.h"
#include "headtrack/sample_clock.h"

using namespace zelto::headtrack;

namespace {

// Two bytes per arrival: the gap since the last in tenths of a millisecond (the top bit asks the
// clock to release a head held back first), and how many heads were read together.
void placeArrivals(const std::uint8_t* data, std::size_t size) {
  SampleClock clock;
  double arrival = 0, placed = -1;
  auto check = [&](const std::optional<double>& at, double latest) {
    if (!at) return;
    if (!(*at >= placed && *at <= latest)) std::abort();
    placed = *at;
  };
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    arrival += (data[i] & 0x7F) * 1e-4;
    if (data[i] & 0x80) check(clock.release(arrival), arrival);
    check(clock.place(arrival, data[i + 1] % 8), arrival);
    if (!(clock.releaseAt() > arrival - 1e-9)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  placeArrivals(data, size);
  HeadSample sample{1, 2, 3, 4, 5, 6};
  if (parseOpentrackDatagram(data, size, sample) != DatagramVerdict::Taken) {
    if (!(sample == HeadSample{1, 2, 3, 4, 5, 6})) std::abort();
    return 0;
  }
  HeadSamples samples;
  samples.push({sample, 0.0});
  samples.push({sample, 0.008});
  HeadTrackSettings settings;
  settings.on = true;
  const HeadLayer layer = HeadMotion().evaluate(samples, settings, 0.01, 0.01);
  for (int i = 0; i < 3; ++i) {
    if (!(std::fabs(layer.offset[i]) <= kMaxEyeShiftMetres[i]) || !std::isfinite(layer.offsetRate[i]) ||
        !(std::fabs(layer.angles[i]) <= kMaxHeadDegrees) || !std::isfinite(layer.angleRates[i])) {
      std::abort();
    }
  }
  return 0;
}

// opentrack datagrams: any bytes are refused with nothing changed, or give a finite head within
// the limits, and the pose laid on the eye from it stays finite and within the seat's limits.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "headtrack/head_motion.h"
#include "headtrack/opentrack_datagram.h"

using namespace zelto::headtrack;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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

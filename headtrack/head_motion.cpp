#include "headtrack/head_motion.h"

#include <algorithm>
#include <cmath>

namespace zelto::headtrack {
namespace {

// The six values of a sample in the eye's axes and units (metres, degrees).
struct Pose {
  double v[kAxisCount] = {};
};

Pose mapped(const HeadSample& s, const HeadTrackSettings& settings) {
  const double raw[kAxisCount] = {s.x / 100, s.y / 100, s.z / 100, s.yaw, s.pitch, s.roll};
  Pose p;
  for (int i = 0; i < kAxisCount; ++i) {
    if (!settings.axisOn[i]) continue;
    p.v[i] = settings.inverted[i] ? -raw[i] : raw[i];
  }
  return p;
}

// The straight line through the samples of the last kRateWindowSeconds (least squares, at least
// two): its value at the newest sample's moment and its slope. The line, rather than the newest
// sample alone, so that the tracker's own noise is averaged out of the pose and its rate.
struct Line {
  Pose atNewest;
  Pose rate;
};

Line lineOf(const HeadSamples& samples, const HeadTrackSettings& settings) {
  Line line;
  line.atNewest = mapped(samples.newest().sample, settings);
  const double newestAt = samples.newest().seconds;
  std::uint32_t n = 0;
  while (n < samples.size() && newestAt - samples.newest(n).seconds <= kRateWindowSeconds) ++n;
  // Heads stamped almost together (read as a busy receiver catches up, or placed at the moment
  // of the one before) tell nothing of the rate: their slope would be any size at all.
  if (n < 2 || newestAt - samples.newest(n - 1).seconds < kMinRateSpanSeconds) return line;
  Pose values[HeadSamples::kKept];
  double times[HeadSamples::kKept];
  double meanT = 0;
  for (std::uint32_t k = 0; k < n; ++k) {
    values[k] = mapped(samples.newest(k).sample, settings);
    times[k] = samples.newest(k).seconds - newestAt;
    meanT += times[k];
  }
  meanT /= n;
  double tt = 0;
  for (std::uint32_t k = 0; k < n; ++k) tt += (times[k] - meanT) * (times[k] - meanT);
  if (tt <= 0) return line;
  for (int i = 0; i < kAxisCount; ++i) {
    double meanV = 0, tv = 0;
    for (std::uint32_t k = 0; k < n; ++k) meanV += values[k].v[i];
    meanV /= n;
    for (std::uint32_t k = 0; k < n; ++k) tv += (times[k] - meanT) * (values[k].v[i] - meanV);
    line.rate.v[i] = tv / tt;
    line.atNewest.v[i] = meanV - line.rate.v[i] * meanT;
  }
  return line;
}

// Where the head is at `now` and how fast it moves there.
void headAt(const HeadSamples& samples, const HeadTrackSettings& settings, double now, Pose& pose, Pose& rate) {
  pose = rate = Pose{};
  if (samples.size() == 0) return;
  // Negative for a head sampled after the tick's moment (it came in while the tick ran): the
  // line is then taken back to that moment, which the pose record is stamped with.
  const double age = now - samples.newest().seconds;
  const Line line = lineOf(samples, settings);
  // Led along the line to the tick's moment; a late or paused stream holds still where the line
  // leads as far as a sample may be led.
  const double lead = std::min(age, kMaxLeadSeconds);
  for (int i = 0; i < kAxisCount; ++i) pose.v[i] = line.atNewest.v[i] + line.rate.v[i] * lead;
  if (age <= kMaxLeadSeconds) {
    rate = line.rate;
    return;
  }
  if (age <= kStoppedSeconds) return;
  // Stopped: back to the centre along a smoothstep.
  const double u = std::min(1.0, (age - kStoppedSeconds) / kReturnSeconds);
  const double left = 1 - u * u * (3 - 2 * u);
  const double leftRate = u < 1 ? -6 * u * (1 - u) / kReturnSeconds : 0;
  for (int i = 0; i < kAxisCount; ++i) {
    rate.v[i] = pose.v[i] * leftRate;
    pose.v[i] *= left;
  }
}

void limit(Pose& pose, Pose& rate) {
  const double limits[kAxisCount] = {kMaxEyeShiftMetres[0], kMaxEyeShiftMetres[1], kMaxEyeShiftMetres[2],
                                     kMaxHeadDegrees,       kMaxEyePitchDegrees,   kMaxEyeRollDegrees};
  for (int i = 0; i < kAxisCount; ++i) {
    if (std::fabs(pose.v[i]) < limits[i]) continue;
    pose.v[i] = std::copysign(limits[i], pose.v[i]);
    rate.v[i] = 0;
  }
}

HeadLayer layerOf(const Pose& pose, const Pose& rate) {
  HeadLayer layer;
  for (int i = 0; i < 3; ++i) {
    layer.offset[i] = pose.v[i];
    layer.offsetRate[i] = rate.v[i];
    layer.angles[i] = pose.v[3 + i];
    layer.angleRates[i] = rate.v[3 + i];
  }
  return layer;
}

}  // namespace

HeadLayer HeadMotion::evaluate(const HeadSamples& samples, const HeadTrackSettings& settings, double now,
                               double dt) {
  Pose pose, rate;
  headAt(samples, settings, now, pose, rate);
  limit(pose, rate);
  HeadLayer target = layerOf(pose, rate);
  if (settings.smoothingMs <= 0) {
    smoothing_ = false;
    return target;
  }
  // Exponential smoothing of the pose; its rate is what closes the remaining gap.
  const double tau = std::min(settings.smoothingMs, kMaxSmoothingMs) / 1000.0;
  if (!smoothing_) {
    smoothed_ = target;
    smoothing_ = true;
  }
  const double a = 1 - std::exp(-std::max(dt, 0.0) / tau);
  auto follow = [&](double& value, double& valueRate, double wanted) {
    value += (wanted - value) * a;
    valueRate = (wanted - value) / tau;
  };
  for (int i = 0; i < 3; ++i) {
    follow(smoothed_.offset[i], smoothed_.offsetRate[i], target.offset[i]);
    follow(smoothed_.angles[i], smoothed_.angleRates[i], target.angles[i]);
  }
  return smoothed_;
}

}  // namespace zelto::headtrack

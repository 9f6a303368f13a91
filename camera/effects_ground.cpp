/*
 * Works out what the ground under the wheels adds to the body model in each substep. Each surface
 * set gives a fixed road profile of joints and bumps plus coarse and fine band noise, and runway
 * centreline lights sit on top of it. GroundResponse::step advances the rolled distance and
 * samples three wheel channels: the nose ahead by the gear spacing, then the left and right mains.
 * It turns them into heave, pitch and roll targets, scales them by the mass factor and an eased
 * rumble multiplier, and drives four base resonators whose accelerations and tilts become the
 * GroundFeel. One rng feeds every noise filter, so the order of the calls fixes which random
 * numbers each channel gets.
 */
#include "camera/effects_ground.h"

#include <cmath>

namespace zelto::camera {

namespace {

// clang-format off
constexpr SurfaceSet kConcrete   {0.002,  6, 0.0004, 0.25, 6,   0.0025, 0.0125,   -0.002};
// Columns follow SurfaceSet's field order. A zero joint spacing or bump chance switches that
// feature off in roadHeight, and a negative bump height makes the bumps dips.
constexpr SurfaceSet kWater      {0.04,  10, 0.008,  1,    0,   0,      0,         0};
constexpr SurfaceSet kBumpyGrass {0.017,  3, 0.0035, 0.3,  0,   0,      0.2,       0.014};
constexpr SurfaceSet kAsphalt    {0.0025, 6, 0.0004, 0.25, 0,   0,      0.025,    -0.002};
constexpr SurfaceSet kSnow       {0.004,  5, 0.001,  0.3,  0,   0,      1.0 / 30,  0.005};
constexpr SurfaceSet kDirt       {0.009,  4, 0.0025, 0.2,  0,   0,      0.1,       0.008};
constexpr SurfaceSet kGravel     {0.008,  4, 0.005,  0.1,  0,   0,      1.0 / 6,   0.006};
constexpr SurfaceSet kPlanks     {0.006,  4, 0.002,  0.2,  0.4, 0.003,  0,         0};
constexpr SurfaceSet kBrick      {0.003,  4, 0.0012, 0.15, 0,   0,      0,         0};
constexpr SurfaceSet kGrass      {0.01,   3, 0.0025, 0.3,  0,   0,      0.125,     0.008};
// clang-format on

constexpr double kJointWidthMetres = 0.1;
// The 0.6 m start span plus the 0.4 m bump length is exactly 1 m, so a bump never runs into the
// next metre's cell.
constexpr double kBumpLengthMetres = 0.4;
constexpr double kBumpStartSpanMetres = 0.6;  // a bump starts in the first 0.6 m of its metre

constexpr double kLightSpacingMetres = 15.24;  // 50 ft
constexpr double kLightHeightMetres = 0.006;
constexpr double kLightLengthMetres = 0.3;     // the fixture under the tyre
constexpr double kLightReachMetres = 0.1524;   // a wheel within 6 in of the lights feels them
constexpr double kLightFullOverlapMetres = 0.3048;

// Natural frequencies in Hz; step multiplies them by 2π and, except for the rattle, by the
// aircraft's frequency scale. The TwoZeta values are 2ζ, so heave and pitch have ζ = 0.22.
constexpr double kHeaveHz = 2.4, kPitchHz = 2.0, kRollHz = 2.6, kRattleHz = 13.0;
constexpr double kHeaveTwoZeta = 0.44, kPitchTwoZeta = 0.44, kRollTwoZeta = 0.36, kRattleTwoZeta = 0.3;
constexpr double kRattleWeight = 0.25;
constexpr double kRumbleSmoothingSeconds = 0.25;  // surface and level changes ease in
// growth = min(v / 15, 2): 7.5 m/s gives 0.5, and 30 m/s or faster gives the cap of 2.
constexpr double kRumbleReferenceSpeedMs = 15.0;  // the noise has its amplitude here ...
constexpr double kMaxRumbleGrowth = 2.0;          // ... and grows to twice that at 30 m/s
// Keeps the correlation time noiseLength / v finite at a standstill: concrete's 6 m at or below
// 0.5 m/s gives 12 s.
constexpr double kMinRollingSpeedMs = 0.5;

}  // namespace

// Returns a reference to one of the file's constexpr sets, so the pointer kept in GroundStep stays
// valid. Several type numbers share a set, and any number not listed, negative ones included, gets
// grass.
const SurfaceSet& surfaceSet(std::int32_t type) {
  switch (type) {
    case 0: return kConcrete;
    case 2: return kWater;
    case 3: return kBumpyGrass;
    case 4: case 15: case 17: case 19: case 23: return kAsphalt;
    case 8: case 9: return kSnow;
    case 10: case 11: case 12: case 13: case 21: case 22: return kDirt;
    case 14: return kGravel;
    case 16: case 20: return kPlanks;
    case 18: return kBrick;
    default: return kGrass;
  }
}

// Joints: u is the position within the current joint period, and in its first 0.1 m a triangular
// dip peaks at u = 0.05. For example, concrete (6 m) at x = 12.03 gives n = 2, u = 0.03 and dip =
// 1 - |0.6 - 1| = 0.6. The joint hash uses seed 0 rather than k, so every channel meets the same
// joint depth. Bumps: the hash of each whole metre decides whether it holds one, where it starts
// and how high it is.
double roadHeight(double x, int k, const SurfaceSet& s) {
  double height = 0;
  if (s.jointSpacing > 0) {
    const double n = std::floor(x / s.jointSpacing);
    const double u = x - n * s.jointSpacing;
    if (u < kJointWidthMetres) {
      const double dip = 1.0 - std::fabs(2.0 * u / kJointWidthMetres - 1.0);
      height -= dip * (roadHash(0, static_cast<std::int64_t>(n)) + 0.5) * s.jointDepth;
    }
  }
  if (s.bumpChance > 0) {
    const double m = std::floor(x);
    const auto mi = static_cast<std::int64_t>(m);
    if (roadHash(static_cast<std::uint32_t>(k), mi) < s.bumpChance) {
      const double u = x - m - kBumpStartSpanMetres * roadHash(static_cast<std::uint32_t>(k + 4), mi);
      if (u > 0 && u < kBumpLengthMetres) {
        height += std::sin(kPi * u / kBumpLengthMetres) *
                  (roadHash(static_cast<std::uint32_t>(k + 2), mi) + 0.5) * s.bumpHeight;
      }
    }
  }
  return height;
}

// A worked case with track 2.5: at lateral 1.25 a main wheel is right over the lights, giving
// 0.1524 / 0.3048 = 0.5. At lateral 1.4, 1.25 + 0.1524 - 1.4 = 0.0024 gives about 0.008. Beyond
// 1.4024 the result is 0, and a track of zero or less also gives 0.
double centrelineLightOverlap(double lateralMetres, double t) {
  const double lateral = std::fabs(lateralMetres);
  if (lateral - t / 2 > kLightReachMetres || t <= 0) return 0;
  return std::clamp(std::min(t, t / 2 + kLightReachMetres - lateral) /
                        std::min(t, kLightFullOverlapMetres), 0.0, 1.0);
}

// A cos² hump 0.3 m long, peaking at 6 mm times the overlap. For example, along = 22.86 gives n =
// 1 and d = 0, which is full height.
double centrelineLightHeight(double along, double overlap) {
  if (overlap <= 0) return 0;
  // Lights stand at (n + 0.5) x 15.24 m from the start.
  const double n = std::floor(along / kLightSpacingMetres);
  const double d = along - (n + 0.5) * kLightSpacingMetres;
  if (std::fabs(d) >= kLightLengthMetres / 2) return 0;
  const double c = std::cos(kPi * d / kLightLengthMetres);
  return kLightHeightMetres * overlap * c * c;
}

// The coarse noise's corner time is a length over speed, so its roughness stays fixed in distance
// rather than in time. Its spread grows with speed by the same growth factor as the fine noise.
double GroundResponse::channelHeight(int k, double x, const GroundStep& in, double lightAlong,
                                     double h) {
  const SurfaceSet& s = *in.surface;
  const double v = std::max(in.groundSpeedMs, 0.0);
  const double growth = std::min(v / kRumbleReferenceSpeedMs, kMaxRumbleGrowth);
  const double corner = s.noiseLength / std::max(v, kMinRollingSpeedMs);
  double height = roadHeight(x, k, s) + coarse_[k].step(rng_, s.noiseAmplitude * growth, corner, h);
  if (in.onRunway) height += centrelineLightHeight(lightAlong, in.lightOverlap);
  return height;
}

// A non-positive step returns an empty feel and advances nothing. Off the ground the rumble
// multiplier eases toward 0 with a 0.25 s lag, so the shaking dies away.
GroundFeel GroundResponse::step(const GroundStep& in, const AircraftFactors& f, double h) {
  GroundFeel feel;
  if (h <= 0) return feel;
  smoothedRumble_ += lagFraction(h, kRumbleSmoothingSeconds) *
                     ((in.onGround ? in.rumble : 0.0) - smoothedRumble_);
  // In the air the last road heights fade out with the multiplier rather than jump to 0.
  double* raw = lastRaw_;
  // A null surface is handled like being airborne: the held heights are reused.
  if (in.onGround && in.surface) {
    const double v = std::max(in.groundSpeedMs, 0.0);
    distance_ += v * h;
    const double spacing = f.gearSpacingM;
    const double noseAlong = in.runwayAlongMetres + spacing * in.runwayDirection;
    // The nose samples the road spacing metres further on, so it meets each feature spacing / v
    // seconds before the mains. Its light position is offset by the spacing times the heading
    // cosine. The left and right mains share x but differ in k, so their bumps and noise differ
    // while their joints match.
    const double nose = channelHeight(0, distance_ + spacing, in, noseAlong, h);
    const double left = channelHeight(1, distance_, in, in.runwayAlongMetres, h);
    const double right = channelHeight(2, distance_, in, in.runwayAlongMetres, h);
    // Heavier aircraft roll on bigger tyres and longer struts: the road reaches them less.
    raw[0] = (nose + left + right) / 3.0 * f.massFactor;
    // Small-angle tilts in radians: a nose 0.01 m above both mains with 1.5 m spacing gives 0.0067
    // rad. deriveFactors keeps the spacing and the track positive.
    raw[1] = (nose - 0.5 * (left + right)) / spacing * f.massFactor;
    raw[2] = (left - right) / f.gearTrackM * f.massFactor;
    const double growth = std::min(v / kRumbleReferenceSpeedMs, kMaxRumbleGrowth);
    const double fineCorner = in.surface->fineLength / std::max(v, kMinRollingSpeedMs);
    const double fineAmplitude = in.surface->fineAmplitude * growth;
    // The rattle averages two separate fine noises; it takes the aircraft's rattle factor later,
    // at the acceleration.
    raw[3] = 0.5 * (fine_[0].step(rng_, fineAmplitude, fineCorner, h) +
                    fine_[1].step(rng_, fineAmplitude, fineCorner, h));
  }
  const double heave = raw[0] * smoothedRumble_, pitch = raw[1] * smoothedRumble_;
  const double roll = raw[2] * smoothedRumble_, rattle = raw[3] * smoothedRumble_;
  const double scale = f.frequencyScale;
  // The heave, pitch and roll resonators also take the wind's forcing. The rattle takes none and
  // keeps a fixed 13 Hz.
  const double heaveAcc =
      heave_.step(heave, in.windForce[0], kTwoPi * kHeaveHz * scale, kHeaveTwoZeta, h);
  feel.pitch = pitch_.step(pitch, in.windForce[1], kTwoPi * kPitchHz * scale, kPitchTwoZeta, h);
  feel.bank = roll_.step(roll, in.windForce[2], kTwoPi * kRollHz * scale, kRollTwoZeta, h);
  const double rattleAcc = rattle_.step(rattle, 0, kTwoPi * kRattleHz, kRattleTwoZeta, h);
  feel.accel[1] = heaveAcc + kRattleWeight * f.rattleFactor * rattleAcc;
  // Tilted on its gear, the aircraft leans the occupant into gravity.
  feel.accel[2] = kGravity * std::sin(pitch_.position());
  // Positive roll position yields a leftward push, the opposite sign of the pitch line above.
  feel.accel[0] = -kGravity * std::sin(roll_.position());
  return feel;
}

}  // namespace zelto::camera

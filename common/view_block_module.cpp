/*
 * Runs the module's side of the shared view block in place. The program publishes poses into two
 * alternating buffers, and readPose copies the buffer named by poseSequence, then checks that the
 * number did not move. publishAircraft and VariableSampler write their data under sequence words:
 * odd while writing, even when complete, with release ordering. Each call to publishAircraft also
 * offers the sampler a chance to write one ring sample. setTarget must come before any sample is
 * written. The variable mask is resolved once, at the first sample, and stored before sampleCount
 * first moves.
 */
#include "common/view_block_module.h"

#include <cstring>

#include "common/pose_math.h"
#include "common/shared_words.h"
#include "common/sim_fixed_point.h"

namespace zelto {
namespace {

constexpr int kPoseCopyAttempts = 3;
// Sets the low 47 bits, one for each variable slot, so stray bits above them from the source are
// dropped.
constexpr std::uint64_t kAllVariablesMask = (std::uint64_t{1} << kVariableCount) - 1;

// The aircraft sample's guarded part, from `aircraftTimestamp` to `pitch`.
struct AircraftSampleBody {
  std::int64_t timestamp;
  double latitude, longitude, altitude, heading, pitch;
};
static_assert(sizeof(AircraftSampleBody) == 48);
// This ties the struct to the block layout, so the single storeWords covers exactly
// aircraftTimestamp through pitch.
static_assert(offsetof(ViewBlock, pitch) + sizeof(double) - offsetof(ViewBlock, aircraftTimestamp) ==
              sizeof(AircraftSampleBody));

// A ring sample's guarded part, from `timestamp` to the last value.
struct VariableSampleBody {
  std::int64_t timestamp;
  double values[kVariableCount];
};
static_assert(sizeof(VariableSampleBody) == sizeof(VariableSample) - offsetof(VariableSample, timestamp));

}  // namespace

void setModuleStatus(ViewBlock& block, ModuleStatus status) {
  storeWordRelease(&block.moduleStatus, static_cast<std::uint32_t>(status));
}

bool readPose(ViewBlock& block, PoseRecord& out) {
  alignas(8) unsigned char copy[sizeof(PoseRecord)];
  for (int attempt = 0; attempt < kPoseCopyAttempts; ++attempt) {
    const std::uint32_t sequence = loadWordAcquire(&block.poseSequence);
    // Zero means the program has not published any pose yet.
    if (sequence == 0) return false;
    // For example, sequence 5 reads buffer 1. The copy goes into a local array, so `out` is
    // untouched when every attempt fails.
    loadWords(copy, &block.poseBuffers[sequence % 2], sizeof copy);
    acquireFence();
    // Any change of the number during the copy discards it, and the next attempt uses the newer
    // number.
    if (loadWordRelaxed(&block.poseSequence) == sequence) {
      std::memcpy(&out, copy, sizeof copy);
      return true;
    }
  }
  return false;
}

double poseAge(const PoseRecord& pose, std::int64_t nowCounter, double secondsPerTick) {
  return counterAgeSeconds(nowCounter, pose.timestamp, secondsPerTick);
}

void publishAircraft(ViewBlock& block, const SimAircraftState& aircraft, std::int64_t nowCounter,
                     VariableSampler* sampler) {
  const AircraftSampleBody body{nowCounter,
                                latitudeDegFromSim(aircraft.latitude),
                                longitudeDegFromSim(aircraft.longitude),
                                altitudeMetresFromSim(aircraft.altitude),
                                angleUnitsFromSim(aircraft.heading),
                                angleUnitsFromSim(aircraft.pitch)};
  const std::uint32_t q = loadWordRelaxed(&block.aircraftSequence);
  // With q = 4, readers see 5 while the body is written and 6 afterwards.
  storeWordRelaxed(&block.aircraftSequence, q + 1);
  releaseFence();
  storeWords(&block.aircraftTimestamp, &body, sizeof body);
  storeWordRelease(&block.aircraftSequence, q + 2);
  if (sampler) sampler->offer(nowCounter);
}

void recordMenuPick(ViewBlock& block, std::uint32_t viewMode) {
  const std::uint32_t old = loadWordRelaxed(&block.menuViewCommand);
  // From old 0x00000305 (3 picks, mode 5), a pick of mode 2 stores 0x00000402. The counter wraps
  // after 2^24 picks.
  storeWordRelease(&block.menuViewCommand, (viewMode & 0xFFu) | (((old >> 8) + 1) << 8));
}

void VariableSampler::setTarget(ViewBlock* block, VariableSource* source, double countsPerSecond) {
  block_ = block;
  source_ = source;
  // For example, a 10 MHz counter gives 50,000 ticks.
  minSpacingTicks_ = kMinSpacingSeconds * countsPerSecond;
  // Both flags are cleared, so a new target resolves its variables again and its first offer
  // writes at once.
  resolved_ = false;
  hasSample_ = false;
}

void VariableSampler::clearTarget() {
  block_ = nullptr;
  source_ = nullptr;
}

void VariableSampler::offer(std::int64_t nowCounter) {
  if (!block_ || !source_) return;
  if (hasSample_) {
    // The difference is taken in unsigned arithmetic, so a counter that wraps gives a correct,
    // defined result.
    const auto elapsed = static_cast<std::int64_t>(static_cast<std::uint64_t>(nowCounter) -
                                                   static_cast<std::uint64_t>(lastSampleCounter_));
    if (static_cast<double>(elapsed) < minSpacingTicks_) return;
  }
  writeSample(nowCounter);
  hasSample_ = true;
  lastSampleCounter_ = nowCounter;
}

void VariableSampler::writeSample(std::int64_t nowCounter) {
  if (!resolved_) {
    availableMask_ = source_->resolveVariables() & kAllVariablesMask;
    resolved_ = true;
    // Stored before the sample count moves, so a reader that sees a sample sees the mask.
    storeWords(&block_->availableMask, &availableMask_, sizeof availableMask_);
  }
  VariableSampleBody body{nowCounter, {}};
  for (int i = 0; i < kVariableCount; ++i) {
    // Unresolved variables are written as 0.0; availableMask tells readers which values are real.
    body.values[i] = (availableMask_ >> i) & 1 ? source_->readVariable(i) : 0.0;
  }
  const std::uint32_t n = loadWordRelaxed(&block_->sampleCount);
  // n counts every sample ever written. n = 70 goes to slot 6, with sequence 141 during the write
  // and 142 after, so a reader can tell which lap the slot holds.
  VariableSample& slot = block_->samples[n % kRingSlots];
  storeWordRelaxed(&slot.sequence, 2 * n + 1);
  releaseFence();
  storeWords(&slot.timestamp, &body, sizeof body);
  storeWordRelease(&slot.sequence, 2 * n + 2);
  // The count moves only after the slot is complete.
  storeWordRelease(&block_->sampleCount, n + 1);
}

}  // namespace zelto

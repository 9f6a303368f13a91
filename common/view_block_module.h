// The module's side of the shared view block, used in place inside the simulator's process.
//
// The program writes the pose and reads everything else with cross-process memory access at any
// moment; no lock is shared. Every multi-word item is guarded by a sequence word, and every word
// here is read and written whole (common/shared_words.h).
#pragma once

#include <cstdint>

#include "common/view_block.h"

namespace zelto {

void setModuleStatus(ViewBlock& block, ModuleStatus status);

// Copies the newest complete pose: at most 3 copies while the program keeps publishing. False
// when none could be copied whole or no pose was ever written (poseSequence 0).
bool readPose(ViewBlock& block, PoseRecord& out);

// Seconds from the pose's time stamp to `nowCounter`.
double poseAge(const PoseRecord& pose, std::int64_t nowCounter, double secondsPerTick);

// The aircraft as the simulator holds it: fixed-point position and 32-bit angles.
struct SimAircraftState {
  std::int64_t latitude;   // degrees * 111130.5555... * 2^32
  std::int64_t longitude;  // degrees * 2^64 / 360
  std::int64_t altitude;   // metres * 2^32
  std::uint32_t heading;   // 2^32 = one revolution
  std::uint32_t pitch;
};

// Reads the simulator's variables for the ring; supplied by the module's variable access.
class VariableSource {
 public:
  virtual ~VariableSource() = default;
  // Looks up the variable table once; bit i set = variable i of kSimVariables can be read.
  virtual std::uint64_t resolveVariables() = 0;
  // The current value of a resolved variable, in its table unit.
  virtual double readVariable(int index) = 0;
};

// Stores a variable sample into the block's ring at most once per 5 ms of counter ticks.
class VariableSampler {
 public:
  static constexpr double kMinSpacingSeconds = 0.005;

  // Starts sampling from `source` into `block`'s ring; `countsPerSecond` is the counter frequency.
  void setTarget(ViewBlock* block, VariableSource* source, double countsPerSecond);
  // Stops all sampling (the module's shutdown).
  void clearTarget();
  bool hasTarget() const { return block_ != nullptr; }

  // Writes one sample unless the last one is younger than the minimum spacing.
  void offer(std::int64_t nowCounter);

 private:
  void writeSample(std::int64_t nowCounter);

  ViewBlock* block_ = nullptr;
  VariableSource* source_ = nullptr;
  double minSpacingTicks_ = 0;
  bool resolved_ = false;
  std::uint64_t availableMask_ = 0;
  bool hasSample_ = false;
  std::int64_t lastSampleCounter_ = 0;
};

// Writes the aircraft sample under its sequence lock, then offers a variable sample to `sampler`
// (when given).
void publishAircraft(ViewBlock& block, const SimAircraftState& aircraft, std::int64_t nowCounter,
                     VariableSampler* sampler);

// Records a pick of one of the module's view-menu entries: the low byte is the view mode, the
// upper 24 bits count the picks.
void recordMenuPick(ViewBlock& block, std::uint32_t viewMode);

}  // namespace zelto

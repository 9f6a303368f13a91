// The program's side of the shared view block, over cross-process memory access.
//
// The block lives in the module inside the simulator's process. Every operation but readHeader
// needs the Ready state; any failed read drops the link to NotFound, and a failed header read also
// forgets the block's address so that the attach logic looks it up again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "common/view_block.h"
#include "simlink/process_memory.h"

namespace zelto {

enum class LinkState : std::uint32_t {
  NotFound = 0,      // no block known, or it could not be read
  WrongVersion = 1,  // another Zelto's module
  NotReady = 2,      // the module has not initialised (or has shut down)
  Refused = 3,       // the module refused the simulator's build
  Ready = 4,
};

// The aircraft sample published by the module. `ageSeconds` is never below 0.
struct AircraftSample {
  bool valid = false;  // copied whole, written at least once and at most 1.0 s old
  double latitudeDeg = 0;
  double longitudeDeg = 0;
  double altitudeMetres = 0;
  double headingUnits = 0;  // angle units in [-32768, 32768)
  double pitchUnits = 0;
  double ageSeconds = 0;
};

// Receives each complete new ring sample with the mask of resolved variables.
using VariableSampleSink = std::function<void(const VariableSample& sample, std::uint64_t availableMask)>;

class ViewBlockLink {
 public:
  static constexpr double kAircraftSampleMaxAgeSeconds = 1.0;

  // Both reset the link to NotFound. A null process or a 0 address means unknown.
  void setProcess(ProcessMemory* memory);
  void setBlockAddress(std::uint32_t address);

  std::uint32_t blockAddress() const { return address_; }
  LinkState state() const { return state_; }
  bool isReady() const { return state_ == LinkState::Ready; }
  std::uint32_t lastPoseSequence() const { return lastPoseSequence_; }

  // Reads the 16 header bytes and classifies the link; on Ready takes the pose sequence.
  LinkState readHeader();

  // Writes the record into the buffer the module is not reading, then publishes its number.
  bool writePose(const PoseRecord& pose);

  // Hands every complete sample from `cursor` on to `sink` and advances `cursor` past them. A
  // reader more than 64 samples behind skips to the 64 newest; a cursor beyond the count (the
  // simulator restarted) starts again at 0. A torn slot is skipped for good.
  //
  // The fields before the ring (the aircraft sample, the menu word, the ring's count and mask)
  // come in one copy, which the next readAircraftSample and readMenuViewCommand each use once:
  // called first in a tick, it saves them their own reads. Under Wine every transfer stops the
  // simulator's main thread while the Wine server attaches to it.
  bool readVariableSamples(std::uint32_t& cursor, const VariableSampleSink& sink);
  AircraftSample readAircraftSample(std::int64_t nowCounter, double secondsPerTick);
  bool readMenuViewCommand(std::uint32_t& word);

 private:
  // The block from the aircraft sample to the ring's mask, as one copy.
  struct FrontBytes {
    std::uint32_t aircraftSequence;  // sequence lock; odd while written
    std::uint32_t reserved1;
    std::int64_t aircraftTimestamp;
    double latitude, longitude, altitude, heading, pitch;
    std::uint32_t menuViewCommand;
    std::uint32_t reserved2;
    std::uint32_t sampleCount;
    std::uint32_t reserved3;
    std::uint64_t availableMask;
  };
  static_assert(sizeof(FrontBytes) == block_offset::kSamples - block_offset::kAircraftSample);
  static_assert(offsetof(FrontBytes, pitch) + 8 == block_offset::kAircraftSampleSize);
  static_assert(offsetof(FrontBytes, menuViewCommand) == block_offset::kMenuViewCommand - block_offset::kAircraftSample);
  static_assert(offsetof(FrontBytes, sampleCount) == block_offset::kSampleCount - block_offset::kAircraftSample);
  static_assert(offsetof(FrontBytes, availableMask) == block_offset::kAvailableMask - block_offset::kAircraftSample);

  struct Front {
    FrontBytes bytes{};
    bool aircraftWhole = false;  // the aircraft sample was not being written during the copy
    bool aircraftTaken = false;
    bool menuTaken = false;
  };

  bool readFront();
  bool read(std::uint32_t offset, void* out, std::uint32_t size);
  bool write(std::uint32_t offset, const void* data, std::uint32_t size);

  ProcessMemory* memory_ = nullptr;
  std::uint32_t address_ = 0;
  LinkState state_ = LinkState::NotFound;
  std::uint32_t lastPoseSequence_ = 0;
  std::optional<Front> front_;
};

}  // namespace zelto

// The shared view block: the one record through which the program and the module talk.
//
// It lives in the module's static data inside the simulator's process (export "ZeltoFineView");
// the program reaches it with cross-process reads and writes. The layout below is the format:
// every offset is checked at compile time, on both sides, natively and in the 32-bit build.
//
// Units: linear 1/256 metre; angle 1/65536 revolution; time stamps are performance-counter
// values, shared by both processes on one machine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelto {

inline constexpr std::uint32_t kViewBlockMagic = 0x5646584B;  // "KXFV" read as a little-endian u32
inline constexpr std::uint32_t kViewBlockVersion = 10;
inline constexpr char kViewBlockExport[] = "ZeltoFineView";

enum class ModuleStatus : std::uint32_t { Off = 0, Ready = 1, Refused = 2 };

// Pose record flags.
inline constexpr std::uint16_t kPoseFlagWritten = 0x0001;  // always set by the program
inline constexpr std::uint16_t kPoseFlagActive = 0x0002;   // the program's own camera is in charge

// Shake added on top of the pose: value = sin-part * sin(2*pi*f*t + phase) + cos-part * cos(...).
struct Oscillator {
  float frequency;     // Hz; counts only in (0, 1000]
  float phase;         // radians at the record's time stamp
  float sinOffset[3];  // linear units
  float sinAngles[3];  // angle units: heading, pitch, bank
  float cosOffset[3];
  float cosAngles[3];
};

inline constexpr int kOscillatorCount = 8;

// The camera at the instant `timestamp`, extrapolated by the module to the moment of use.
// position: tower mode = metres east, up, north of `origin` (x256); interior and spot modes =
// eye offset in the aircraft's frame (x right, y up, z forward) from the mode's base eye point.
struct PoseRecord {
  std::int64_t timestamp;
  double position[3];    // linear units
  double velocity[3];    // linear units per second
  double angles[3];      // heading, pitch, bank in angle units
  double angleRates[3];  // angle units per second
  double origin[3];      // latitude deg, longitude deg, altitude m
  float zoom;            // wanted zoom, simulator raw scale
  std::uint16_t simZoom; // raw zoom the program read when it computed `zoom`
  std::uint16_t flags;
  Oscillator oscillators[kOscillatorCount];
};

inline constexpr int kVariableCount = 47;
inline constexpr int kRingSlots = 64;

struct VariableSample {
  std::uint32_t sequence;  // 2n+1 while sample n is written, 2n+2 when complete
  std::uint32_t reserved;
  std::int64_t timestamp;
  double values[kVariableCount];
};

struct ViewBlock {
  std::uint32_t magic;
  std::uint32_t version;
  std::uint32_t moduleStatus;
  std::uint32_t poseSequence;  // number of the last complete pose; buffer = sequence mod 2
  PoseRecord poseBuffers[2];
  std::uint32_t aircraftSequence;  // sequence lock; odd while written
  std::uint32_t reserved1;
  std::int64_t aircraftTimestamp;
  double latitude;   // degrees, north positive
  double longitude;  // degrees, east positive
  double altitude;   // metres
  double heading;    // angle units in [-32768, 32768)
  double pitch;      // angle units in [-32768, 32768)
  std::uint32_t menuViewCommand;  // bits 0-7 view mode of the last pick, bits 8-31 pick counter
  std::uint32_t reserved2;
  std::uint32_t sampleCount;
  std::uint32_t reserved3;
  std::uint64_t availableMask;  // bit i: variable i was resolved
  VariableSample samples[kRingSlots];
};

// ---- Layout checks: these offsets are the format shared with the other process. ----------
static_assert(sizeof(Oscillator) == 56);
static_assert(offsetof(Oscillator, phase) == 4);
static_assert(offsetof(Oscillator, sinOffset) == 8);
static_assert(offsetof(Oscillator, sinAngles) == 20);
static_assert(offsetof(Oscillator, cosOffset) == 32);
static_assert(offsetof(Oscillator, cosAngles) == 44);

static_assert(sizeof(PoseRecord) == 584);
static_assert(offsetof(PoseRecord, timestamp) == 0);
static_assert(offsetof(PoseRecord, position) == 8);
static_assert(offsetof(PoseRecord, velocity) == 32);
static_assert(offsetof(PoseRecord, angles) == 56);
static_assert(offsetof(PoseRecord, angleRates) == 80);
static_assert(offsetof(PoseRecord, origin) == 104);
static_assert(offsetof(PoseRecord, zoom) == 128);
static_assert(offsetof(PoseRecord, simZoom) == 132);
static_assert(offsetof(PoseRecord, flags) == 134);
static_assert(offsetof(PoseRecord, oscillators) == 136);

static_assert(sizeof(VariableSample) == 392);
static_assert(offsetof(VariableSample, timestamp) == 8);
static_assert(offsetof(VariableSample, values) == 16);

static_assert(offsetof(ViewBlock, magic) == 0);
static_assert(offsetof(ViewBlock, version) == 4);
static_assert(offsetof(ViewBlock, moduleStatus) == 8);
static_assert(offsetof(ViewBlock, poseSequence) == 12);
static_assert(offsetof(ViewBlock, poseBuffers) == 16);
static_assert(offsetof(ViewBlock, poseBuffers) + sizeof(PoseRecord) == 600);
static_assert(offsetof(ViewBlock, aircraftSequence) == 1184);
static_assert(offsetof(ViewBlock, reserved1) == 1188);
static_assert(offsetof(ViewBlock, aircraftTimestamp) == 1192);
static_assert(offsetof(ViewBlock, latitude) == 1200);
static_assert(offsetof(ViewBlock, longitude) == 1208);
static_assert(offsetof(ViewBlock, altitude) == 1216);
static_assert(offsetof(ViewBlock, heading) == 1224);
static_assert(offsetof(ViewBlock, pitch) == 1232);
static_assert(offsetof(ViewBlock, menuViewCommand) == 1240);
static_assert(offsetof(ViewBlock, reserved2) == 1244);
static_assert(offsetof(ViewBlock, sampleCount) == 1248);
static_assert(offsetof(ViewBlock, reserved3) == 1252);
static_assert(offsetof(ViewBlock, availableMask) == 1256);
static_assert(offsetof(ViewBlock, samples) == 1264);
static_assert(sizeof(ViewBlock) == 26352);

// Offsets the program uses for its partial cross-process reads and writes.
namespace block_offset {
inline constexpr std::uint32_t kHeaderSize = 16;
inline constexpr std::uint32_t kPoseSequence = offsetof(ViewBlock, poseSequence);
inline constexpr std::uint32_t kPoseBuffer0 = offsetof(ViewBlock, poseBuffers);
inline constexpr std::uint32_t kAircraftSample = offsetof(ViewBlock, aircraftSequence);
inline constexpr std::uint32_t kAircraftSampleSize = 56;  // sequence .. pitch
inline constexpr std::uint32_t kMenuViewCommand = offsetof(ViewBlock, menuViewCommand);
inline constexpr std::uint32_t kSampleCount = offsetof(ViewBlock, sampleCount);
inline constexpr std::uint32_t kAvailableMask = offsetof(ViewBlock, availableMask);
inline constexpr std::uint32_t kSamples = offsetof(ViewBlock, samples);
}  // namespace block_offset
static_assert(block_offset::kAircraftSample + block_offset::kAircraftSampleSize ==
              offsetof(ViewBlock, menuViewCommand));

// The block's image in the module file: magic, version, zeros elsewhere.
constexpr ViewBlock initialViewBlock() {
  ViewBlock block{};
  block.magic = kViewBlockMagic;
  block.version = kViewBlockVersion;
  return block;
}

}  // namespace zelto

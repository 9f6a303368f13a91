/*
 * Reads and writes the shared view block field by field through ProcessMemory, taking every offset
 * from block_offset. readHeader classifies the link and adopts the module's last pose sequence,
 * and writePose then alternates between two pose buffers, publishing each new number only after
 * its record is in place. Readers detect torn data with sequence locks: the aircraft sample must
 * show the same even sequence before and after a copy, and each ring slot must carry the sequence
 * expected for its sample number.
 */
#include "simlink/view_block_link.h"

#include <algorithm>
#include <cstring>

#include "common/pose_math.h"

namespace zelto {
namespace {

// After three torn copies the front is still cached, but it is marked as not whole.
constexpr int kAircraftCopyAttempts = 3;

struct Header {
  std::uint32_t magic;
  std::uint32_t version;
  std::uint32_t moduleStatus;
  std::uint32_t poseSequence;
};
static_assert(sizeof(Header) == block_offset::kHeaderSize);

// The slot is the sample number modulo kRingSlots; with 64 slots, sample 70 lands in slot 6.
std::uint32_t slotOffset(std::uint32_t sampleNumber) {
  return block_offset::kSamples + (sampleNumber % kRingSlots) * sizeof(VariableSample);
}

}  // namespace

void ViewBlockLink::setProcess(ProcessMemory* memory) {
  memory_ = memory;
  // A new process invalidates whatever the old block said, including any cached front.
  state_ = LinkState::NotFound;
  front_.reset();
}

void ViewBlockLink::setBlockAddress(std::uint32_t address) {
  address_ = address;
  state_ = LinkState::NotFound;
  front_.reset();
}

bool ViewBlockLink::read(std::uint32_t offset, void* out, std::uint32_t size) {
  // Every failed or impossible read drops the link to NotFound, so calls that need Ready stop
  // until readHeader succeeds again.
  if (memory_ && address_ != 0 && memory_->read(address_ + offset, out, size)) return true;
  state_ = LinkState::NotFound;
  return false;
}

bool ViewBlockLink::write(std::uint32_t offset, const void* data, std::uint32_t size) {
  // A failed write leaves the state as it was; only reads downgrade the link.
  return memory_ && address_ != 0 && memory_->write(address_ + offset, data, size);
}

LinkState ViewBlockLink::readHeader() {
  // Any cached front belongs to the earlier header check and is dropped first.
  front_.reset();
  Header header;
  if (!read(0, &header, sizeof header)) {
    // With the address at 0, every later read fails at once until setBlockAddress supplies a new
    // one.
    address_ = 0;
    return state_;
  }
  if (header.magic != kViewBlockMagic || header.version != kViewBlockVersion) {
    state_ = LinkState::WrongVersion;
  } else if (header.moduleStatus == static_cast<std::uint32_t>(ModuleStatus::Ready)) {
    state_ = LinkState::Ready;
    // The module's last published sequence is adopted, so the next writePose continues from that
    // number rather than from this program's own count.
    lastPoseSequence_ = header.poseSequence;
  } else if (header.moduleStatus == static_cast<std::uint32_t>(ModuleStatus::Refused)) {
    state_ = LinkState::Refused;
  } else {
    state_ = LinkState::NotReady;
  }
  return state_;
}

bool ViewBlockLink::writePose(const PoseRecord& pose) {
  if (!isReady()) return false;
  const std::uint32_t next = lastPoseSequence_ + 1;
  // The buffer follows the parity of the new number: sequence 7 goes into buffer 1, so the record
  // published last (6, in buffer 0) is not overwritten.
  const std::uint32_t buffer = block_offset::kPoseBuffer0 + (next % 2) * sizeof(PoseRecord);
  if (!write(buffer, &pose, sizeof pose)) return false;
  // The number is published only after the record is written. If either write fails,
  // lastPoseSequence_ stays unchanged, and the next call rewrites the same buffer with the same
  // number.
  if (!write(block_offset::kPoseSequence, &next, sizeof next)) return false;
  lastPoseSequence_ = next;
  return true;
}

// Copies the front, and copies it again (three times at most) while the module was writing the
// aircraft sample: its sequence is read again after each copy. Within one copy the count comes
// before the mask, so the mask covers every sample the count does.
bool ViewBlockLink::readFront() {
  front_.reset();
  if (!isReady()) return false;
  Front f;
  // The loop also stops at the first whole copy; a failed read returns false and leaves front_
  // empty.
  for (int attempt = 0; attempt < kAircraftCopyAttempts && !f.aircraftWhole; ++attempt) {
    std::uint32_t sequenceAgain = 0;
    if (!read(block_offset::kAircraftSample, &f.bytes, sizeof f.bytes)) return false;
    if (!read(block_offset::kAircraftSample, &sequenceAgain, sizeof sequenceAgain)) return false;
    // A copy is whole only when the sequence is unchanged across it and even: 12 then 12 passes,
    // but an odd 13 (being written) fails, and so does 12 then 14.
    f.aircraftWhole = f.bytes.aircraftSequence == sequenceAgain && sequenceAgain % 2 == 0;
  }
  front_ = f;
  return true;
}

AircraftSample ViewBlockLink::readAircraftSample(std::int64_t nowCounter, double secondsPerTick) {
  // A fresh front is read when none is cached, when this one's aircraft sample was already taken,
  // or when the link has left Ready; if that read fails, the sample is invalid.
  if ((!front_ || front_->aircraftTaken || !isReady()) && !readFront()) return AircraftSample{};
  // The sample is marked taken even when torn, so a second call in the same tick reads the block
  // again.
  front_->aircraftTaken = true;
  if (!front_->aircraftWhole) return AircraftSample{};
  const FrontBytes& bytes = front_->bytes;
  AircraftSample sample;
  sample.latitudeDeg = bytes.latitude;
  sample.longitudeDeg = bytes.longitude;
  sample.altitudeMetres = bytes.altitude;
  sample.headingUnits = bytes.heading;
  sample.pitchUnits = bytes.pitch;
  const double age = counterAgeSeconds(nowCounter, bytes.aircraftTimestamp, secondsPerTick);
  // The age is the time from the module's time stamp to nowCounter, and a negative result is
  // clamped to 0.
  sample.ageSeconds = age > 0 ? age : 0;
  // Sequence 0 means the sample was never written. A whole copy 1.2 s old is still invalid,
  // because it exceeds the 1.0 s limit.
  sample.valid = bytes.aircraftSequence != 0 && sample.ageSeconds <= kAircraftSampleMaxAgeSeconds;
  return sample;
}

bool ViewBlockLink::readMenuViewCommand(std::uint32_t& word) {
  if (!isReady()) return false;
  // Without an unused cached front, the menu word is read on its own from the block.
  if (!front_ || front_->menuTaken) return read(block_offset::kMenuViewCommand, &word, sizeof word);
  front_->menuTaken = true;
  word = front_->bytes.menuViewCommand;
  return true;
}

bool ViewBlockLink::readVariableSamples(std::uint32_t& cursor, const VariableSampleSink& sink) {
  // readFront always replaces any cached front, so the aircraft and menu fields used afterwards
  // come from the same copy as this count and mask.
  if (!readFront()) return false;
  const std::uint32_t count = front_->bytes.sampleCount;
  const std::uint64_t availableMask = front_->bytes.availableMask;
  // A cursor past the count means the count started again, so reading resumes from sample 0.
  if (cursor > count) cursor = 0;
  // With 64 slots, a count of 100 and a cursor of 20 leave 80 pending, so the cursor jumps to 36
  // and only the 64 newest samples are read.
  if (count - cursor > kRingSlots) cursor = count - kRingSlots;
  VariableSample sample;
  for (; cursor != count; ++cursor) {
    // A slot holds sample n completely when its sequence is 2n+2 (22 for sample 10); re-reading
    // the sequence after the copy catches a slot that was overwritten during it.
    const std::uint32_t complete = 2 * cursor + 2;
    std::uint32_t sequenceAgain = 0;
    if (!read(slotOffset(cursor), &sample, sizeof sample)) return false;
    if (!read(slotOffset(cursor), &sequenceAgain, sizeof sequenceAgain)) return false;
    // A torn or overwritten slot is not handed to the sink, but the cursor still moves past it.
    if (sample.sequence == complete && sequenceAgain == complete) sink(sample, availableMask);
  }
  return true;
}

}  // namespace zelto

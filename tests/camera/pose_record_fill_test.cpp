/*
 * Tests fillPoseRecord, which turns a CameraPoseState in metres and degrees, plus the aircraft's
 * own terms, into the pose record that the module reads. The first test puts the result in pose
 * buffer 1 of an initial ViewBlock and reads fields back by byte offset. It checks the scales (256
 * per metre, 65536/360 per degree), the sign flips on pitch and bank, the oscillator layout, and
 * that unused oscillator slots stay zero. The second test checks when the camera's zoom counts and
 * when the simulator's raw zoom wins.
 */
#include "camera/pose_record_fill.h"

#include <cstring>

#include <gtest/gtest.h>

namespace zelto::camera {
namespace {

constexpr double kUnitsPerDegree = 65536.0 / 360.0;

// Copies the bytes out with memcpy instead of casting the pointer, so a read at any offset avoids
// alignment and aliasing trouble.
template <class T>
T at(const unsigned char* bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

// The record as the module finds it: in pose buffer 1 of the shared block, read by offset.
TEST(PoseRecordFillTest, BytesInTheBlockCarryUnitsAndSigns) {
  CameraPoseState camera;
  camera.offsetMetres[0] = 1.5;
  camera.offsetMetres[1] = -0.25;
  camera.offsetMetres[2] = 2.0;
  camera.offsetRateMetres[2] = 0.5;
  camera.headingDeg = 90;
  camera.pitchDeg = 10;   // up
  camera.bankDeg = -20;   // left
  camera.pitchRateDeg = 2;
  camera.origin = {46.5, 14.25, 320.0};
  camera.holdsZoom = true;
  camera.zoom = 100.5;
  camera.zoomReference = 101;
  camera.oscillators[2].frequencyHz = 12.5;
  camera.oscillators[2].phaseRad = 0.75;
  camera.oscillators[2].sinOffsetMetres[1] = 0.01;
  camera.oscillators[2].sinAnglesDeg[0] = 0.5;
  camera.oscillators[2].sinAnglesDeg[1] = 0.5;
  camera.oscillators[2].cosAnglesDeg[2] = -1.0;
  camera.oscillators[2].cosOffsetMetres[0] = 0.02;
  AircraftTerms aircraft;
  aircraft.position[0] = 10;
  aircraft.angles[1] = 3;

  ViewBlock block = initialViewBlock();
  // Raw zoom 101 equals zoomReference, so the record should keep the camera's 100.5.
  block.poseBuffers[1] = fillPoseRecord(camera, aircraft, 123456789, 101, true);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
  const std::size_t r = 600;  // pose buffer 1

  EXPECT_EQ(at<std::int64_t>(bytes, r + 0), 123456789);
  // Camera offset and aircraft position add in units: 1.5 m × 256 + 10 = 394.
  EXPECT_DOUBLE_EQ(at<double>(bytes, r + 8), 1.5 * 256 + 10);
  EXPECT_DOUBLE_EQ(at<double>(bytes, r + 16), -64);
  EXPECT_DOUBLE_EQ(at<double>(bytes, r + 24), 512);
  EXPECT_DOUBLE_EQ(at<double>(bytes, r + 48), 128);  // velocity z
  EXPECT_DOUBLE_EQ(at<double>(bytes, r + 56), 16384);
  // The aircraft's pitch term of 3 adds to the negated camera pitch: 3 − 10 × 182.04.
  EXPECT_DOUBLE_EQ(at<double>(bytes, r + 64), 3 - 10 * kUnitsPerDegree);   // pitch up: negative
  EXPECT_DOUBLE_EQ(at<double>(bytes, r + 72), 20 * kUnitsPerDegree);       // bank left: positive
  EXPECT_DOUBLE_EQ(at<double>(bytes, r + 88), -2 * kUnitsPerDegree);       // pitch rate
  EXPECT_DOUBLE_EQ(at<double>(bytes, r + 104), 46.5);
  EXPECT_DOUBLE_EQ(at<double>(bytes, r + 112), 14.25);
  EXPECT_DOUBLE_EQ(at<double>(bytes, r + 120), 320.0);
  EXPECT_EQ(at<float>(bytes, r + 128), 100.5f);
  EXPECT_EQ(at<std::uint16_t>(bytes, r + 132), 101);
  EXPECT_EQ(at<std::uint16_t>(bytes, r + 134), 3);

  // Oscillator records are 56 bytes each and start 136 bytes into the record, so slot 2 begins at
  // 248.
  const std::size_t osc = r + 136 + 2 * 56;
  EXPECT_EQ(at<float>(bytes, osc + 0), 12.5f);
  EXPECT_EQ(at<float>(bytes, osc + 4), 0.75f);
  EXPECT_EQ(at<float>(bytes, osc + 12), static_cast<float>(0.01 * 256));             // sin offset y
  EXPECT_EQ(at<float>(bytes, osc + 20), static_cast<float>(0.5 * kUnitsPerDegree));  // heading kept
  EXPECT_EQ(at<float>(bytes, osc + 24), static_cast<float>(-0.5 * kUnitsPerDegree)); // pitch negated
  EXPECT_EQ(at<float>(bytes, osc + 32), static_cast<float>(0.02 * 256));             // cos offset x
  EXPECT_EQ(at<float>(bytes, osc + 52), static_cast<float>(1.0 * kUnitsPerDegree));  // bank negated
  // 584 − 136 = 448 bytes, which is eight 56-byte slots; every word outside slot 2 must read zero.
  for (std::size_t o = r + 136; o < r + 584; o += 4) {
    if (o >= osc && o < osc + 56) continue;
    EXPECT_EQ(at<std::uint32_t>(bytes, o), 0u) << "unused oscillator bytes at " << o - r;
  }
}

// With holdsZoom set, the camera's zoom is used only while the raw zoom equals zoomReference. A
// raw 40000 caps to 32767 and matches a reference of 32767. Without holdsZoom, the raw value
// passes through and flags reads 1.
TEST(PoseRecordFillTest, TheCamerasZoomCountsOnlyAgainstTheRawZoomItWasSetFor) {
  CameraPoseState camera;
  camera.holdsZoom = true;
  camera.zoom = 300.25;
  camera.zoomReference = 300;
  EXPECT_EQ(fillPoseRecord(camera, {}, 0, 300, true).zoom, 300.25f);
  EXPECT_EQ(fillPoseRecord(camera, {}, 0, 299, true).zoom, 299.0f) << "the simulator changed it";
  camera.zoomReference = 32767;
  EXPECT_EQ(fillPoseRecord(camera, {}, 0, 40000, true).zoom, 300.25f) << "a raw zoom above 32767 caps";
  camera.holdsZoom = false;
  EXPECT_EQ(fillPoseRecord(camera, {}, 0, 40000, false).zoom, 40000.0f);
  EXPECT_EQ(fillPoseRecord(camera, {}, 0, 40000, false).flags, 1);
}

}  // namespace
}  // namespace zelto::camera

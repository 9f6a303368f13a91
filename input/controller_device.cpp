/*
 * Turns raw controller readings into ControllerDevice records. fillXInputDevice builds a whole
 * record from one XInput pad reading. applyJoystickReading refreshes only the pressed triggers and
 * axis values of a DirectInput record whose identity, counts and present axes were set earlier.
 * Each hat becomes four direction triggers through hatHoldsDirection, stored after the buttons
 * from kHatButtonBase on. Axis values are scaled to fractions and clamped to [-1, 1], and an
 * absent axis reads 0.
 */
#include "input/controller_device.h"

#include <algorithm>

namespace zelto::input {
namespace {

constexpr std::uint32_t kHatCentred = 0xFFFF;
constexpr std::uint32_t kFullTurn = 36000;          // hundredths of a degree
constexpr std::uint32_t kDirectionStep = 9000;
// Each direction accepts angles within 6750 of its own. A diagonal at 4500 lies 4500 from both up
// (0) and right (9000), so it holds both.
constexpr std::uint32_t kDirectionHalfWidth = 6750;  // 13500 wide: neighbours overlap

constexpr double kStickFull = 32767.0;
constexpr double kTriggerFull = 255.0;
constexpr double kJoystickFull = 10000.0;

// XInput button word bits in the order of our buttons 0..9, then the d-pad as hat 0.
constexpr std::uint16_t kXInputButtonBits[] = {0x1000, 0x2000, 0x4000, 0x8000, 0x0100,
                                               0x0200, 0x0020, 0x0010, 0x0040, 0x0080};
// The order up, right, down, left makes index d match the hat direction numbering used for
// triggers.
constexpr std::uint16_t kXInputDpadBits[4] = {0x0001, 0x0008, 0x0002, 0x0004};  // up right down left
constexpr unsigned kXInputButtonCount = std::size(kXInputButtonBits);
constexpr unsigned kXInputAxisCount = 6;

double clampUnit(double v) { return std::clamp(v, -1.0, 1.0); }

}  // namespace

bool hatHoldsDirection(std::uint32_t hatValue, unsigned direction) {
  // Only the low word is compared, so a centred hat that reports extra high bits still reads
  // centred.
  if ((hatValue & 0xFFFF) == kHatCentred) return false;
  std::uint32_t angle = hatValue % kFullTurn;
  std::uint32_t target = direction * kDirectionStep;
  std::uint32_t apart = angle > target ? angle - target : target - angle;
  // The distance is taken the short way round the circle. For example, angle 33000 against up (0)
  // is 33000 apart, which folds to 3000, so up is held.
  if (apart > kFullTurn / 2) apart = kFullTurn - apart;
  return apart <= kDirectionHalfWidth;
}

void fillXInputDevice(unsigned user, const XInputPadReading& reading, ControllerDevice& device) {
  device.vendorId = 0;
  device.productId = 0;
  device.instance = static_cast<std::uint16_t>(user);
  device.name.clear();
  device.buttonCount = kXInputButtonCount;
  device.hatCount = 1;
  // Clearing first leaves every trigger beyond the 10 buttons and 4 d-pad directions up.
  device.down.fill(false);
  for (unsigned b = 0; b < kXInputButtonCount; ++b)
    device.down[b] = (reading.buttons & kXInputButtonBits[b]) != 0;
  for (unsigned d = 0; d < 4; ++d)
    device.down[kHatButtonBase + d] = (reading.buttons & kXInputDpadBits[d]) != 0;
  device.axisPresent.fill(false);
  std::fill_n(device.axisPresent.begin(), kXInputAxisCount, true);
  // Triggers run 0..255 and give 0..1 without clamping. A stick at -32768 gives slightly below -1,
  // which clampUnit brings back to -1. Slots 6 and 7 are the sliders, which are absent here and
  // stay 0.
  device.axisValue = {clampUnit(reading.thumbLX / kStickFull),
                      clampUnit(-(reading.thumbLY / kStickFull)),
                      reading.leftTrigger / kTriggerFull,
                      clampUnit(reading.thumbRX / kStickFull),
                      clampUnit(-(reading.thumbRY / kStickFull)),
                      reading.rightTrigger / kTriggerFull,
                      0.0,
                      0.0};
}

void applyJoystickReading(const JoystickReading& reading, ControllerDevice& device) {
  device.down.fill(false);
  // The min keeps the loop inside the reading's fixed arrays, even if a record holds a larger
  // count than they allow.
  unsigned buttons = std::min<unsigned>(device.buttonCount, kMaxControllerButtons);
  for (unsigned b = 0; b < buttons; ++b) device.down[b] = (reading.buttons[b] & 0x80) != 0;
  unsigned hats = std::min<unsigned>(device.hatCount, kMaxControllerHats);
  for (unsigned h = 0; h < hats; ++h)
    for (unsigned d = 0; d < 4; ++d)
      device.down[kHatButtonBase + 4 * h + d] = hatHoldsDirection(reading.hats[h], d);
  for (unsigned a = 0; a < kDeviceAxisLimit; ++a)
    device.axisValue[a] = device.axisPresent[a] ? clampUnit(reading.axisRaw[a] / kJoystickFull) : 0.0;
}

}  // namespace zelto::input

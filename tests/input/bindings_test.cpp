/*
 * Tests the binding functions that need no table: shaping a raw axis value into a speed, turning a
 * virtual-key code and extended flag into one key code, checking key bindings, the rules
 * BindingLists applies when keys, buttons and axes are added, and splitting a command mask by mode
 * or into a motion word. Each test is a table of cases or a short sequence of adds and lookups on
 * a fresh BindingLists.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "input/bindings.h"

namespace zelto::input {
namespace {

// deadzone and highZone are percentages of the axis half-range, so 10 means 0.1.
struct ShapeCase {
  std::uint8_t deadzone, highZone, flags;
  double raw, expected;
};

TEST(AxisShaping, Table) {
  // For a centred axis the cases read as: clamp the raw value to [-1, 1], return 0 inside the
  // deadzone and full speed inside the high zone, otherwise scale linearly between them; with
  // deadzone 10 and high zone 5, 0.5 gives (0.5 - 0.1) / (1 - 0.1 - 0.05) = 0.4 / 0.85. A slider
  // runs from its resting end (+1, or -1 with kAxisIdlesLow) to the other end, giving 0 down to
  // -1, and kAxisReverse flips the sign.
  const ShapeCase cases[] = {
      {10, 5, 0, -0.5, -0.4 / 0.85},            // centred axis, negative side
      {10, 5, 0, 0.5, 0.4 / 0.85},
      {10, 5, 0, 0.1, 0.0},                     // inside the deadzone
      {10, 5, 0, 0.95, 1.0},                    // inside the high zone
      {0, 0, 0, 2.0, 1.0},                      // clamped
      {0, 0, 0, -7.0, -1.0},
      {45, 45, 0, 0.45, 0.0},                   // the widest zones leave a step at the middle
      {45, 45, 0, 0.55, 1.0},
      {45, 45, 0, -0.56, -1.0},
      {0, 0, kAxisSlider, 1.0, 0.0},            // a slider rests at +1 ...
      {0, 0, kAxisSlider, -1.0, -1.0},          // ... and gives full speed at the far end
      {0, 0, kAxisSlider | kAxisReverse, -1.0, 1.0},
      {0, 0, kAxisSlider, 0.0, -0.5},
      {0, 0, kAxisSlider | kAxisIdlesLow, -1.0, 0.0},
      {0, 0, kAxisSlider | kAxisIdlesLow, 1.0, -1.0},
      {20, 0, kAxisSlider | kAxisIdlesLow, -0.7, 0.0},  // |(-0.7) - (-1)| / 2 = 0.15 < 0.2
      {0, 0, kAxisReverse, 0.25, -0.25},
  };
  for (const ShapeCase& c : cases) {
    AxisBinding b;
    b.deadzone = c.deadzone;
    b.highZone = c.highZone;
    b.flags = c.flags;
    EXPECT_NEAR(shapeAxisValue(b, c.raw), c.expected, 1e-12)
        << "dz " << int(c.deadzone) << " hz " << int(c.highZone) << " flags " << int(c.flags)
        << " raw " << c.raw;
  }
}

// A NaN reading must not leak into motion; it shapes to 0.
TEST(AxisShaping, NotANumberGivesNothing) {
  EXPECT_EQ(shapeAxisValue(AxisBinding{}, std::nan("")), 0.0);
}

TEST(CanonicalKeyCode, Table) {
  struct Case {
    std::uint32_t vk;
    bool extended;
    std::uint16_t expected;
  };
  // Without the extended flag, the navigation keys come from the numeric keypad and map to the
  // keypad codes 0x60 to 0x69 and 0x6E. Generic Shift, Ctrl and Alt become their left or right
  // codes (160 to 165) by the extended flag, keypad Enter gets 269, and codes of 0xFF or more give
  // 0.
  const Case cases[] = {
      {0x0D, true, 269},   {0x0D, false, 0x0D},  // keypad Enter vs main Enter
      {0x26, false, 0x68}, {0x26, true, 0x26},   // keypad 8 vs the arrow block
      {0x2D, false, 0x60}, {0x23, false, 0x61}, {0x28, false, 0x62}, {0x22, false, 0x63},
      {0x25, false, 0x64}, {0x0C, false, 0x65}, {0x27, false, 0x66}, {0x24, false, 0x67},
      {0x21, false, 0x69}, {0x2E, false, 0x6E}, {0x2E, true, 0x2E},
      {0x10, false, 160},  {0x11, false, 162},  {0x11, true, 163},
      {0x12, false, 164},  {0x12, true, 165},   {0xA1, false, 0xA1},
      {0x41, false, 0x41}, {0xFE, false, 0xFE}, {0xFF, false, 0},    {0x1234, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(canonicalKeyCode(c.vk, c.extended), c.expected) << std::hex << c.vk << " " << c.extended;
}

TEST(KeyBindingValidity, Table) {
  struct Case {
    KeyBinding binding;
    bool valid;
  };
  // The cases refuse codes 0, 1, 2, 255 and 270 and any modifier mask above 7, accept 269, 384 and
  // 385, and accept or refuse the modifier-key codes 160 to 165 depending on the mask paired with
  // them.
  const Case cases[] = {
      {{1, 0}, false},   {{2, 0}, false},   {{3, 0}, true},    {{254, 0}, true},
      {{255, 0}, false}, {{0, 0}, false},   {{269, 7}, true},  {{270, 0}, false},
      {{384, 0}, true},  {{385, 0}, true},  {{386, 0}, false}, {{0x41, 8}, false},
      {{160, 1}, false}, {{161, 2}, true},  {{162, 2}, false}, {{163, 5}, true},
      {{164, 4}, false}, {{165, 3}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isValidKeyBinding(c.binding), c.valid) << c.binding.key << "/" << c.binding.modifiers;
}

// Wheel codes can't drive held movement or mouse look, but they can drive zoom and one-shot
// commands. The same binding added twice to one command is refused, and so is an out-of-range
// command.
TEST(AddingRules, WheelMayZoomAndFireOnceButNotBeHeld) {
  BindingLists lists;
  EXPECT_FALSE(lists.addKey(kMoveForward, {kKeyWheelUp, 0}));
  EXPECT_FALSE(lists.addKey(kMouseLook, {kKeyWheelDown, 0}));
  EXPECT_TRUE(lists.addKey(kZoomIn, {kKeyWheelUp, 0}));
  EXPECT_TRUE(lists.addKey(kZoomOut, {kKeyWheelDown, kModCtrl}));
  EXPECT_TRUE(lists.addKey(kNextViewpoint, {kKeyWheelUp, 0}));
  EXPECT_FALSE(lists.addKey(kNextViewpoint, {kKeyWheelUp, 0}));  // duplicate
  EXPECT_TRUE(lists.addKey(kMoveForward, {0x41, 0}));
  EXPECT_FALSE(lists.addKey(kCommandCount, {0x41, 0}));
  // commandsOfKey ORs the bits of every command the key is bound to.
  EXPECT_EQ(lists.commandsOfKey({kKeyWheelUp, 0}), commandBit(kZoomIn) | commandBit(kNextViewpoint));
}

TEST(AddingRules, ButtonsAndAxes) {
  BindingLists lists;
  // Button fields are vendor, product, instance, button number and modifiers.
  const ButtonBinding hatLeft{0x046D, 0xC215, 1, 143, kModShift};
  EXPECT_TRUE(lists.addButton(kPanLeft, hatLeft));
  EXPECT_FALSE(lists.addButton(kPanLeft, hatLeft));
  EXPECT_TRUE(lists.addButton(kPanRight, hatLeft));
  // Button numbers above 143 and modifier masks above 7 are refused.
  EXPECT_FALSE(lists.addButton(kPanLeft, {0, 0, 0, 144, 0}));
  EXPECT_FALSE(lists.addButton(kPanLeft, {0, 0, 0, 1, 8}));
  EXPECT_EQ(lists.commandsOfButton(hatLeft), commandBit(kPanLeft) | commandBit(kPanRight));
  ButtonBinding otherModifiers = hatLeft;
  otherModifiers.modifiers = 0;
  // Button lookup requires the exact modifiers, so the same button with none matches no command.
  EXPECT_EQ(lists.commandsOfButton(otherModifiers), 0u);

  AxisBinding x{0, 0, 0, 0, 0, 10, 0, 0};
  EXPECT_TRUE(lists.addAxis(kAxisLeftRight, x));
  AxisBinding sameSourceOtherZones = x;
  sameSourceOtherZones.deadzone = 20;
  // Axis duplicates are judged by their source, not their zones, so the same source with a
  // different deadzone is refused; axesOf still finds it and returns a bit per axis.
  EXPECT_FALSE(lists.addAxis(kAxisLeftRight, sameSourceOtherZones));
  EXPECT_EQ(lists.axesOf(sameSourceOtherZones), 1u << kAxisLeftRight);
  // Refused in turn: device axis 8, modifiers 8, deadzone 46, high zone 46 and flags 8; the
  // largest accepted values follow.
  const AxisBinding refused[] = {{0, 0, 0, 8, 0, 0, 0, 0}, {0, 0, 0, 1, 8, 0, 0, 0},
                                 {0, 0, 0, 1, 0, 46, 0, 0}, {0, 0, 0, 1, 0, 0, 46, 0},
                                 {0, 0, 0, 1, 0, 0, 0, 8}};
  for (const AxisBinding& b : refused) EXPECT_FALSE(lists.addAxis(kAxisZoom, b));
  EXPECT_TRUE(lists.addAxis(kAxisZoom, {0, 0, 0, 1, 0, 45, 45, 7}));
  EXPECT_FALSE(lists.addAxis(kAxisCount, x));
}

TEST(Commands, SplitByModeAndMotionWord) {
  const std::uint32_t mask = commandBit(kMoveForward) | commandBit(kNextViewpoint) |
                             commandBit(kSaveViewpoint) | commandBit(kMouseLook);
  // kModeOff keeps nothing from the mask.
  EXPECT_EQ(splitCommands(mask, kModeOff).held | splitCommands(mask, kModeOff).oneShot, 0u);
  const CommandSplit switching = splitCommands(mask, kModeSwitchingOnly);
  EXPECT_EQ(switching.held, 0u);
  EXPECT_EQ(switching.oneShot, commandBit(kNextViewpoint));
  const CommandSplit all = splitCommands(mask, kModeAll);
  EXPECT_EQ(all.held, commandBit(kMoveForward) | commandBit(kMouseLook));
  EXPECT_EQ(all.oneShot, commandBit(kNextViewpoint) | commandBit(kSaveViewpoint));
  EXPECT_EQ(motionWordOf(commandBit(kRollLeft) | commandBit(kZoomOut) | commandBit(kPanRight)),
            motion::kRollLeft | motion::kZoomOut | motion::kPanRight);
  // Bits without a motion counterpart are dropped, so even a full mask stays within 0x7FFF.
  EXPECT_EQ(motionWordOf(0xFFFFFFFFu), 0x7FFFu);
}

}  // namespace
}  // namespace zelto::input

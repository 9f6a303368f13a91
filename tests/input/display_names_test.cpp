/*
 * Checks the text shown for bindings. Key and mouse triggers carry Ctrl, Shift and Alt prefixes.
 * Controllers are named by product, told apart by vendor and product ids and an instance number.
 * Buttons, hats and axes follow, with optional flags, and lists are joined with commas. The last
 * tests check the verdicts and messages of checkAddToCommand when a trigger is added to a command
 * from the bindings page, with the uses of a key gathered from a BindingTable.
 */
#include <gtest/gtest.h>

#include "input/binding_conflicts.h"
#include "input/binding_table.h"
#include "input/display_names.h"

namespace zelto::input {
namespace {

TEST(DisplayNames, Keys) {
  EXPECT_EQ(keyBindingName({kKeyMiddleButton, 0}), L"Middle mouse button");
  EXPECT_EQ(keyBindingName({kKeySideButton1, kModShift}), L"Shift+Mouse button 4");
  EXPECT_EQ(keyBindingName({kKeySideButton2, 0}), L"Mouse button 5");
  // Modifiers come in the fixed order Ctrl, Shift, Alt, joined to the trigger with plus signs.
  EXPECT_EQ(keyBindingName({kKeyWheelUp, kModCtrl | kModShift | kModAlt}),
            L"Ctrl+Shift+Alt+Mouse wheel up");
  EXPECT_EQ(keyBindingName({kKeyWheelDown, kModAlt}), L"Alt+Mouse wheel down");
  EXPECT_EQ(keyBindingName({0x07, kModCtrl}), L"Ctrl+Key 0x07");  // unassigned: no scan code
#ifdef _WIN32
  EXPECT_EQ(keyName(0x41), L"A");
  EXPECT_NE(keyName(kKeyKeypadEnter), keyName(0x0D));  // the extended bit tells them apart
  EXPECT_NE(keyName(0x26), keyName(0x68));
#else
  EXPECT_EQ(keyName(kKeyKeypadEnter), L"Key 0x0D");  // no layout natively: the low byte
#endif
}

TEST(DisplayNames, Controllers) {
  // Each entry holds vendor id, product id, instance and product name, as the calls below pass
  // them.
  const ControllerName connected[] = {
      {0x046D, 0xC215, 0, L"Extreme 3D"},
      {0x046D, 0xC215, 1, L"Extreme 3D"},
      {0x1234, 0x0001, 0, L"Throttle"},
      {0, 0, 0, L""},
  };
  // Instance 0 gets a number only when another instance of the same product is listed; other
  // instances are shown as instance plus one, so instance 1 is #2.
  EXPECT_EQ(controllerName(0x046D, 0xC215, 0, connected), L"Extreme 3D #1");
  EXPECT_EQ(controllerName(0x046D, 0xC215, 1, connected), L"Extreme 3D #2");
  EXPECT_EQ(controllerName(0x1234, 0x0001, 0, connected), L"Throttle");
  EXPECT_EQ(controllerName(0, 0, 0, connected), L"Xbox controller");
  EXPECT_EQ(controllerName(0, 0, 2, connected), L"Xbox controller #3");
  // A product not in the list falls back to its ids in four-digit uppercase hex.
  EXPECT_EQ(controllerName(0xABCD, 0x00EF, 0, {}), L"Controller ABCD:00EF");
  // A second throttle that is not connected has no product name to show.
  EXPECT_EQ(controllerName(0x1234, 0x0001, 1, connected), L"Controller 1234:0001 #2");
}

TEST(DisplayNames, ButtonsAndHats) {
  const ControllerName stick[] = {{0x046D, 0xC215, 0, L"Extreme 3D"}};
  // Button fields are vendor, product, instance, button and modifiers; buttons below 128 are shown
  // by pad name or one-based as Button n.
  EXPECT_EQ(buttonBindingName({0, 0, 0, 0, 0}, {}), L"Xbox controller: A");
  EXPECT_EQ(buttonBindingName({0, 0, 0, 9, kModCtrl}, {}), L"Ctrl+Xbox controller: Right stick click");
  EXPECT_EQ(buttonBindingName({0, 0, 1, 10, 0}, {}), L"Xbox controller #2: Button 11");
  // 131 = 128 + 3: from 128 up, the numbers are hat directions, and on a pad this one is D-pad
  // left.
  EXPECT_EQ(buttonBindingName({0, 0, 0, 131, 0}, {}), L"Xbox controller: D-pad left");
  EXPECT_EQ(buttonBindingName({0x046D, 0xC215, 0, 3, 0}, stick), L"Extreme 3D: Button 4");
  // 128 + 4 * 2 + 1 = 137: four directions per hat gives hat index 2, direction 1, shown one-based
  // as Hat 3 right.
  EXPECT_EQ(buttonBindingName({0x046D, 0xC215, 0, 128 + 4 * 2 + 1, kModShift}, stick),
            L"Shift+Extreme 3D: Hat 3 right");
}

TEST(DisplayNames, AxesAndDirections) {
  const ControllerName stick[] = {{0x046D, 0xC215, 0, L"Extreme 3D"}};
  // Only the flags among the last three fields reach the name, and only when the third argument
  // asks for them.
  const AxisBinding throttle{0x046D, 0xC215, 0, 6, kModAlt, 10, 0, kAxisSlider | kAxisReverse};
  EXPECT_EQ(axisBindingName(throttle, stick, false), L"Alt+Extreme 3D: Slider 1");
  EXPECT_EQ(axisBindingName(throttle, stick, true), L"Alt+Extreme 3D: Slider 1 (slider, reversed)");
  // Axis 4 on a pad is the right stick's vertical, and the reverse flag adds "(reversed)".
  const AxisBinding padStick{0, 0, 0, 4, 0, 10, 0, kAxisReverse};
  EXPECT_EQ(axisBindingName(padStick, {}, true), L"Xbox controller: Right stick up/down (reversed)");
  EXPECT_EQ(axisBindingName({0, 0, 0, 2, 0, 0, 0, 0}, {}, true), L"Xbox controller: Left trigger");
  // On forward/back, a negative or zero value reads as forward.
  EXPECT_EQ(axisDirectionName(kAxisForwardBack, -0.3), L"moving forward");
  EXPECT_EQ(axisDirectionName(kAxisForwardBack, 0.0), L"moving forward");
  // On zoom, a positive value reads as zooming out.
  EXPECT_EQ(axisDirectionName(kAxisZoom, 0.1), L"zooming out");
  EXPECT_EQ(joinNames({}), L"(none)");
  EXPECT_EQ(joinNames({L"A", L"B"}), L"A, B");
}

TEST(AddingFromThePage, WheelAlreadyBoundAndSharedUses) {
  BindingTable table;
  // Key 0x50 triggers viewpoints 7 and 8 and, below, kNextCamera, so it has three uses.
  table.setViewpointBindings({{0x50, 0, 7}, {0x50, 0, 8}});
  ASSERT_TRUE(table.addKey(kNextCamera, {0x50, 0}));
  // Names viewpoint 7 Tower and every other id Wing.
  const auto nameOf = [](std::uint32_t id) { return id == 7 ? std::wstring(L"Tower") : std::wstring(L"Wing"); };

  // The wheel cannot trigger a held motion command such as moving forward; a zoom command is
  // accepted.
  AddCheck wheel = checkAddToCommand(kMoveForward, L"Mouse wheel up", true, {});
  EXPECT_EQ(wheel.verdict, AddVerdict::WheelCannotHold);
  EXPECT_EQ(wheel.message,
            L"The mouse wheel cannot be held down, so it cannot do \"Move camera forward\". It can "
            L"zoom, and do the commands that act once per press.");
  EXPECT_EQ(checkAddToCommand(kZoomIn, L"Mouse wheel up", true, {}).verdict, AddVerdict::Add);

  // A fresh table already binds 0x25 to kMoveLeft, so adding it to that command again is refused
  // rather than asked about.
  AddCheck again = checkAddToCommand(kMoveLeft, L"Left", false, usesOfKey(table, {0x25, 0}, nameOf));
  EXPECT_EQ(again.verdict, AddVerdict::AlreadyBound);
  EXPECT_EQ(again.message, L"Left is already bound to \"Move camera left\".");

  // A trigger with other uses asks before sharing; the message lists the commands first, then the
  // viewpoints by name.
  AddCheck shared = checkAddToCommand(kSaveViewpoint, L"P", false, usesOfKey(table, {0x50, 0}, nameOf));
  EXPECT_EQ(shared.verdict, AddVerdict::AskToShare);
  EXPECT_EQ(shared.message,
            L"P is already used for: Next camera within viewpoints, the viewpoint 'Tower', the "
            L"viewpoint 'Wing'.\n\nIf you keep it, it does both. Use it for \"Save current "
            L"viewpoint settings\" as well?");

  // 0x51 has no uses, so it is added without asking.
  EXPECT_EQ(checkAddToCommand(kSaveViewpoint, L"Q", false, usesOfKey(table, {0x51, 0}, nameOf)).verdict,
            AddVerdict::Add);
}

TEST(AddingFromThePage, LongNamesAreNotCutOff) {
  // Two 3000-character names give a question over 6000 characters, which must still end with its
  // closing sentence.
  const std::wstring longName(3000, L'x');
  TriggerUses uses;
  uses.viewpointNames = {longName, longName};
  const std::wstring question = shareQuestion(L"P", uses, L"Zoom in");
  EXPECT_GT(question.size(), 6000u);
  EXPECT_NE(question.find(L"Use it for \"Zoom in\" as well?"), std::wstring::npos);
}

}  // namespace
}  // namespace zelto::input

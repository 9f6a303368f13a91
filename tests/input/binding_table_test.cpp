/*
 * Tests that a BindingTable turns key presses into held commands, one-shot commands and viewpoint
 * numbers according to the mode, remembers which keys are down so that auto-repeat fires nothing
 * twice, and builds a motion word and a set of matched modifiers from those keys. The fixture adds
 * three keys and three viewpoint bindings on top of the defaults before each test. Several
 * expectations rely on default bindings, such as Up for move forward, Ctrl+Left for roll left,
 * Shift+Left for pan left, the middle button for mouse look and two zoom-in keys. The last test
 * edits the lists and resets them to the defaults.
 */
#include <gtest/gtest.h>

#include "input/binding_table.h"

namespace zelto::input {
namespace {

// Windows virtual-key codes for the Up and Left arrows and the letters N and V.
constexpr std::uint16_t kUp = 0x26, kLeft = 0x25, kKeyN = 0x4E, kKeyV = 0x56;

class BindingTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(table.addKey(kNextViewpoint, {kKeyN, 0}));
    ASSERT_TRUE(table.addKey(kSaveViewpoint, {kKeyN, kModAlt}));
    ASSERT_TRUE(table.addKey(kMoveForward, {kKeyV, 0}));  // V moves and selects viewpoints
    // Each entry is key, modifiers and viewpoint number; V is listed twice, so resolving V yields
    // 71 and 72 in list order, and Alt+N also carries the save-viewpoint command added above.
    table.setViewpointBindings({{kKeyV, 0, 71}, {kKeyN, kModAlt, 5}, {kKeyV, 0, 72}});
  }
  BindingTable table;
};

TEST_F(BindingTableTest, ResolveInTheThreeModes) {
  struct Case {
    KeyBinding trigger;
    std::uint32_t mode;
    bool matched;
    std::uint32_t held, oneShot;
    std::vector<std::uint32_t> viewpoints;
  };
  // In kModeAll both held and one-shot commands come through; kModeSwitchingOnly keeps only
  // view-switching one-shots and viewpoints, dropping held commands and save-viewpoint; kModeOff
  // matches nothing. A trigger with only viewpoints left still counts as matched.
  const Case cases[] = {
      {{kUp, 0}, kModeAll, true, commandBit(kMoveForward), 0, {}},
      {{kUp, kModCtrl}, kModeAll, false, 0, 0, {}},  // Ctrl+Up is a trigger of its own
      {{kLeft, kModCtrl}, kModeAll, true, commandBit(kRollLeft), 0, {}},
      {{kLeft, kModShift}, kModeAll, true, commandBit(kPanLeft), 0, {}},
      {{kUp, 0}, kModeSwitchingOnly, false, 0, 0, {}},  // held commands do not switch
      {{kUp, 0}, kModeOff, false, 0, 0, {}},
      {{kKeyN, 0}, kModeSwitchingOnly, true, 0, commandBit(kNextViewpoint), {}},
      {{kKeyN, 0}, kModeOff, false, 0, 0, {}},
      {{kKeyN, kModAlt}, kModeAll, true, 0, commandBit(kSaveViewpoint), {5}},
      {{kKeyN, kModAlt}, kModeSwitchingOnly, true, 0, 0, {5}},  // saving needs the camera
      {{kKeyV, 0}, kModeAll, true, commandBit(kMoveForward), 0, {71, 72}},
      {{kKeyV, 0}, kModeSwitchingOnly, true, 0, 0, {71, 72}},
      {{kKeyV, 0}, kModeOff, false, 0, 0, {}},
      {{kKeyMiddleButton, 0}, kModeAll, true, commandBit(kMouseLook), 0, {}},
  };
  for (const Case& c : cases) {
    const TriggerResult r = table.resolve(c.trigger.key, c.trigger.modifiers, c.mode);
    SCOPED_TRACE(testing::Message() << c.trigger.key << "/" << c.trigger.modifiers << " mode " << c.mode);
    EXPECT_EQ(r.matched, c.matched);
    EXPECT_EQ(r.heldCommands, c.held);
    EXPECT_EQ(r.oneShotCommands, c.oneShot);
    EXPECT_EQ(r.viewpoints, c.viewpoints);
  }
}

// press, unlike resolve, records the key as down; while it stays down, further presses still match
// but return no one-shot commands, until release clears it.
TEST_F(BindingTableTest, AutoRepeatFiresNothingAgainButStaysMatched) {
  const TriggerResult first = table.press(kKeyN, 0, kModeAll);
  EXPECT_TRUE(first.matched);
  EXPECT_EQ(first.oneShotCommands, commandBit(kNextViewpoint));
  for (int repeat = 0; repeat < 3; ++repeat) {
    const TriggerResult again = table.press(kKeyN, 0, kModeAll);
    EXPECT_TRUE(again.matched);
    EXPECT_EQ(again.oneShotCommands, 0u);
  }
  EXPECT_TRUE(table.release(kKeyN));
  EXPECT_FALSE(table.release(kKeyN));  // not down any more
  EXPECT_EQ(table.press(kKeyN, 0, kModeAll).oneShotCommands, commandBit(kNextViewpoint));
}

// The motion word ORs the motion bits of the held commands of every key currently recorded as
// down.
TEST_F(BindingTableTest, MotionWordIsTheHeldCommandsOfAllKeysDown) {
  table.press(kUp, 0, kModeAll);
  table.press(kKeyMiddleButton, 0, kModeAll);
  EXPECT_EQ(table.motionWord(), motion::kForward | motion::kMouseLook);
  // A key pressed in a mode that filters it out keeps nothing when the mode changes.
  table.press(kLeft, 0, kModeSwitchingOnly);
  EXPECT_EQ(table.motionWord(), motion::kForward | motion::kMouseLook);
  // The press in switching-only mode recorded nothing, so there is no key for release to clear.
  EXPECT_FALSE(table.release(kLeft));
  EXPECT_TRUE(table.release(kUp));
  EXPECT_EQ(table.motionWord(), motion::kMouseLook);
  // releaseAll empties every key state, so no held command is left to contribute.
  table.releaseAll();
  EXPECT_EQ(table.motionWord(), 0u);
}

// Only modifier keys that were matched as bindings count: unbound Left Shift adds nothing, and
// Right Ctrl contributes its own Ctrl bit, not the Shift it was bound with.
TEST_F(BindingTableTest, MatchedModifiersComeFromSwallowedModifierKeys) {
  ASSERT_TRUE(table.addKey(kNextCamera, {kKeyRightCtrl, kModShift}));
  ASSERT_TRUE(table.addKey(kPreviousCamera, {kKeyLeftAlt, 0}));
  table.press(kKeyLeftShift, 0, kModeAll);          // not bound: not matched
  table.press(kKeyRightCtrl, kModShift, kModeAll);  // bound with Shift
  EXPECT_EQ(table.matchedModifiers(), kModCtrl);
  table.press(kKeyLeftAlt, 0, kModeAll);
  EXPECT_EQ(table.matchedModifiers(), kModCtrl | kModAlt);
  table.release(kKeyRightCtrl);
  EXPECT_EQ(table.matchedModifiers(), kModAlt);
}

// 600 is outside the range of key states, so the press can't be recorded and release finds nothing
// down.
TEST_F(BindingTableTest, CodesBeyondTheKeyStatesNeverMatchAPress) {
  EXPECT_FALSE(table.press(600, 0, kModeAll).matched);
  EXPECT_FALSE(table.release(600));
}

TEST_F(BindingTableTest, EditingOperations) {
  // Fields are vendor, product, instance, axis, modifiers, deadzone, high zone and flags, so this
  // binding starts with deadzone 10.
  ASSERT_TRUE(table.addAxis(kAxisZoom, {1, 2, 0, 6, 0, 10, 0, 0}));
  EXPECT_TRUE(table.changeAxisSettings(kAxisZoom, 0, 45, 45, 7));
  EXPECT_EQ(table.lists().axes[kAxisZoom][0].highZone, 45);
  // Zone values above 45, flags above 7 and an index past the axis's one binding are each refused,
  // and a refused change leaves the binding as it was, as the deadzone check after them shows.
  EXPECT_FALSE(table.changeAxisSettings(kAxisZoom, 0, 46, 0, 0));
  EXPECT_FALSE(table.changeAxisSettings(kAxisZoom, 0, 0, 0, 8));
  EXPECT_FALSE(table.changeAxisSettings(kAxisZoom, 1, 0, 0, 0));
  EXPECT_EQ(table.lists().axes[kAxisZoom][0].deadzone, 45);

  // The second argument is an index into the command's key list; after index 0 goes, only keypad
  // plus (0x6B) is left, so index 1 no longer exists.
  EXPECT_TRUE(table.removeKey(kZoomIn, 0));  // the = key goes, keypad + stays
  EXPECT_EQ(table.lists().keys[kZoomIn], (std::vector<KeyBinding>{{0x6B, 0}}));
  EXPECT_FALSE(table.removeKey(kZoomIn, 1));
  // Clearing the command removes the default Up binding as well, so Up no longer resolves.
  table.clearCommand(kMoveForward);
  EXPECT_FALSE(table.resolve(kUp, 0, kModeAll).matched);
  table.clearAxis(kAxisZoom);
  EXPECT_TRUE(table.lists().axes[kAxisZoom].empty());

  table.press(kLeft, kModCtrl, kModeAll);
  // Ctrl+Left was pressed before the reset; its key state survives, so the motion word still
  // reports roll left.
  table.resetToDefaults();
  EXPECT_EQ(table.lists(), BindingLists::defaults());
  EXPECT_EQ(table.viewpointBindings().size(), 3u);  // viewpoints and key states stay
  EXPECT_EQ(table.motionWord(), motion::kRollLeft);
}

}  // namespace
}  // namespace zelto::input

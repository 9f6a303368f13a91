// The hooks' decisions fed with recorded events, against a scripted system.
#include <gtest/gtest.h>

#include <set>

#include "input/hook_state.h"

namespace zelto::input {
namespace {

// Windows are plain numbers here, compared directly by the fake system.
constexpr std::uint32_t kSim = 0x100, kMain = 0x200, kHider = 0x300, kDialog = 0x400, kOther = 0x500;
// Event flags: up marks a release, extended tells the arrow keys from keypad keys that share a key
// code.
constexpr std::uint32_t kUpFlag = 0x80, kExtended = 0x01;
constexpr std::uint32_t kVkUp = 0x26, kVkControl = 0x11, kVkN = 0x4E;

// One call to post, kept so tests can compare the whole sequence of messages.
struct Post {
  std::uint32_t window, message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
  friend bool operator==(const Post&, const Post&) = default;
};

std::ostream& operator<<(std::ostream& os, const Post& p) {
  return os << std::hex << "{" << p.window << ", " << p.message << ", " << p.wParam << ", " << p.lParam << "}";
}

class FakeSystem : public HookSystem {
 public:
  std::uint16_t asyncModifiers() override { return modifiers; }
  bool asyncKeyDown(std::uint16_t key) override { return keysDown.count(key) != 0; }
  bool isForeground(std::uint32_t window) override { return window == foreground; }
  // Only the window counts; the point and the third argument are ignored.
  bool pointerOver(ScreenPoint, std::uint32_t window, std::uint32_t) override { return window == windowUnderPointer; }
  bool cursorIsArrowOrHidden() override { return arrow; }
  ScreenPoint cursorPosition() override { return cursor; }
  void post(std::uint32_t window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
    posts.push_back({window, message, wParam, lParam});
  }

  std::uint16_t modifiers = 0;
  // Keys the system reports as held; capture uses them to tell a key held from before from a fresh
  // press.
  std::set<std::uint16_t> keysDown;
  std::uint32_t foreground = kSim;
  std::uint32_t windowUnderPointer = kSim;
  bool arrow = true;
  ScreenPoint cursor{10, 20};
  std::vector<Post> posts;
};

class HookStateTest : public ::testing::Test {
 protected:
  // Publishes the simulator window with camera commands on and swallowing on, then syncs the hooks
  // to that generation.
  void SetUp() override {
    exchange.mainWindow = kMain;
    exchange.publish(kSim, true, true);
    hooks.setCursorHider(kHider);
    hooks.syncGeneration();
  }
  bool key(std::uint32_t vk, bool up, bool extended = false) {
    // Packs the release and extended bits into the flags word the hooks read.
    return hooks.onKeyboard({vk, (up ? kUpFlag : 0) | (extended ? kExtended : 0)});
  }
  bool arrowUp(bool up) { return key(kVkUp, up, true); }
  bool mouse(MouseAction action, ScreenPoint p, std::uint32_t data = 0) {
    return hooks.onMouse({action, p, data});
  }
  bool wheel(std::int16_t delta, ScreenPoint p = {5, 5}) {
    // The signed delta goes into the high 16 bits of the data word, so -120 becomes 0xFF88 << 16.
    return mouse(MouseAction::Wheel, p, static_cast<std::uint32_t>(static_cast<std::uint16_t>(delta)) << 16);
  }
  // Returns the posts since the last call and empties the record.
  std::vector<Post> takePosts() { return std::exchange(system.posts, {}); }

  InputExchange exchange;
  FakeSystem system;
  HookState hooks{exchange, system};
};

TEST_F(HookStateTest, HeldKeysDriveTheMotionWordAndAreSwallowedWhenTheSimHasFocus) {
  // The Up arrow held sets forward motion, and the key is swallowed while the simulator has focus.
  EXPECT_TRUE(arrowUp(false));
  EXPECT_EQ(exchange.motion.load(), motion::kForward);
  EXPECT_TRUE(arrowUp(false));  // auto-repeat: still swallowed
  EXPECT_TRUE(arrowUp(true));
  EXPECT_EQ(exchange.motion.load(), 0u);

  exchange.publish(kSim, true, false);  // a third application in front shares the keys
  // Not swallowed, yet the motion word still follows the key.
  EXPECT_FALSE(arrowUp(false));
  EXPECT_EQ(exchange.motion.load(), motion::kForward);
  EXPECT_FALSE(arrowUp(true));

  EXPECT_FALSE(key(kVkUp, false));  // keypad 8, not the arrow: unbound
  EXPECT_FALSE(key(kVkUp, true));
  EXPECT_TRUE(takePosts().empty());
}

TEST_F(HookStateTest, NothingResolvesWithoutASimulatorWindow) {
  // With a zero simulator window, keys, the middle button and the wheel all pass through
  // untouched.
  exchange.publish(0, false, false);
  EXPECT_FALSE(arrowUp(false));
  EXPECT_EQ(exchange.motion.load(), 0u);
  EXPECT_FALSE(mouse(MouseAction::MiddleDown, {1, 1}));
  EXPECT_FALSE(wheel(120));
}

TEST_F(HookStateTest, OneShotCommandsThenViewpointsArePostedOncePerPress) {
  // One key on two commands and a viewpoint: each press posts the commands, then the viewpoint,
  // once, however often auto-repeat sends it.
  ASSERT_TRUE(hooks.table().addKey(kSaveViewpoint, {0x4E, 0}));
  ASSERT_TRUE(hooks.table().addKey(kNextViewpoint, {0x4E, 0}));
  hooks.table().setViewpointBindings({{0x4E, 0, 42}});
  EXPECT_TRUE(key(kVkN, false));
  EXPECT_TRUE(key(kVkN, false));
  EXPECT_TRUE(key(kVkN, true));
  // kNextViewpoint comes first although it was added second: the order is not the order of adding.
  EXPECT_EQ(takePosts(), (std::vector<Post>{{kMain, 0x8001, kNextViewpoint, 0},
                                            {kMain, 0x8001, kSaveViewpoint, 0},
                                            {kMain, 0x8002, 42, 0}}));
  exchange.publish(kSim, false, true);  // camera commands off: switching only
  EXPECT_TRUE(key(kVkN, false));
  EXPECT_TRUE(key(kVkN, true));
  // With camera commands off, kSaveViewpoint is dropped while switching and the viewpoint stay.
  EXPECT_EQ(takePosts(), (std::vector<Post>{{kMain, 0x8001, kNextViewpoint, 0}, {kMain, 0x8002, 42, 0}}));
}

TEST_F(HookStateTest, ModifiersComeFromTheSystemAndFromSwallowedModifierKeys) {
  system.modifiers = kModCtrl;
  EXPECT_TRUE(key(0x25, false, true));  // Ctrl+Left: roll left
  EXPECT_EQ(exchange.motion.load(), motion::kRollLeft);
  EXPECT_TRUE(key(0x25, true, true));

  // Ctrl itself bound: swallowed, so the system does not see it, but it still counts.
  system.modifiers = 0;
  // Binding left Ctrl makes the hooks swallow it; its modifier is then kept in heldModifiers,
  // since the system no longer reports it.
  ASSERT_TRUE(hooks.table().addKey(kNextCamera, {kKeyLeftCtrl, 0}));
  EXPECT_TRUE(key(kVkControl, false));
  EXPECT_EQ(exchange.heldModifiers.load(), kModCtrl);
  EXPECT_TRUE(key(0x27, false, true));  // Right with the swallowed Ctrl: roll right
  EXPECT_EQ(exchange.motion.load(), motion::kRollRight);
  EXPECT_TRUE(key(kVkControl, true));
  EXPECT_EQ(exchange.heldModifiers.load(), 0u);
}

TEST_F(HookStateTest, ANewGenerationForgetsHeldKeys) {
  EXPECT_TRUE(arrowUp(false));
  exchange.publish(0, false, false);  // the simulator lost the focus
  EXPECT_EQ(exchange.motion.load(), 0u);
  exchange.publish(kSim, true, true);
  EXPECT_FALSE(arrowUp(true));  // the release of a forgotten key is passed on
  EXPECT_EQ(exchange.motion.load(), 0u);
}

TEST_F(HookStateTest, MiddleButtonLookFromTheOriginWithInversion) {
  // The third flag inverts Y here, as the look deltas below show.
  hooks.setInputSettings({false, false, true, true});
  EXPECT_TRUE(mouse(MouseAction::MiddleDown, {100, 200}));
  EXPECT_TRUE(hooks.lookActive());
  EXPECT_EQ(exchange.motion.load(), motion::kMouseLook);
  // Starting look posts the origin to the cursor hider, packed as y << 16 | x, then notifies the
  // main window.
  EXPECT_EQ(takePosts(), (std::vector<Post>{{kHider, 0x8001, 0, (200 << 16) | 100}, {kMain, 0x8003, 0, 0}}));
  // The pointer stays at the origin, so each move reports the origin plus the motion.
  EXPECT_TRUE(mouse(MouseAction::Move, {103, 198}));
  EXPECT_TRUE(mouse(MouseAction::Move, {101, 205}));
  // X sums (103 - 100) + (101 - 100) = 4; Y sums (198 - 200) + (205 - 200) = 3, inverted to -3.
  EXPECT_EQ(exchange.lookX.load(), 3 + 1);
  EXPECT_EQ(exchange.lookY.load(), 2 - 5);  // Y inverted
  // take hands over the accumulated look deltas and zeroes them.
  const InputExchange::Taken taken = exchange.take();
  EXPECT_EQ(taken.lookX, 4);
  EXPECT_EQ(exchange.lookX.load(), 0);
  EXPECT_TRUE(mouse(MouseAction::MiddleUp, {100, 200}));
  EXPECT_FALSE(hooks.lookActive());
  // Ending look posts only to the hider; the main window gets nothing.
  EXPECT_EQ(takePosts(), (std::vector<Post>{{kHider, 0x8002, 0, 0}}));
  // Once look has ended, moves are passed on.
  EXPECT_FALSE(mouse(MouseAction::Move, {150, 150}));
}

TEST_F(HookStateTest, AnAbsolutePointerIsFollowedFromItsLastPosition) {
  // The first argument sets the absolute flag and the second clears it; with neither, the flag
  // keeps its value.
  hooks.onRawMouse(true, false);
  ASSERT_TRUE(hooks.absolutePointer());
  hooks.setInputSettings({false, true, false, false});
  // Here the second flag inverts X, and the cursor hider is not posted to.
  EXPECT_TRUE(mouse(MouseAction::MiddleDown, {100, 100}));
  EXPECT_EQ(takePosts(), (std::vector<Post>{{kMain, 0x8003, 0, 0}}));  // cursor not hidden
  EXPECT_TRUE(mouse(MouseAction::Move, {110, 100}));
  EXPECT_TRUE(mouse(MouseAction::Move, {115, 104}));
  // Deltas run between successive positions, not from the origin: (110 - 100) + (115 - 110) = 15,
  // inverted to -15; Y gives 0 + 4.
  EXPECT_EQ(exchange.lookX.load(), -15);  // X inverted
  EXPECT_EQ(exchange.lookY.load(), 4);
  hooks.onRawMouse(false, false);  // no motion, no flag: tells nothing
  EXPECT_TRUE(hooks.absolutePointer());
  hooks.onRawMouse(false, true);
  EXPECT_FALSE(hooks.absolutePointer());
}

TEST_F(HookStateTest, MiddleButtonOverAnotherWindowIsPassedOn) {
  // With the pointer over another window, the press, the move and the release all pass through.
  system.windowUnderPointer = kOther;
  EXPECT_FALSE(mouse(MouseAction::MiddleDown, {1, 1}));
  EXPECT_FALSE(mouse(MouseAction::Move, {5, 5}));
  EXPECT_FALSE(mouse(MouseAction::MiddleUp, {5, 5}));
  EXPECT_FALSE(hooks.lookActive());
}

TEST_F(HookStateTest, ControllerLookStartsOnTheFirstMoveWhileCameraCommandsAreOn) {
  // A nonzero lookFromController starts look on the next move, which only sets the reference
  // point.
  exchange.lookFromController = 1;
  EXPECT_TRUE(mouse(MouseAction::Move, {50, 50}));  // starts: no delta
  EXPECT_TRUE(mouse(MouseAction::Move, {52, 50}));
  EXPECT_EQ(exchange.lookX.load(), 2);
  // Clearing it ends look, and moves pass through again.
  exchange.lookFromController = 0;
  EXPECT_FALSE(mouse(MouseAction::Move, {53, 50}));
  EXPECT_FALSE(hooks.lookActive());
}

TEST_F(HookStateTest, SideButtonsAreKeysFiveAndSix) {
  // Side buttons bind like keys; only button 2 is bound here, to pan up.
  ASSERT_TRUE(hooks.table().addKey(kPanUp, {kKeySideButton2, 0}));
  EXPECT_FALSE(mouse(MouseAction::SideDown, {1, 1}, 1u << 16));  // XBUTTON1: unbound
  EXPECT_TRUE(mouse(MouseAction::SideDown, {1, 1}, 2u << 16));
  EXPECT_EQ(exchange.motion.load(), motion::kPanUp);
  // 3 in the high word names no bound button and is passed on.
  EXPECT_FALSE(mouse(MouseAction::SideDown, {1, 1}, 3u << 16));
  EXPECT_TRUE(mouse(MouseAction::SideUp, {1, 1}, 2u << 16));
  EXPECT_EQ(exchange.motion.load(), 0u);
}

TEST_F(HookStateTest, BoundWheelFiresOncePerFullNotchInOneDirection) {
  // A notch is 120: two steps of 60 in one direction fire once, and turning the other way drops
  // the partial count.
  ASSERT_TRUE(hooks.table().addKey(kNextViewpoint, {kKeyWheelUp, 0}));
  ASSERT_TRUE(hooks.table().addKey(kPreviousViewpoint, {kKeyWheelDown, 0}));
  EXPECT_TRUE(wheel(60));
  EXPECT_TRUE(takePosts().empty());
  EXPECT_TRUE(wheel(60));
  EXPECT_EQ(takePosts(), (std::vector<Post>{{kMain, 0x8001, kNextViewpoint, 0}}));
  EXPECT_TRUE(wheel(60));
  EXPECT_TRUE(wheel(-60));  // the other way starts a fresh count
  EXPECT_TRUE(wheel(-60));
  EXPECT_EQ(takePosts(), (std::vector<Post>{{kMain, 0x8001, kPreviousViewpoint, 0}}));
  EXPECT_TRUE(wheel(60));  // back up: the up count starts again from 0
  EXPECT_TRUE(takePosts().empty());
}

TEST_F(HookStateTest, BoundWheelFiresThreeTimesForThreeNotchesAtOnce) {
  ASSERT_TRUE(hooks.table().addKey(kNextViewpoint, {kKeyWheelUp, 0}));
  // 360 is three notches, so one event posts three times.
  EXPECT_TRUE(wheel(360));
  EXPECT_EQ(takePosts().size(), 3u);
}

TEST_F(HookStateTest, WheelZoom) {
  EXPECT_FALSE(wheel(120));  // "zoom with wheel" off and nothing bound
  hooks.setInputSettings({true, false, false, true});
  EXPECT_TRUE(wheel(120));
  // The zoom word sums the raw deltas: 120 - 240 = -120.
  EXPECT_TRUE(wheel(-240));
  EXPECT_EQ(exchange.zoom.load(), -120);
  system.arrow = false;  // a control of the simulator with its own cursor
  EXPECT_FALSE(wheel(120));
  system.arrow = true;
  exchange.publish(kSim, false, true);  // switching only
  EXPECT_FALSE(wheel(120));
  exchange.publish(kSim, true, true);
  // A binding takes the wheel from zoom: Shift+wheel up fires kZoomOut and leaves the zoom word at
  // -120.
  ASSERT_TRUE(hooks.table().addKey(kZoomOut, {kKeyWheelUp, kModShift}));
  system.modifiers = kModShift;
  EXPECT_TRUE(wheel(120));
  EXPECT_EQ(exchange.zoom.load(), -120);
}

// Capture: the key bindings dialog in front receives exactly one trigger per gesture.
class CaptureTest : public HookStateTest {
 protected:
  // The dialog is in front and capture is aimed at it.
  void SetUp() override {
    HookStateTest::SetUp();
    system.foreground = kDialog;
    hooks.beginCapture(kDialog);
  }
  // A captured trigger reaches the dialog as message 0x8010, with the key in wParam and the
  // modifiers in lParam.
  Post captured(std::uint16_t key, std::uint16_t modifiers) { return {kDialog, 0x8010, key, modifiers}; }
};

TEST_F(CaptureTest, CtrlThenUpYieldsCtrlUpOnce) {
  // Every key is swallowed during capture, and the motion word stays untouched.
  EXPECT_TRUE(key(kVkControl, false));
  EXPECT_TRUE(arrowUp(false));
  EXPECT_TRUE(arrowUp(false));  // auto-repeat
  EXPECT_TRUE(arrowUp(true));
  EXPECT_TRUE(key(kVkControl, true));
  // One trigger for the whole gesture: Up with Ctrl as its modifier, posted once despite the
  // repeat.
  EXPECT_EQ(takePosts(), (std::vector<Post>{captured(0x26, kModCtrl)}));
  EXPECT_EQ(exchange.motion.load(), 0u);
}

TEST_F(CaptureTest, CtrlAloneYieldsTheCtrlKey) {
  // Extended Ctrl is the right Ctrl; pressed and released alone, it is the trigger itself, with no
  // modifiers.
  EXPECT_TRUE(key(kVkControl, false, true));
  EXPECT_TRUE(key(kVkControl, true, true));
  EXPECT_TRUE(key(0x10, false));  // Shift, then Alt pressed under it: Alt alone with Shift
  EXPECT_TRUE(key(0x12, false));
  EXPECT_TRUE(key(0x12, true));
  EXPECT_TRUE(key(0x10, true));
  EXPECT_EQ(takePosts(), (std::vector<Post>{captured(kKeyRightCtrl, 0), captured(kKeyLeftAlt, kModShift)}));
}

TEST_F(CaptureTest, AKeyHeldBeforeTheCaptureCountsOnlyWhenPressedAgain) {
  // A is reported held as capture starts, so its repeat and release pass through and count for
  // nothing.
  system.keysDown = {0x41};
  EXPECT_FALSE(key(0x41, false));  // auto-repeat of a key held since before
  EXPECT_FALSE(key(0x41, true));
  system.keysDown.clear();
  // Released by the system, A's next press is fresh and is captured.
  EXPECT_TRUE(key(0x41, false));
  EXPECT_TRUE(key(0x41, true));
  EXPECT_EQ(takePosts(), (std::vector<Post>{captured(0x41, 0)}));
}

TEST_F(CaptureTest, AKeypadKeyHeldWithNumLockOffIsKnownByTheKeyTheSystemHolds) {
  system.keysDown = {kVkUp};                // keypad 8 with NumLock off: held as Up
  EXPECT_FALSE(key(kVkUp, false));          // not extended: keypad 8, an auto-repeat
  EXPECT_FALSE(key(kVkUp, true));
  EXPECT_TRUE(takePosts().empty());
}

TEST_F(CaptureTest, ReleaseOfAKeyCapturedIsSwallowedAfterTheDialogLeaves) {
  EXPECT_TRUE(key(0x1B, false));  // Esc counts too
  // After endCapture, the release is still swallowed and completes the gesture, even with the
  // simulator in front.
  hooks.endCapture();
  system.foreground = kSim;
  EXPECT_TRUE(key(0x1B, true));
  EXPECT_EQ(takePosts(), (std::vector<Post>{captured(0x1B, 0)}));
  EXPECT_FALSE(key(0x1B, false));  // the capture is over
}

TEST_F(CaptureTest, MouseButtonsAndTheWheel) {
  system.modifiers = kModAlt;
  // During capture the middle button is a trigger, not look; the wheel yields one trigger per
  // event, with Alt from the system.
  EXPECT_TRUE(mouse(MouseAction::MiddleDown, {1, 1}));
  EXPECT_TRUE(mouse(MouseAction::MiddleUp, {1, 1}));
  EXPECT_TRUE(wheel(-120));
  EXPECT_EQ(takePosts(), (std::vector<Post>{captured(kKeyMiddleButton, kModAlt), captured(kKeyWheelDown, kModAlt)}));
  EXPECT_FALSE(hooks.lookActive());
}

TEST(CaptureTracker, Sequences) {
  // A release yields a trigger only if nothing else was pressed since its press; modifier keys
  // held under it become its modifiers.
  CaptureTracker tracker;
  EXPECT_FALSE(tracker.press(kKeyLeftShift, 0));
  EXPECT_FALSE(tracker.press(kKeyLeftShift, 0));  // repeat
  EXPECT_FALSE(tracker.press(kKeyRightCtrl, 0));
  // Right Ctrl released with left Shift held gives Ctrl with Shift.
  EXPECT_EQ(tracker.release(kKeyRightCtrl, 0), (KeyBinding{kKeyRightCtrl, kModShift}));
  EXPECT_FALSE(tracker.release(kKeyLeftShift, 0));  // Ctrl came between
  // The wheel has no release, so its press completes a trigger at once.
  EXPECT_EQ(tracker.press(kKeyWheelUp, kModAlt), (KeyBinding{kKeyWheelUp, kModAlt}));
  EXPECT_FALSE(tracker.press(2, 0));  // the right mouse button is never a trigger
  EXPECT_FALSE(tracker.release(0x41, 0));
}

}  // namespace
}  // namespace zelto::input

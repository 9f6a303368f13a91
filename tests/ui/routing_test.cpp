// Input routing through the widget tree: hit testing, hover, capture, wheel and keys.
#include <gtest/gtest.h>

#include "tests/ui/test_host.h"
#include "ui/buttons.h"
#include "ui/keys.h"

namespace zelto::ui {
namespace {

using testing::Probe;
using testing::TestHost;
using testing::TestPanel;

// Counts click callbacks, so each case can tell whether its release acted.
struct ClickCounter : WidgetListener {
  int clicks = 0;
  void clicked(Widget&) override { ++clicks; }
};

// Wheel or keys handled by a panel, which records that it saw them.
class HandlingPanel : public Panel {
 public:
  explicit HandlingPanel(Rect bounds) { setBounds(bounds); }
  // Both handlers count the event in seen and report it handled, which ends the bubbling here.
  bool wheel(int, Point) override { ++seen; return true; }
  bool keyDown(int) override { ++seen; return true; }
  int seen = 0;
};

TEST(Routing, HitTestThroughNestedPanelsSkipsHiddenChildren) {
  TestHost host;
  Layer layer;
  auto& outer = layer.add<TestPanel>(Rect{0, 0, 1000, 1000});
  auto& inner = outer.add<TestPanel>(Rect{100, 100, 500, 500});
  auto& shown = inner.add<Probe>(Rect{200, 200, 100, 100});
  auto& hidden = inner.add<Probe>(Rect{200, 200, 100, 100});  // later, so on top
  hidden.setVisible(false);
  host.showLayer(layer);

  EXPECT_EQ(layer.hitTest({250, 250}), &shown);
  EXPECT_EQ(layer.hitTest({550, 550}), &inner);
  EXPECT_EQ(layer.hitTest({900, 900}), &outer);
  // A point outside every child resolves to the layer itself, not to null.
  EXPECT_EQ(layer.hitTest({1500, 1500}), &layer);
  hidden.setVisible(true);
  EXPECT_EQ(layer.hitTest({250, 250}), &hidden);
  inner.setVisible(false);
  // Hiding inner hides its children too, so the point falls through to outer.
  EXPECT_EQ(layer.hitTest({250, 250}), &outer);
}

TEST(Routing, HoverAndLeave) {
  TestHost host;
  Layer layer;
  auto& a = layer.add<Probe>(Rect{0, 0, 100, 100});
  auto& b = layer.add<Probe>(Rect{200, 0, 100, 100});
  host.showLayer(layer);

  host.mouseMove({10, 10});
  host.mouseMove({250, 10});
  EXPECT_EQ(host.hovered(), &b);
  // Moving onto b ends a's hover, so a records its one move and then a leave.
  EXPECT_EQ(a.events, (std::vector<std::string>{"move", "leave"}));
  EXPECT_EQ(host.leaveRequests, 1);  // once per entry into the window
  host.mouseLeftWindow();
  EXPECT_EQ(host.hovered(), nullptr);
  EXPECT_EQ(b.events.back(), "leave");
  host.mouseMove({10, 10});
  // Leaving the window ended the tracking, so re-entering asks for it again.
  EXPECT_EQ(host.leaveRequests, 2);
}

// A button acts only when released inside its bounds; the path between does not matter.
TEST(Routing, ButtonClicksOnlyOnReleaseInside) {
  struct Case {
    const char* name;
    std::vector<Point> moves;
    Point release;
    int clicks;
  };
  // Each case presses at (50, 50) inside the 200 by 100 button, makes its moves, then releases at
  // the given point.
  const Case cases[] = {
      {"press and release", {}, {50, 50}, 1},
      {"dragged out, released outside", {{300, 50}}, {300, 50}, 0},
      {"dragged out and back", {{300, 50}, {60, 60}}, {60, 60}, 1},
      {"released outside without a move", {}, {500, 500}, 0},
  };
  for (const Case& c : cases) {
    TestHost host;
    Layer layer;
    ClickCounter counter;
    auto& button = layer.add<TextButton>(L"Go", &counter);
    button.setBounds({0, 0, 200, 100});
    host.showLayer(layer);
    host.mouseMove({50, 50});
    host.mouseDown({50, 50}, MouseButton::Left, false);
    EXPECT_TRUE(host.nativeCapture) << c.name;
    EXPECT_TRUE(button.look().pressed) << c.name;
    for (Point p : c.moves) {
      host.mouseMove(p);
      // The pressed look follows the pointer: on while inside the bounds, off outside, and on
      // again after a return.
      EXPECT_EQ(button.look().pressed, button.bounds().contains(p)) << c.name;
    }
    host.mouseUp(c.release, MouseButton::Left);
    EXPECT_EQ(counter.clicks, c.clicks) << c.name;
    // The capture taken at the press is dropped on every release, whether or not the release
    // clicked.
    EXPECT_FALSE(host.nativeCapture) << c.name;
    EXPECT_EQ(host.captured(), nullptr) << c.name;
  }
}

TEST(Routing, CaptureLostCancelsTheInteraction) {
  TestHost host;
  Layer layer;
  ClickCounter counter;
  auto& probe = layer.add<Probe>(Rect{0, 0, 100, 100});
  auto& button = layer.add<TextButton>(L"Go", &counter);
  button.setBounds({200, 0, 100, 100});
  host.showLayer(layer);

  host.mouseDown({10, 10}, MouseButton::Left, false);
  host.captureLost();
  host.mouseUp({10, 10}, MouseButton::Left);
  // The up after the lost capture is not delivered, so the probe's list ends at cancel.
  EXPECT_EQ(probe.events, (std::vector<std::string>{"down", "cancel"}));

  host.mouseDown({210, 10}, MouseButton::Left, false);
  host.captureLost();
  host.mouseUp({210, 10}, MouseButton::Left);
  EXPECT_EQ(counter.clicks, 0);
  // The button is cancelled too: its later release gives no click and leaves it idle.
  EXPECT_EQ(button.pressState(), PressState::Idle);
}

TEST(Routing, DisabledWidgetsTakeNoPressCaptureOrFocus) {
  TestHost host;
  Layer layer;
  auto& panel = layer.add<TestPanel>(Rect{0, 0, 500, 500});
  auto& probe = panel.add<Probe>(Rect{0, 0, 100, 100}, true);
  host.showLayer(layer);
  // Disabling the panel shuts out its child, so the press below reaches nothing and takes no
  // capture or focus.
  panel.setEnabled(false);
  host.mouseDown({10, 10}, MouseButton::Left, false);
  EXPECT_TRUE(probe.events.empty());
  EXPECT_EQ(host.captured(), nullptr);
  EXPECT_EQ(host.focus(), nullptr);
  panel.setEnabled(true);
  // The last argument marks a double click, which the probe records as dbl. The now enabled,
  // focusable probe also takes focus.
  host.mouseDown({10, 10}, MouseButton::Left, true);
  EXPECT_EQ(probe.events, (std::vector<std::string>{"dbl"}));
  EXPECT_EQ(host.focus(), &probe);
}

// Layer > grand (handles) > parent (handles, disabled) > child (does not handle).
struct BubbleTree {
  TestHost host;
  Layer layer;
  HandlingPanel* grand;
  HandlingPanel* parent;
  Probe* child;
  // Focus is set on the child before parent is disabled, so the key test starts inside a disabled
  // ancestor.
  BubbleTree() {
    grand = &layer.add<HandlingPanel>(Rect{0, 0, 1000, 1000});
    parent = &grand->add<HandlingPanel>(Rect{0, 0, 500, 500});
    child = &parent->add<Probe>(Rect{0, 0, 100, 100}, true);
    host.showLayer(layer);
    host.setFocus(child);
    parent->setEnabled(false);
  }
};

TEST(Routing, WheelBubblesPastDisabledAncestors) {
  BubbleTree tree;
  // The child's wheel returns false, parent is skipped as disabled, and grand takes the event, so
  // the call reports it handled.
  EXPECT_TRUE(tree.host.wheel(120, {10, 10}));
  EXPECT_EQ(tree.child->events, (std::vector<std::string>{"wheel"}));
  EXPECT_EQ(tree.parent->seen, 0);
  EXPECT_EQ(tree.grand->seen, 1);
  // A disabled child no longer sees the wheel, yet the event still reaches grand past the disabled
  // parent.
  tree.child->setEnabled(false);
  EXPECT_TRUE(tree.host.wheel(120, {10, 10}));
  EXPECT_EQ(tree.child->events.size(), 1u);
  EXPECT_EQ(tree.grand->seen, 2);
}

TEST(Routing, KeysBubbleFromFocusPastDisabledAncestors) {
  BubbleTree tree;
  // Keys start at the focused child, which does not handle them, and bubble the same way as the
  // wheel.
  EXPECT_TRUE(tree.host.keyDown('A'));
  EXPECT_EQ(tree.child->events, (std::vector<std::string>{"key"}));
  EXPECT_EQ(tree.parent->seen, 0);
  EXPECT_EQ(tree.grand->seen, 1);
}

TEST(Routing, TabAndShiftTabMoveFocusInTreeOrderAndWrap) {
  TestHost host;
  Layer layer;
  // The order holds a, a probe that cannot take focus, a hidden focusable probe, then c. Only a
  // and c qualify.
  auto& a = layer.add<Probe>(Rect{0, 0, 10, 10}, true);
  layer.add<Probe>(Rect{0, 0, 10, 10}, false);
  auto& hidden = layer.add<Probe>(Rect{0, 0, 10, 10}, true);
  auto& c = layer.add<Probe>(Rect{0, 0, 10, 10}, true);
  hidden.setVisible(false);
  host.showLayer(layer);
  host.keyDown(keys::kTab);
  EXPECT_EQ(host.focus(), &a);
  host.keyDown(keys::kTab);
  EXPECT_EQ(host.focus(), &c);
  host.keyDown(keys::kTab);
  EXPECT_EQ(host.focus(), &a);
  // The second argument is shift, so these steps go backwards and wrap between a and c.
  host.keyDown(keys::kTab, true);
  EXPECT_EQ(host.focus(), &c);
  host.keyDown(keys::kTab, true);
  EXPECT_EQ(host.focus(), &a);
}

TEST(Routing, ShiftTabWithNothingFocusedStartsAtTheLastControl) {
  TestHost host;
  Layer layer;
  layer.add<Probe>(Rect{0, 0, 10, 10}, true);
  auto& last = layer.add<Probe>(Rect{0, 0, 10, 10}, true);
  host.showLayer(layer);
  // With nothing focused, shift-tab starts from the end of the order.
  host.keyDown(keys::kTab, true);
  EXPECT_EQ(host.focus(), &last);
}

TEST(Routing, ADestroyedWidgetIsForgotten) {
  TestHost host;
  Layer layer;
  auto& panel = layer.add<TestPanel>(Rect{0, 0, 500, 500});
  panel.add<Probe>(Rect{0, 0, 100, 100}, true);
  host.showLayer(layer);
  host.mouseMove({10, 10});
  host.mouseDown({10, 10}, MouseButton::Left, false);
  // Destroys the probe that held hover, capture and focus. The host must drop all three and
  // release native capture.
  panel.removeAll();
  EXPECT_EQ(host.hovered(), nullptr);
  EXPECT_EQ(host.captured(), nullptr);
  EXPECT_EQ(host.focus(), nullptr);
  EXPECT_FALSE(host.nativeCapture);
  host.mouseUp({10, 10}, MouseButton::Left);  // nothing left to reach
}

}  // namespace
}  // namespace zelto::ui

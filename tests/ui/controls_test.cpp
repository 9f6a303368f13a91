// The controls' behaviour through the host's routing: switches, sliders, check boxes,
// segments, dropdowns and text input.
#include <gtest/gtest.h>

#include "tests/ui/test_host.h"
#include "ui/buttons.h"
#include "ui/keys.h"
#include "ui/popup.h"
#include "ui/recording_painter.h"
#include "ui/slider.h"
#include "ui/text_input.h"

namespace zelto::ui {
namespace {

using testing::TestHost;

// Counts valueChanged notifications so the tests can check exactly how many times a control told
// its owner.
struct Changes : WidgetListener {
  int changes = 0;
  void valueChanged(Widget&) override { ++changes; }
};

// Moves the pointer first so the host's hover target is set before the press and release, which
// both happen at the same point.
void click(TestHost& host, Point p) {
  host.mouseMove(p);
  host.mouseDown(p, MouseButton::Left, false);
  host.mouseUp(p, MouseButton::Left);
}

// The click lands near the right end of the 600-wide switch. It flips the state, notifies the
// owner once and starts the timer. animationStep returns true while the knob is still between
// ends. After 0.15 s in total the knob rests at 1.0 and the timer stops.
TEST(ToggleSwitch, ClickTogglesAndTheKnobSlidesOnTheTimerThenStops) {
  TestHost host;
  Layer layer;
  Changes changes;
  auto& toggle = layer.add<ToggleSwitch>(L"Write logs", &changes);
  toggle.setBounds({0, 0, 600, 90});
  host.showLayer(layer);

  click(host, {580, 45});
  EXPECT_TRUE(toggle.on());
  EXPECT_EQ(changes.changes, 1);
  EXPECT_TRUE(host.timerRunning);
  EXPECT_TRUE(host.animationStep(0.05));
  EXPECT_GT(toggle.knobPosition(), 0.0);
  EXPECT_LT(toggle.knobPosition(), 1.0);
  EXPECT_FALSE(host.animationStep(0.1));
  EXPECT_EQ(toggle.knobPosition(), 1.0);
  EXPECT_FALSE(host.timerRunning);
  toggle.keyDown(keys::kSpace);
  EXPECT_FALSE(toggle.on());
}

// 0 ... 10 on a grid of 0.5; the track runs from x 18 to 418 at factor 1 (knob 36 wide).
struct SliderFixture : ::testing::Test {
  TestHost host;
  Layer layer;
  Changes changes;
  Slider* slider;
  SliderFixture() {
    slider = &layer.add<Slider>(SliderRange{0, 10, 0.5}, &changes);
    slider->setBounds({0, 0, 436, 90});
    host.showLayer(layer);
  }
  // The 400 px track spans the range 0..10, giving 40 px per unit from trackLeft.
  int xFor(double value) { return slider->trackLeft() + static_cast<int>(value * 40); }
};

// Values snap to the nearest 0.5. So 3.26 goes to 3.5, since it is 0.24 from 3.5 against 0.26 from
// 3.0. The midpoint 7.75 goes up to 8.0, and out-of-range values clamp to 0 or 10.
TEST_F(SliderFixture, ValuesSnapOntoTheGrid) {
  const std::pair<double, double> cases[] = {{3.2, 3.0}, {3.26, 3.5}, {-1, 0}, {10.4, 10}, {7.75, 8.0}};
  for (auto [in, out] : cases) {
    slider->setValue(in);
    EXPECT_DOUBLE_EQ(slider->value(), out) << in;
  }
  slider->setRange({1, 4, 1});  // 8 lies beyond the new grid
  EXPECT_DOUBLE_EQ(slider->value(), 4.0);
  EXPECT_EQ(changes.changes, 0);  // setting from code tells nobody
}

TEST_F(SliderFixture, DragMovesOnTheGridAndKeysAndWheelStep) {
  host.mouseDown({xFor(2), 45}, MouseButton::Left, false);
  EXPECT_DOUBLE_EQ(slider->value(), 2.0);
  host.mouseMove({xFor(6.1), 45});
  EXPECT_DOUBLE_EQ(slider->value(), 6.0);
  host.mouseMove({2000, 45});  // beyond the end: the maximum
  EXPECT_DOUBLE_EQ(slider->value(), 10.0);
  host.mouseUp({xFor(4.4), 45}, MouseButton::Left);
  EXPECT_DOUBLE_EQ(slider->value(), 4.5);
  EXPECT_EQ(host.focus(), slider);
  host.keyDown(keys::kRight);
  host.keyDown(keys::kRight);
  host.keyDown(keys::kLeft);
  EXPECT_DOUBLE_EQ(slider->value(), 5.0);
  EXPECT_TRUE(host.wheel(240, {100, 45}));
  EXPECT_DOUBLE_EQ(slider->value(), 6.0);
  host.keyDown(keys::kEnd);
  EXPECT_FALSE(host.wheel(120, {100, 45}));  // at the end: left to the ancestors
}

// When the capture is lost, the value from before the press (3) comes back. That counts as a
// second change after the jump to 8, and later moves no longer drag.
TEST_F(SliderFixture, LosingTheCaptureMidDragPutsTheValueBack) {
  slider->setValue(3);
  host.mouseDown({xFor(8), 45}, MouseButton::Left, false);
  EXPECT_DOUBLE_EQ(slider->value(), 8.0);
  host.captureLost();
  EXPECT_DOUBLE_EQ(slider->value(), 3.0);
  EXPECT_EQ(changes.changes, 2);  // the owner hears the value come back
  host.mouseMove({xFor(9), 45});
  EXPECT_DOUBLE_EQ(slider->value(), 3.0);
}

// The 312-wide segmented control gives each of three segments 104 px, so x = 260 picks index 2.
// The four changes are: the box click, Space, the segment click and Left. A press and release on
// different segments choose nothing.
TEST(CheckBoxAndSegments, ClickAndKeys) {
  TestHost host;
  Layer layer;
  Changes changes;
  auto& box = layer.add<CheckBox>(L"Reverse", &changes);
  box.setBounds({0, 0, 400, 90});
  auto& segments = layer.add<SegmentedControl>(std::vector<std::wstring>{L"A", L"B", L"C"}, &changes);
  segments.setBounds({0, 200, 312, 80});
  host.showLayer(layer);

  click(host, {20, 45});
  EXPECT_TRUE(box.checked());
  host.keyDown(keys::kSpace);
  EXPECT_FALSE(box.checked());
  click(host, {260, 240});
  EXPECT_EQ(segments.selected(), 2);
  host.keyDown(keys::kLeft);
  EXPECT_EQ(segments.selected(), 1);
  host.mouseDown({20, 240}, MouseButton::Left, false);  // pressed on A, released on B: no choice
  host.mouseUp({150, 240}, MouseButton::Left);
  EXPECT_EQ(segments.selected(), 1);
  EXPECT_EQ(changes.changes, 4);
}

// The step is posted before the click and selected() is checked after it. This shows the posted
// work runs while the menu is shown, before click returns. The card opens under the dropdown, and
// clicking its middle row chooses index 1.
TEST(Dropdown, OpensAMenuThatChoosesOrIsDismissed) {
  TestHost host;
  Layer layer;
  Changes changes;
  auto& dropdown = layer.add<Dropdown>(std::vector<std::wstring>{L"Linear", L"Smooth", L"Sharp"}, &changes);
  dropdown.setBounds({100, 100, 400, 90});
  host.showLayer(layer);

  host.post([&] {
    auto* menu = dynamic_cast<PopupMenu*>(host.topLayer());
    ASSERT_NE(menu, nullptr);
    const Rect card = menu->list().bounds();
    EXPECT_GE(card.y, dropdown.bounds().bottom());  // opens under its anchor
    const Point second{card.x + 50, card.y + card.height / 2};
    host.mouseMove(second);
    host.mouseDown(second, MouseButton::Left, false);
    host.mouseUp(second, MouseButton::Left);
  });
  click(host, {150, 145});
  EXPECT_EQ(dropdown.selected(), 1);
  EXPECT_EQ(changes.changes, 1);

  // A press far outside dismisses the menu, and so does Escape after Return reopens it. Neither
  // changes the choice, and only the page layer is left. Down then changes the selection directly,
  // without opening a menu.
  host.post([&] { host.mouseDown({1900, 1700}, MouseButton::Left, false); });
  click(host, {150, 145});
  host.post([&] { host.keyDown(keys::kEscape); });
  dropdown.keyDown(keys::kReturn);
  EXPECT_EQ(dropdown.selected(), 1);
  EXPECT_EQ(host.layerCount(), 1);
  host.keyDown(keys::kDown);
  EXPECT_EQ(dropdown.selected(), 2);
}

// The host creates one fake native field per TextInput. Painting places it inside the input's
// bounds and shows it. owners[0]->textEdited stands for the user typing: it updates the text and
// notifies the owner once.
TEST(TextInput, EditsReachTheOwnerAndTheFieldHidesUnderADialog) {
  TestHost host;
  Layer layer;
  Changes changes;
  auto& input = layer.add<TextInput>(&changes);
  input.setBounds({0, 0, 600, 90});
  host.showLayer(layer);
  ASSERT_EQ(host.fields.size(), 1u);
  testing::FakeTextField& field = *host.fields[0];
  RecordingPainter painter;
  host.paintAll(painter, {0, 0, 2000, 1800});
  EXPECT_TRUE(field.visible);
  EXPECT_TRUE(Rect(input.bounds()).contains({field.bounds.x, field.bounds.y}));

  host.owners[0]->textEdited(L"Final approach");
  EXPECT_EQ(input.text(), L"Final approach");
  EXPECT_EQ(changes.changes, 1);
  input.setText(L"Gate");
  EXPECT_EQ(field.text, L"Gate");
  click(host, {10, 10});
  EXPECT_TRUE(field.focused);

  // While the modal dialog is painted over the page, the field is hidden. After dialog.end(1)
  // closes the dialog, the next paint shows the field again.
  Layer dialog;
  host.post([&] {
    host.paintAll(painter, {0, 0, 2000, 1800});
    EXPECT_FALSE(field.visible);
    dialog.end(1);
  });
  host.runModal(dialog);
  host.paintAll(painter, {0, 0, 2000, 1800});
  EXPECT_TRUE(field.visible);
  input.setVisible(false);
  EXPECT_FALSE(field.visible);
}

// A page that is not shown keeps its fields hidden: a native field would show through the page
// that is.
TEST(TextInput, TheFieldHidesWithThePanelsItLiesIn) {
  // The field is visible only while the input and every panel above it are visible. Showing the
  // page again while the group is still hidden keeps the field hidden.
  TestHost host;
  Layer layer;
  Panel& page = layer.add<Panel>();
  Panel& group = page.add<Panel>();
  auto& input = group.add<TextInput>();
  input.setBounds({0, 0, 600, 90});
  host.showLayer(layer);
  ASSERT_EQ(host.fields.size(), 1u);
  testing::FakeTextField& field = *host.fields[0];
  EXPECT_TRUE(field.visible);
  page.setVisible(false);
  EXPECT_FALSE(field.visible);
  EXPECT_FALSE(input.visibleInTree());
  group.setVisible(false);
  page.setVisible(true);
  EXPECT_FALSE(field.visible) << "its own panel is still hidden";
  group.setVisible(true);
  EXPECT_TRUE(field.visible);
}

}  // namespace
}  // namespace zelto::ui

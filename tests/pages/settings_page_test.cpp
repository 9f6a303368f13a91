// The settings page: each switch, clicked as the user does, hands the owner the settings in force
// with exactly its own setting changed; the window's own updates of the switches tell nobody.
#include <gtest/gtest.h>

#include "tests/ui/test_host.h"
#include "ui/pages/page_area.h"
#include "ui/pages/settings_page.h"
#include "ui/keys.h"
#include "ui/recording_painter.h"
#include "resources/strings.h"

namespace zelto::ui {
namespace {

// Records every call the page makes to its owner, in order, so a test can count them and see a
// click that reaches the owner twice or not at all. The settings flags and the head tracking
// choices go to separate lists, so a test can check that a click of one kind never reaches the
// other.
struct Owner : SettingsPageOwner {
  std::vector<SettingsFlags> changes;
  std::vector<headtrack::HeadTrackSettings> headChanges;
  void settingsChanged(const SettingsFlags& next) override { changes.push_back(next); }
  void headTrackingChanged(const headtrack::HeadTrackSettings& next) override { headChanges.push_back(next); }
};

// Shows the layer on the host, then adds the page and places it at the design offset (15, 120)
// with the design page size, converted to pixels with the factor-0.5 scale that the host also
// uses.
struct Fixture {
  Fixture() {
    host.showLayer(layer);
    page = &layer.add<SettingsPage>(owner);
    page->setBounds(Scale(kFactor).px(Rect{15, 120, kPageDesignSize.width, kPageDesignSize.height}));
  }
  // Presses and releases the left button 10 px in from the widget's right edge and halfway down.
  // For bounds {100, 40, 200, 30} that is (290, 55), which is inside any widget wider than 10 px.
  void click(Widget& widget) {
    const Rect& r = widget.bounds();
    const Point p{r.x + r.width - 10, r.y + r.height / 2};
    host.mouseDown(p, MouseButton::Left, false);
    host.mouseUp(p, MouseButton::Left);
  }
  HeadTrackingGroup& head() { return page->headTracking(); }
  // Finds the switch from its design rectangle, mapped through the page's bounds and the scale,
  // not from the widget itself. A switch laid out away from its design rectangle would therefore
  // miss the click.
  void click(Setting setting) {
    const Rect r = pageRect(page->bounds(), Scale(kFactor), SettingsPage::switchDesignRect(setting));
    const Point p{r.x + r.width - 10, r.y + r.height / 2};
    host.mouseDown(p, MouseButton::Left, false);
    host.mouseUp(p, MouseButton::Left);
  }
  static constexpr double kFactor = 0.5;
  // The host's 1000 x 980 pixels match the area that the painting tests below paint.
  testing::TestHost host{kFactor, {1000, 980}};
  Layer layer;
  Owner owner;
  SettingsPage* page = nullptr;
};

// Each click must send exactly one change: the settings in force with only that switch's flag
// flipped. The switch must then show the new value.
TEST(SettingsPage, EachSwitchChangesItsOwnSettingOnly) {
  Fixture f;
  SettingsFlags inForce = defaultSettings();
  // Flipping one flag makes the settings in force differ from the defaults. A page that built its
  // change from the defaults, rather than from what it was shown, would then fail on every switch.
  inForce[Setting::WriteLogs] = !inForce[Setting::WriteLogs];
  f.page->showSettings(inForce);
  EXPECT_TRUE(f.owner.changes.empty()) << "showing the settings in force is not a change";
  // The cast assumes that the Setting values run from 0 to kSettingCount - 1, because switch i is
  // compared with expected.on[i].
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    const auto setting = static_cast<Setting>(i);
    f.owner.changes.clear();
    f.click(setting);
    ASSERT_EQ(f.owner.changes.size(), 1u) << i;
    SettingsFlags expected = inForce;
    expected.on[i] = !expected.on[i];
    EXPECT_EQ(f.owner.changes.front(), expected) << i;
    EXPECT_EQ(f.page->settingSwitch(setting).on(), expected.on[i]) << i;
    // The next switch's expected change builds on this one. With WriteLogs already flipped,
    // clicking it flips it back, and the later switches must keep that result.
    inForce = expected;
  }
}

// The label of setting i is string 4200 + i. The first kGeneralSettingCount labels must line up
// with the general heading (string 4220) and sit below it; the rest line up with the camera
// heading (string 4221). Every switch must end inside the page.
TEST(SettingsPage, TwoColumnsUnderTheirHeadingsWithTheSettingsLabels) {
  Fixture f;
  RecordingPainter painter(Fixture::kFactor);
  f.host.paintAll(painter, {0, 0, 1000, 980});
  const PaintOp* general = painter.findText(stringText(4220));
  const PaintOp* camera = painter.findText(stringText(4221));
  ASSERT_TRUE(general && camera);
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    const PaintOp* label = painter.findText(stringText(4200 + static_cast<unsigned>(i)));
    ASSERT_NE(label, nullptr) << i;
    const PaintOp* heading = i < SettingsPage::kGeneralSettingCount ? general : camera;
    EXPECT_EQ(label->rect.x, heading->rect.x) << i;
    EXPECT_GT(label->rect.y, heading->rect.y) << i;
    const Rect r = f.page->settingSwitch(static_cast<Setting>(i)).bounds();
    EXPECT_LE(r.y + r.height, f.page->bounds().y + f.page->bounds().height) << "inside the page " << i;
  }
  EXPECT_GT(camera->rect.x, general->rect.x);
}

// Rectangles that only share an edge do not overlap. For a {0, 0, 10, 10} and b {10, 0, 10, 10},
// the test b.x < a.right() is 10 < 10, which is false, so the function returns false.
bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Every head tracking control must start below the group's heading and at or below the bottom of
// the last switch (NeedFsFocus), and end inside the page. No two controls may overlap; each pair
// is checked once by comparing i only with the earlier j.
TEST(SettingsPage, HeadTrackingHasAGroupOfItsOwnBelowTheSwitches) {
  Fixture f;
  RecordingPainter painter(Fixture::kFactor);
  f.host.paintAll(painter, {0, 0, 1000, 980});
  const PaintOp* heading = painter.findText(L"Head tracking (opentrack)");
  ASSERT_NE(heading, nullptr);
  // Each listed string must be painted somewhere on the page; their positions are not checked.
  for (unsigned id : {4241u, 4242u, 4243u, 4244u, 4245u, 4246u, 4247u, 4248u, 4249u, 4250u, 4251u, 4252u, 4253u, 4255u})
    EXPECT_NE(painter.findText(stringText(id)), nullptr) << id;
  HeadTrackingGroup& g = f.head();
  std::vector<Widget*> controls{&g.onSwitch(), &g.exteriorSwitch(), &g.portField(), &g.allAddressesSwitch(),
                                &g.smoothingRow()};
  for (int axis = 0; axis < headtrack::kAxisCount; ++axis) {
    controls.push_back(&g.followBox(axis));
    controls.push_back(&g.invertBox(axis));
  }
  const Rect lastSwitch = f.page->settingSwitch(Setting::NeedFsFocus).bounds();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const Rect& r = controls[i]->bounds();
    EXPECT_GT(r.y, heading->rect.y) << i;
    EXPECT_GE(r.y, lastSwitch.bottom()) << "below the thirteen switches " << i;
    EXPECT_LE(r.bottom(), f.page->bounds().bottom()) << "inside the page " << i;
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(r, controls[j]->bounds())) << i << " over " << j;
  }
}

// The choices in force differ from the defaults (exterior on, pitch inverted), so a change built
// from the defaults would fail. Each case clicks one control and expects the whole settings struct
// with only that case's field toggled.
TEST(SettingsPage, EachHeadTrackingControlChangesItsOwnChoiceOnly) {
  Fixture f;
  headtrack::HeadTrackSettings inForce;
  inForce.exterior = true;
  inForce.inverted[headtrack::kAxisPitch] = true;
  f.page->showHeadTracking(inForce);
  EXPECT_TRUE(f.owner.headChanges.empty()) << "showing the choices in force is not a change";
  HeadTrackingGroup& g = f.head();
  const struct {
    Widget* control;
    std::function<void(headtrack::HeadTrackSettings&)> change;
  } cases[] = {
      {&g.onSwitch(), [](auto& s) { s.on = !s.on; }},
      {&g.exteriorSwitch(), [](auto& s) { s.exterior = !s.exterior; }},
      {&g.allAddressesSwitch(), [](auto& s) { s.allAddresses = !s.allAddresses; }},
      {&g.followBox(headtrack::kAxisX), [](auto& s) { s.axisOn[headtrack::kAxisX] = !s.axisOn[headtrack::kAxisX]; }},
      {&g.followBox(headtrack::kAxisRoll),
       [](auto& s) { s.axisOn[headtrack::kAxisRoll] = !s.axisOn[headtrack::kAxisRoll]; }},
      {&g.invertBox(headtrack::kAxisPitch),
       [](auto& s) { s.inverted[headtrack::kAxisPitch] = !s.inverted[headtrack::kAxisPitch]; }},
      {&g.invertBox(headtrack::kAxisZ), [](auto& s) { s.inverted[headtrack::kAxisZ] = !s.inverted[headtrack::kAxisZ]; }},
  };
  // The expectation carries forward, so the pitch invert box, which is shown inverted, is expected
  // to turn inversion off.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    f.owner.headChanges.clear();
    f.click(*cases[i].control);
    headtrack::HeadTrackSettings expected = inForce;
    cases[i].change(expected);
    ASSERT_EQ(f.owner.headChanges.size(), 1u) << i;
    EXPECT_EQ(f.owner.headChanges.front(), expected) << i;
    inForce = expected;
  }
  // No head tracking click may send the settings flags.
  EXPECT_TRUE(f.owner.changes.empty()) << "settings.dat's flags are not touched";
}

// The text is written into the port field through the host's last owner, as typing would do, and
// only Return or a focus move sends it. 5005 and 65535 are accepted; 0, 65536, empty text, text
// with a letter and a negative number are refused. The second "5005" sends nothing because 5005 is
// already the port in force.
TEST(SettingsPage, APortTypedCountsWhenConfirmedAndOnlyIfItIsOne) {
  Fixture f;
  HeadTrackingGroup& g = f.head();
  f.host.setFocus(&g.portField());
  const struct {
    const wchar_t* typed;
    // A value of 0 means the test expects no call to the owner, not a port of 0.
    int confirmed;  // 0: nothing reaches the owner
  } cases[] = {{L"5005", 5005}, {L"0", 0}, {L"65536", 0}, {L"", 0}, {L"12a", 0}, {L"-1", 0}, {L"5005", 0}, {L"65535", 65535}};
  for (const auto& c : cases) {
    f.owner.headChanges.clear();
    f.host.owners.back()->textEdited(c.typed);
    EXPECT_TRUE(f.owner.headChanges.empty()) << "typing is not yet a choice: " << c.typed;
    f.host.keyDown(keys::kReturn);
    if (c.confirmed) {
      ASSERT_EQ(f.owner.headChanges.size(), 1u) << c.typed;
      EXPECT_EQ(f.owner.headChanges.front().port, c.confirmed);
    } else {
      EXPECT_TRUE(f.owner.headChanges.empty()) << c.typed;
    }
    // After each confirmation the field shows the port in force, so refused text is replaced by
    // the last accepted port.
    EXPECT_EQ(g.portField().text(), std::to_wstring(g.shown().port)) << "the port in force shows " << c.typed;
  }
  f.owner.headChanges.clear();
  f.host.owners.back()->textEdited(L"4300");
  // Moving the focus away with Tab confirms the typed port just as Return does.
  f.host.keyDown(keys::kTab);  // the focus moving on confirms it too
  ASSERT_EQ(f.owner.headChanges.size(), 1u);
  EXPECT_EQ(f.owner.headChanges.front().port, 4300);
}

// One Right step moves the smoothing from 0 to 10 ms and shows "10 ms"; one Left step returns it
// to 0, which shows as "Off".
TEST(SettingsPage, SmoothingShowsOffOrMillisecondsAndTabReachesEveryChoiceInReadingOrder) {
  Fixture f;
  HeadTrackingGroup& g = f.head();
  EXPECT_EQ(g.smoothingRow().valueText(), L"Off");
  f.host.setFocus(&g.smoothingRow().slider());
  f.host.keyDown(keys::kRight);
  ASSERT_EQ(f.owner.headChanges.size(), 1u);
  EXPECT_EQ(f.owner.headChanges.back().smoothingMs, 10);
  EXPECT_EQ(g.smoothingRow().valueText(), L"10 ms");
  f.host.keyDown(keys::kLeft);
  EXPECT_EQ(f.owner.headChanges.back().smoothingMs, 0);
  EXPECT_EQ(g.smoothingRow().valueText(), L"Off");

  // The Tab order differs from the layout list in the test above. All the follow boxes come first,
  // axis by axis, then all the invert boxes, then the smoothing slider.
  std::vector<Widget*> order{&g.onSwitch(), &g.exteriorSwitch(), &g.portField(), &g.allAddressesSwitch()};
  for (int axis = 0; axis < headtrack::kAxisCount; ++axis) order.push_back(&g.followBox(axis));
  for (int axis = 0; axis < headtrack::kAxisCount; ++axis) order.push_back(&g.invertBox(axis));
  order.push_back(&g.smoothingRow().slider());
  // The focus starts on the last settings switch, so the first Tab must enter the head tracking
  // group at its on switch.
  f.host.setFocus(&f.page->settingSwitch(Setting::NeedFsFocus));
  for (std::size_t i = 0; i < order.size(); ++i) {
    f.host.keyDown(keys::kTab);
    EXPECT_EQ(f.host.focus(), order[i]) << i;
  }
  // This fixture never calls showHeadTracking, so the yaw invert box starts off, and Space must
  // turn it on.
  f.host.setFocus(&g.invertBox(headtrack::kAxisYaw));
  f.owner.headChanges.clear();
  f.host.keyDown(keys::kSpace);
  ASSERT_EQ(f.owner.headChanges.size(), 1u) << "Space works the focused box";
  EXPECT_TRUE(f.owner.headChanges.front().inverted[headtrack::kAxisYaw]);
}

}  // namespace
}  // namespace zelto::ui

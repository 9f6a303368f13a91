// The camera page: the rows of the chosen view kind and input group, in their formats, on their
// grids; the mouse without translation; every change snapped and stored; the keyboard alone.
#include "ui/pages/camera_page.h"

#include <gtest/gtest.h>

#include "tests/pages/page_fixture.h"
#include "ui/keys.h"

namespace zelto::ui {
namespace {

using P = CameraParameter;

// Holds the settings in memory and counts stores, so a test can tell whether the page wrote
// anything and what it wrote.
struct FakeCameraModel final : CameraPageModel {
  CameraSettings settings = defaultCameraSettings();
  int stores = 0;
  CameraSettings cameraSettings() const override { return settings; }
  void storeCameraSettings(const CameraSettings& s) override {
    settings = s;
    ++stores;
  }
  // Reads one stored value by view kind, input group and parameter, the same indexing the page
  // uses.
  double value(ViewKind kind, InputGroup group, P p) const { return settings.forKind(kind)[group][p]; }
};

struct CameraPageTest : ::testing::Test {
  FakeCameraModel model;
  testing::PageFixture<CameraPage> f{model};
  CameraPage& page = *f.page;
  // The user steps onto segment `index` with an arrow key from its neighbour.
  void step(SegmentedControl& segments, int index) {
    // Selecting the neighbour without a key press and then pressing the arrow makes the page see a
    // keyboard change onto `index`. For example, index 2 selects 1 and then Right reaches 2, while
    // index 0 selects 1 and then Left reaches 0.
    segments.setSelected(index == 0 ? 1 : index - 1);
    f.press(segments, index == 0 ? keys::kLeft : keys::kRight);
  }
  void choose(int kind, int group) {
    // The view kind is chosen before the input group, so the group's rows are shown for the new
    // kind.
    step(page.viewKinds(), kind);
    step(page.inputGroups(), group);
  }
};

TEST_F(CameraPageTest, ShowsTheDefaultsInTheFormatsOfEachGroup) {
  EXPECT_TRUE(f.shows(L"Camera"));
  EXPECT_TRUE(f.shows(L"Input"));
  EXPECT_TRUE(f.shows(L"Speed"));
  EXPECT_TRUE(f.shows(L"Weight"));
  struct Case {
    int kind, group;
    std::vector<std::wstring> texts;  // TranslationSpeed ... ZoomWeight; empty: not offered
  };
  // Only the combinations listed are checked. The mouse group (index 2) hides both translation
  // rows, gives pan speed in degrees per pixel and zoom speed per wheel notch, and its zoom weight
  // default is 0.
  const Case cases[] = {
      {0, 0, {L"0.95 m/s", L"6\u00B0/s", L"0.80x/s", L"30", L"40", L"30"}},
      {1, 1, {L"4.50 m/s", L"50\u00B0/s", L"0.50x/s", L"40", L"40", L"40"}},
      {2, 0, {L"37.00 m/s", L"18\u00B0/s", L"0.50x/s", L"30", L"40", L"30"}},
      {0, 2, {L"", L"0.020\u00B0/px", L"0.10x/notch", L"", L"40", L"0"}},
  };
  for (const Case& c : cases) {
    choose(c.kind, c.group);
    EXPECT_EQ(page.viewKind(), viewKindOfIndex(c.kind));
    EXPECT_EQ(page.inputGroup(), static_cast<InputGroup>(c.group));
    for (int p = 0; p < kCameraParameterCount; ++p) {
      SliderRow& row = page.row(static_cast<P>(p));
      // A hidden row shows as an empty expected text, and its value text is not checked.
      EXPECT_EQ(row.visible(), !c.texts[p].empty()) << c.kind << c.group << p;
      if (row.visible()) {
        EXPECT_EQ(row.valueText(), c.texts[p]) << c.kind << c.group << p;
      }
    }
  }
  // Switching kinds and groups alone must never store, because the model write happens only when a
  // value changes.
  EXPECT_EQ(model.stores, 0);  // looking changes nothing
}

TEST_F(CameraPageTest, TheMouseGroupPaintsNoTranslationRowsAndClosesUpTheOthers) {
  const int panTop = page.row(P::PanSpeed).bounds().y;
  choose(0, 2);
  // Painting after switching to the mouse group proves the hidden rows are not drawn at all, not
  // just left empty.
  RecordingPainter painted = f.paint();
  EXPECT_EQ(painted.findText(L"Translation speed"), nullptr);
  EXPECT_EQ(painted.findText(L"Translation weight"), nullptr);
  EXPECT_NE(painted.findText(L"0.020\u00B0/px"), nullptr);
  // Hiding the translation rows moves the pan rows up, and pan speed and pan weight then start at
  // the same y.
  EXPECT_LT(page.row(P::PanSpeed).bounds().y, panTop);
  EXPECT_EQ(page.row(P::PanSpeed).bounds().y, page.row(P::PanWeight).bounds().y);
  // Back on the keyboard the rows return.
  choose(0, 0);
  EXPECT_NE(f.paint().findText(L"Translation speed"), nullptr);
  // Back on the keyboard group, the layout returns to the exact original position.
  EXPECT_EQ(page.row(P::PanSpeed).bounds().y, panTop);
}

TEST_F(CameraPageTest, EveryChangeIsSnappedOntoItsGridAndStored) {
  struct Case {
    int kind, group;
    P parameter;
    int key;
    double stored;
    std::wstring text;
  };
  // The cases run in order on one model, so some depend on earlier ones. The mouse pan speed
  // reaches 0.002 only because the Home case before it left 0.001, and PageUp moves zoom speed ten
  // steps of 0.01 from its default of 0.10. End gives each kind its own top: 5 m/s for the
  // interior and 50 m/s for the exterior.
  const Case cases[] = {
      {0, 0, P::TranslationSpeed, keys::kRight, 1.0, L"1.00 m/s"},
      {0, 0, P::TranslationSpeed, keys::kEnd, 5.0, L"5.00 m/s"},     // the interior's end
      {1, 0, P::TranslationSpeed, keys::kEnd, 50.0, L"50.00 m/s"},   // the exterior's
      {0, 2, P::PanSpeed, keys::kHome, 0.001, L"0.001\u00B0/px"},
      {0, 2, P::PanSpeed, keys::kRight, 0.002, L"0.002\u00B0/px"},
      {2, 1, P::PanSpeed, keys::kLeft, 89.0, L"89\u00B0/s"},
      {0, 2, P::ZoomSpeed, keys::kPageUp, 0.2, L"0.20x/notch"},  // ten steps
      {1, 1, P::ZoomWeight, keys::kHome, 0.0, L"0"},
  };
  for (const Case& c : cases) {
    choose(c.kind, c.group);
    const CameraSettings before = model.settings;
    f.press(page.row(c.parameter).slider(), c.key);
    const double stored = model.value(viewKindOfIndex(c.kind), static_cast<InputGroup>(c.group), c.parameter);
    // Exact equality with the snapped grid point ensures the stored number carries no floating
    // drift from repeated steps.
    EXPECT_EQ(stored, *cameraParameterRange(viewKindOfIndex(c.kind), static_cast<InputGroup>(c.group), c.parameter)
                           .snap(c.stored))
        << c.text;  // exactly the grid point, as a file would hold it
    EXPECT_EQ(page.row(c.parameter).valueText(), c.text);
    CameraSettings others = model.settings;
    // The copy gets the one moved value set back to its old value, so equality with `before` shows
    // that no other kind, group or parameter was touched.
    others.forKind(viewKindOfIndex(c.kind))[static_cast<InputGroup>(c.group)][c.parameter] =
        before.forKind(viewKindOfIndex(c.kind))[static_cast<InputGroup>(c.group)][c.parameter];
    EXPECT_EQ(others, before) << "only the moved row changes: " << c.text;
  }
}

TEST_F(CameraPageTest, ADragLandsOnTheGrid) {
  Slider& slider = page.row(P::TranslationSpeed).slider();
  const int y = slider.bounds().y + slider.bounds().height / 2;
  // Pressing at one third of the track and releasing one pixel further on should land on about
  // 0.05 + (5 − 0.05) / 3 = 1.70 in the interior keyboard range.
  f.host.mouseDown({slider.trackLeft() + (slider.trackRight() - slider.trackLeft()) / 3, y}, MouseButton::Left, false);
  f.host.mouseUp({slider.trackLeft() + (slider.trackRight() - slider.trackLeft()) / 3 + 1, y}, MouseButton::Left);
  const double stored = model.value(ViewKind::Interior, InputGroup::Keyboard, P::TranslationSpeed);
  EXPECT_NEAR(stored, 1.7, 0.1);
  // A value that snaps to itself lies on the 0.05 grid, so the drag stores a grid point and not
  // the raw pointer position.
  EXPECT_EQ(stored, *(SnapRange{0.05, 5.0, 0.05}.snap(stored)));
}

TEST_F(CameraPageTest, RefreshShowsWhatTheModelHoldsNow) {
  // The model is changed behind the page's back, so only `refresh` can make the page show 77.
  model.settings.forKind(ViewKind::Interior)[InputGroup::Keyboard][P::PanWeight] = 77;  // another aircraft
  page.refresh();
  EXPECT_EQ(page.row(P::PanWeight).valueText(), L"77");
  // Refreshing updates the slider's position as well as its text.
  EXPECT_EQ(page.row(P::PanWeight).slider().value(), 77);
}

TEST_F(CameraPageTest, TabWalksTheControlsInReadingOrderAndArrowsMoveTheFocusedSlider) {
  const std::vector<Widget*> keyboard = {&page.viewKinds(), &page.inputGroups(),
                                         &page.row(P::TranslationSpeed).slider(), &page.row(P::PanSpeed).slider(),
                                         &page.row(P::ZoomSpeed).slider(), &page.row(P::TranslationWeight).slider(),
                                         &page.row(P::PanWeight).slider(), &page.row(P::ZoomWeight).slider(),
                                         &page.viewKinds()};
  // Nine Tab presses cover the eight controls and wrap round to the view kinds. Speeds come before
  // weights, in reading order.
  EXPECT_EQ(f.tabOrder(9), keyboard);
  std::vector<Widget*> backwards(keyboard.rbegin() + 1, keyboard.rend());
  // Shift+Tab walks the same ring backwards. The list drops the wrapped entry, so it has eight
  // steps.
  EXPECT_EQ(f.tabOrder(8, true), backwards);

  choose(0, 2);  // the mouse's hidden rows are passed over
  const std::vector<Widget*> mouse = {&page.viewKinds(), &page.inputGroups(), &page.row(P::PanSpeed).slider(),
                                      &page.row(P::ZoomSpeed).slider(), &page.row(P::PanWeight).slider(),
                                      &page.row(P::ZoomWeight).slider()};
  // After six Tab presses in the mouse group, the hidden translation sliders are skipped and focus
  // ends on the zoom weight slider, which then receives the arrow keys.
  EXPECT_EQ(f.tabOrder(6), mouse);
  f.host.keyDown(keys::kLeft);  // Zoom weight, focused
  // Left at the floor of 0 stores nothing new, and Right then raises the value by one step, to 1.
  EXPECT_EQ(model.value(ViewKind::Interior, InputGroup::Mouse, P::ZoomWeight), 0);  // at its floor already
  f.host.keyDown(keys::kRight);
  EXPECT_EQ(model.value(ViewKind::Interior, InputGroup::Mouse, P::ZoomWeight), 1);
}

}  // namespace
}  // namespace zelto::ui

// The effects page: its caption by view and selected viewpoint, ten sliders in two groups with
// "Off" at 0, changes stored for what the page shows, and the keyboard alone.
#include "ui/pages/effects_page.h"

#include <gtest/gtest.h>

#include "tests/pages/page_fixture.h"
#include "ui/keys.h"

namespace zelto::ui {
namespace {

// Each store is recorded and also becomes the target, so the page's next read sees the levels it
// just stored.
struct FakeEffectsModel final : EffectsPageModel {
  // The model starts on the interior view with viewpoint 0, an empty name and the interior
  // defaults.
  EffectsTarget target{ViewKind::Interior, 0, L"", defaultEffectLevels(ViewKind::Interior)};
  std::vector<EffectsTarget> stored;
  EffectsTarget effectsTarget() const override { return target; }
  void storeEffectLevels(const EffectsTarget& t) override {
    stored.push_back(t);
    target = t;
  }
};

// The page is built over the fake model through PageFixture, and `page` refers to the instance the
// fixture owns.
struct EffectsPageTest : ::testing::Test {
  FakeEffectsModel model;
  testing::PageFixture<EffectsPage> f{model};
  EffectsPage& page = *f.page;
  // Replaces what the model reports, then refresh() makes the page read it again.
  void show(EffectsTarget target) {
    model.target = std::move(target);
    page.refresh();
  }
};

TEST_F(EffectsPageTest, TheCaptionSaysWhoseLevelsTheSlidersHold) {
  struct Case {
    EffectsTarget target;
    std::wstring caption;
    bool enabled;
  };
  EffectLevels some = defaultEffectLevels(ViewKind::Interior);
  // Only Interior and Exterior enable the rows. Viewpoint 0 with an empty name reads as "no
  // viewpoint". Static and None share one hint, and their levels are empty.
  const Case cases[] = {
      {{ViewKind::Interior, 0, L"", some},
       L"Interior view, no viewpoint: saved with the aircraft; a first viewpoint added there starts with them", true},
      {{ViewKind::Exterior, 7, L"Wing tip", some}, L"Exterior viewpoint 'Wing tip'", true},
      {{ViewKind::Static, 0, L"", {}}, L"Effects are for the interior and exterior views: switch FS to one of them.", false},
      {{ViewKind::None, 0, L"", {}}, L"Effects are for the interior and exterior views: switch FS to one of them.", false},
  };
  for (const Case& c : cases) {
    show(c.target);
    EXPECT_EQ(page.caption(), c.caption);
    EXPECT_TRUE(f.shows(c.caption));
    EXPECT_EQ(page.row(Effect::Inertia).enabledInTree(), c.enabled);
  }
  // Disabled rows take no key and show every effect off.
  f.press(page.row(Effect::Inertia).slider(), keys::kRight);
  // The loop ended on the None case, so the slider was disabled and the Right press reached
  // storeEffectLevels not at all.
  EXPECT_TRUE(model.stored.empty());
  EXPECT_EQ(page.row(Effect::Turbulence).valueText(), L"Off");
}

TEST_F(EffectsPageTest, LevelsShowOffAtZeroAndTheirNumberOtherwise) {
  // Interior defaults: 50, 50, 50, 15, 50, 50, 50, 0, 75, 5.
  EXPECT_EQ(page.row(Effect::HorizonHold).valueText(), L"Off");
  EXPECT_EQ(page.row(Effect::GazeHold).valueText(), L"75");
  EXPECT_EQ(page.row(Effect::EngineVibration).valueText(), L"5");
  // Left lowers 5 to 4. Home drops Inertia to 0, which shows as "Off". Right then raises it from 0
  // to 1, and End sets Touchdown to 100.
  f.press(page.row(Effect::EngineVibration).slider(), keys::kLeft);
  EXPECT_EQ(page.row(Effect::EngineVibration).valueText(), L"4");
  f.press(page.row(Effect::Inertia).slider(), keys::kHome);
  EXPECT_EQ(page.row(Effect::Inertia).valueText(), L"Off");
  EXPECT_TRUE(f.shows(L"Off"));
  f.press(page.row(Effect::Inertia).slider(), keys::kRight);
  EXPECT_EQ(page.row(Effect::Inertia).valueText(), L"1");
  f.press(page.row(Effect::Touchdown).slider(), keys::kEnd);
  EXPECT_EQ(page.row(Effect::Touchdown).valueText(), L"100");

  // Four presses produced four stores, so each change is stored when it happens, not batched.
  ASSERT_EQ(model.stored.size(), 4u);
  EffectLevels expected = defaultEffectLevels(ViewKind::Interior);
  expected[Effect::EngineVibration] = 4;
  expected[Effect::Inertia] = 1;
  expected[Effect::Touchdown] = 100;
  EXPECT_EQ(model.stored.back().levels, expected);  // the one level moved, the others kept
  // The stored target keeps the view it was read from.
  EXPECT_EQ(model.stored.back().kind, ViewKind::Interior);
}

TEST_F(EffectsPageTest, AChangeGoesToTheViewpointShownAndNoOtherOne) {
  show({ViewKind::Exterior, 7, L"Wing tip", defaultEffectLevels(ViewKind::Exterior)});
  f.press(page.row(Effect::Stiffness).slider(), keys::kRight);
  ASSERT_EQ(model.stored.size(), 1u);
  EXPECT_EQ(model.stored[0].viewpointId, 7u);
  // Right raises the exterior default of 50 to 51, and the store carries viewpoint 7, the one the
  // caption names.
  EXPECT_EQ(model.stored[0].levels[Effect::Stiffness], 51);

  // The camera took up another viewpoint since the page last looked: the move is not stored
  // there, and the page shows that viewpoint's levels.
  model.target = {ViewKind::Exterior, 8, L"Tail", defaultEffectLevels(ViewKind::Exterior)};
  // The page still shows viewpoint 7 but the model now reports 8. The press is not stored, and the
  // page reloads to show 8's caption and levels.
  f.press(page.row(Effect::Stiffness).slider(), keys::kRight);
  EXPECT_EQ(model.stored.size(), 1u);
  EXPECT_EQ(page.caption(), L"Exterior viewpoint 'Tail'");
  EXPECT_EQ(page.row(Effect::Stiffness).valueText(), L"50");
}

TEST_F(EffectsPageTest, TwoGroupsInTheirOrderAndTabWalksThem) {
  // The two headings, "Body and eyes" and "Aircraft", come first in their groups. Painted texts
  // are filtered to these names, so their paint order must match this list.
  const std::vector<std::wstring> expected = {L"Body and eyes", L"Inertia", L"Stiffness", L"Gaze hold", L"Horizon hold",
                                              L"Aircraft", L"Touchdown", L"Ground rumble", L"Engine vibration",
                                              L"Turbulence", L"Stall buffet", L"Stall jolt"};
  std::vector<std::wstring> painted;
  const RecordingPainter painter = f.paint();
  for (const PaintOp& op : painter.ops())
    if (op.kind == PaintOp::Kind::Text && std::find(expected.begin(), expected.end(), op.text) != expected.end())
      painted.push_back(op.text);
  EXPECT_EQ(painted, expected);

  std::vector<Widget*> sliders;
  // The expected focus order is the sliders in kEffectsPageOrder.
  for (Effect e : kEffectsPageOrder) sliders.push_back(&page.row(e).slider());
  // The ten focus stops that tabOrder walks are the ten sliders, and the walk leaves focus on the
  // last of them.
  EXPECT_EQ(f.tabOrder(10), sliders);
  f.host.keyDown(keys::kRight);  // Stall jolt, focused: 50 to 51
  ASSERT_EQ(model.stored.size(), 1u);
  // The key went to the focused slider with no press() call, so keyboard focus alone decides which
  // level moves.
  EXPECT_EQ(model.stored[0].levels[Effect::StallJolt], 51);
}

}  // namespace
}  // namespace zelto::ui

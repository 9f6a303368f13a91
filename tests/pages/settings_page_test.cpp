// The settings page: each switch, clicked as the user does, hands the owner the settings in force
// with exactly its own setting changed; the window's own updates of the switches tell nobody.
#include <gtest/gtest.h>

#include "tests/ui/test_host.h"
#include "ui/pages/page_area.h"
#include "ui/pages/settings_page.h"
#include "ui/recording_painter.h"
#include "resources/strings.h"

namespace zelto::ui {
namespace {

struct Owner : SettingsPageOwner {
  std::vector<SettingsFlags> changes;
  void settingsChanged(const SettingsFlags& next) override { changes.push_back(next); }
};

struct Fixture {
  Fixture() {
    host.showLayer(layer);
    page = &layer.add<SettingsPage>(owner);
    page->setBounds(Scale(kFactor).px(Rect{15, 120, kPageDesignSize.width, kPageDesignSize.height}));
  }
  void click(Setting setting) {
    const Rect r = pageRect(page->bounds(), Scale(kFactor), SettingsPage::switchDesignRect(setting));
    const Point p{r.x + r.width - 10, r.y + r.height / 2};
    host.mouseDown(p, MouseButton::Left, false);
    host.mouseUp(p, MouseButton::Left);
  }
  static constexpr double kFactor = 0.5;
  testing::TestHost host{kFactor, {1000, 980}};
  Layer layer;
  Owner owner;
  SettingsPage* page = nullptr;
};

TEST(SettingsPage, EachSwitchChangesItsOwnSettingOnly) {
  Fixture f;
  SettingsFlags inForce = defaultSettings();
  inForce[Setting::WriteLogs] = !inForce[Setting::WriteLogs];
  f.page->showSettings(inForce);
  EXPECT_TRUE(f.owner.changes.empty()) << "showing the settings in force is not a change";
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    const auto setting = static_cast<Setting>(i);
    f.owner.changes.clear();
    f.click(setting);
    ASSERT_EQ(f.owner.changes.size(), 1u) << i;
    SettingsFlags expected = inForce;
    expected.on[i] = !expected.on[i];
    EXPECT_EQ(f.owner.changes.front(), expected) << i;
    EXPECT_EQ(f.page->settingSwitch(setting).on(), expected.on[i]) << i;
    inForce = expected;
  }
}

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

}  // namespace
}  // namespace zelto::ui

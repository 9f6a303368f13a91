/*
 * Lays out the settings page in design units and wires its controls to the owner. The constructor
 * adds two headings, one toggle switch per setting and the head-tracking group, then shows the
 * default settings. boundsChanged maps each static design rect to pixels through pageRect. A
 * user's toggle reaches valueChanged, which copies the shown flags with that one switch changed
 * and hands the copy to the owner. showSettings replaces the shown flags from outside.
 */
#include "ui/pages/settings_page.h"

#include "resources/strings.h"
#include "ui/pages/page_area.h"
#include "ui/theme.h"

namespace zelto::ui {
namespace {

// String ids of the two column headings, read through stringText.
constexpr unsigned kGeneralHeadingText = 4220;
constexpr unsigned kCameraHeadingText = 4221;
constexpr int kColumnWidth = kPageColumnWidth;
constexpr int kHeadingTop = theme::kMargin;
constexpr int kHeadingHeight = 60;
// The first switch row starts one row gap below the heading.
constexpr int kFirstRowTop = kHeadingTop + kHeadingHeight + theme::kRowGap;
constexpr int kRowPitch = theme::kRowHeight + theme::kRowGap;
// Row count of the second column, which holds every setting past the general ones. It sets how far
// down the head-tracking group starts.
constexpr int kLongestColumn = static_cast<int>(kSettingCount - SettingsPage::kGeneralSettingCount);
// The last row's trailing gap is taken back before the group gap is added. For n rows: first row
// top + n × pitch − row gap + group gap.
constexpr int kHeadTrackingTop = kFirstRowTop + kLongestColumn * kRowPitch - theme::kRowGap + theme::kGroupGap;

// Column 0 starts at the margin. Column 1 starts one column width plus a group gap further right.
int columnLeft(int column) { return theme::kMargin + column * (kColumnWidth + theme::kGroupGap); }

Rect headingDesignRect(int column) { return {columnLeft(column), kHeadingTop, kColumnWidth, kHeadingHeight}; }

}  // namespace

SettingsPage::SettingsPage(SettingsPageOwner& owner) : owner_(owner), shown_(defaultSettings()) {
  const TextStyle heading{theme::kHeadingFont, theme::kText, TextAlign::Left};
  headings_[0] = &add<Label>(std::wstring(stringText(kGeneralHeadingText)), heading);
  headings_[1] = &add<Label>(std::wstring(stringText(kCameraHeadingText)), heading);
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    const SettingInfo& info = settingInfo(static_cast<Setting>(i));
    switches_[i] = &add<ToggleSwitch>(std::wstring(stringText(info.labelId)), static_cast<WidgetListener*>(this));
  }
  headTracking_ = &add<HeadTrackingGroup>(
      [this](const headtrack::HeadTrackSettings& next) { owner_.headTrackingChanged(next); });
  showSettings(shown_);
}

Rect SettingsPage::switchDesignRect(Setting setting) {
  const auto index = static_cast<int>(setting);
  const int general = static_cast<int>(kGeneralSettingCount);
  const int column = index < general ? 0 : 1;
  // With kGeneralSettingCount 6, setting index 7 lands in column 1, row 1.
  const int row = index < general ? index : index - general;
  return {columnLeft(column), kFirstRowTop + row * kRowPitch, kColumnWidth, theme::kRowHeight};
}

Rect SettingsPage::headTrackingDesignRect() {
  // The group spans the page's full design width, starting at x 0.
  return {0, kHeadTrackingTop, kPageDesignSize.width, HeadTrackingGroup::kDesignHeight};
}

void SettingsPage::showSettings(const SettingsFlags& flags) {
  shown_ = flags;
  for (std::size_t i = 0; i < kSettingCount; ++i)
    if (switches_[i]->on() != flags.on[i]) switches_[i]->setOn(flags.on[i]);
}

void SettingsPage::boundsChanged() {
  const Scale s = scale();
  for (int column = 0; column < 2; ++column)
    headings_[column]->setBounds(pageRect(bounds(), s, headingDesignRect(column)));
  for (std::size_t i = 0; i < kSettingCount; ++i)
    switches_[i]->setBounds(pageRect(bounds(), s, switchDesignRect(static_cast<Setting>(i))));
  headTracking_->setBounds(pageRect(bounds(), s, headTrackingDesignRect()));
}

void SettingsPage::valueChanged(Widget& widget) {
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    // Finds which switch fired. A widget that is not one of the switches is ignored.
    if (&widget != switches_[i]) continue;
    // Starts from the shown flags so every other setting keeps its value, and records the change
    // before the owner hears of it.
    SettingsFlags next = shown_;
    next.on[i] = switches_[i]->on();
    shown_ = next;
    owner_.settingsChanged(next);
    return;
  }
}

}  // namespace zelto::ui

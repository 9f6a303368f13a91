// The settings page: the thirteen on/off settings as switches in two columns, "General settings"
// (the first six) and "Camera settings" (the other seven), and the head-tracking choices below
// them. A change by the user is handed to the owner at once; the owner applies and saves it.
#pragma once

#include <array>
#include <cstddef>

#include "app/settings.h"
#include "headtrack/head_settings.h"
#include "ui/buttons.h"
#include "ui/pages/head_tracking_group.h"
#include "ui/widget.h"

namespace zelto::ui {

class SettingsPageOwner {
 public:
  // The user switched one setting: `next` is the settings in force with that one changed.
  virtual void settingsChanged(const SettingsFlags& next) = 0;
  // The user changed one head-tracking choice: `next` is the choices in force with it changed.
  virtual void headTrackingChanged(const headtrack::HeadTrackSettings& next) = 0;

 protected:
  ~SettingsPageOwner() = default;
};

class SettingsPage : public Panel, private WidgetListener {
 public:
  // Settings 0 ... kGeneralSettingCount - 1 stand in the first column.
  static constexpr std::size_t kGeneralSettingCount = 6;

  explicit SettingsPage(SettingsPageOwner& owner);

  // The settings in force (the switches follow without telling the owner).
  void showSettings(const SettingsFlags& flags);
  ToggleSwitch& settingSwitch(Setting setting) { return *switches_[static_cast<std::size_t>(setting)]; }
  // The head-tracking choices in force (the controls follow without telling the owner).
  void showHeadTracking(const headtrack::HeadTrackSettings& settings) { headTracking_->show(settings); }
  HeadTrackingGroup& headTracking() { return *headTracking_; }
  // A setting's switch in page design units.
  static Rect switchDesignRect(Setting setting);
  // The head-tracking group in page design units.
  static Rect headTrackingDesignRect();

 protected:
  void boundsChanged() override;

 private:
  void valueChanged(Widget& widget) override;

  SettingsPageOwner& owner_;
  SettingsFlags shown_;
  Label* headings_[2] = {};
  std::array<ToggleSwitch*, kSettingCount> switches_{};
  HeadTrackingGroup* headTracking_ = nullptr;
};

}  // namespace zelto::ui

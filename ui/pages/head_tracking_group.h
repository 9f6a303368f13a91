// The head-tracking choices on the settings page, under a heading of their own: on or off, in the
// exterior view too, the UDP port and whether to listen beyond the loopback address, each of the
// six axes followed and inverted, and the smoothing. A change is handed to the owner at once; the
// port when the user confirms it (Return, or the focus moving on), a port that is not one put back.
#pragma once

#include <array>
#include <functional>

#include "headtrack/head_settings.h"
#include "ui/buttons.h"
#include "ui/pages/slider_row.h"
#include "ui/text_input.h"
#include "ui/widget.h"

namespace zelto::ui {

class HeadTrackingGroup : public Panel, private WidgetListener {
 public:
  using Changed = std::function<void(const headtrack::HeadTrackSettings&)>;
  // Design units: the group's height on the page.
  static constexpr int kDesignHeight = 640;

  explicit HeadTrackingGroup(Changed changed);

  // The choices in force (the controls follow without telling the owner).
  void show(const headtrack::HeadTrackSettings& settings);
  const headtrack::HeadTrackSettings& shown() const { return shown_; }

  ToggleSwitch& onSwitch() { return on_; }
  ToggleSwitch& exteriorSwitch() { return exterior_; }
  ToggleSwitch& allAddressesSwitch() { return allAddresses_; }
  TextInput& portField() { return port_; }
  CheckBox& followBox(int axis) { return *follow_[static_cast<std::size_t>(axis)]; }
  CheckBox& invertBox(int axis) { return *invert_[static_cast<std::size_t>(axis)]; }
  SliderRow& smoothingRow() { return *smoothing_; }

  bool keyDown(int virtualKey) override;

 protected:
  void boundsChanged() override;

 private:
  // The port field tells the group when the focus leaves it.
  class PortField : public TextInput {
   public:
    explicit PortField(HeadTrackingGroup& group) : group_(group) {}
    void focusLost() override;

   private:
    HeadTrackingGroup& group_;
  };

  void valueChanged(Widget& widget) override;
  // The port typed, when it is one and differs; otherwise the port in force shown again.
  void commitPort();
  void change(const headtrack::HeadTrackSettings& next);
  void showSmoothing(int ms);

  Changed changed_;
  headtrack::HeadTrackSettings shown_;
  Label& heading_;
  ToggleSwitch& on_;
  ToggleSwitch& exterior_;
  Label& portLabel_;
  PortField& port_;
  ToggleSwitch& allAddresses_;
  Label& followLabel_;
  Label& invertLabel_;
  std::array<CheckBox*, headtrack::kAxisCount> follow_{};
  std::array<CheckBox*, headtrack::kAxisCount> invert_{};
  SliderRow* smoothing_ = nullptr;  // after the boxes, for Tab's reading order
};

}  // namespace zelto::ui

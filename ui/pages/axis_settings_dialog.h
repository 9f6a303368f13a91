// The axis settings dialog of one axis binding: slider, idles low and reverse as check boxes,
// deadzone and high zone as sliders from 0 to 45 per cent, and a live line that says what the
// controller's axis does now with the settings as they stand in the dialog.
#pragma once

#include <optional>
#include <string>

#include "input/bindings.h"
#include "ui/buttons.h"
#include "ui/pages/capture_dialogs.h"
#include "ui/slider.h"

namespace zelto::ui {

class AxisSettingsDialog : public ModalDialog {
 public:
  // `name`: the binding's display name, for the title.
  AxisSettingsDialog(unsigned axisId, const input::AxisBinding& binding, const std::wstring& name,
                     CaptureInput& input);
  // The binding with the settings the user chose; nothing when cancelled.
  std::optional<input::AxisBinding> ask(WidgetHost& host);
  // The binding as the dialog's controls have it now.
  input::AxisBinding edited() const;
  const std::wstring& liveLine() const { return liveLine_; }
  // Reads the controller again and repaints when the live line changed.
  bool animate(double seconds) override;
  void hostChanged() override;

  CheckBox& slider() { return slider_; }
  CheckBox& idlesLow() { return idlesLow_; }
  CheckBox& reverse() { return reverse_; }
  Slider& deadzone() { return deadzone_; }
  Slider& highZone() { return highZone_; }

 protected:
  int designWidth() const override;
  int designHeight(int designWidth) const override;
  void layoutContent(const Rect& rect) override;
  void paintContent(Painter& painter, const Rect& rect) override;
  void valueChanged(Widget& widget) override;

 private:
  void updateLiveLine();
  WidgetListener* listener() { return this; }

  unsigned axisId_;
  input::AxisBinding binding_;
  CaptureInput& input_;
  CheckBox& slider_;
  CheckBox& idlesLow_;
  CheckBox& reverse_;
  Slider& deadzone_;
  Slider& highZone_;
  std::wstring liveLine_;
  Rect deadzoneLabel_, deadzoneValue_, highZoneLabel_, highZoneValue_, explanation_, live_;
};

}  // namespace zelto::ui

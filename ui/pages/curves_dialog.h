// The curves dialog of a viewpoint: its glide's curve (a dropdown of the eight), its form (In,
// In-out, Out), a preview of the eased curve, and the transition time on its 50 ms grid.
#pragma once

#include <optional>
#include <string>

#include "ui/dialogs.h"
#include "ui/popup.h"
#include "ui/slider.h"
#include "viewpoints/viewpoint_ports.h"

namespace zelto::ui {

class CurvesDialog : public ModalDialog {
 public:
  CurvesDialog(const std::wstring& viewpointName, const ViewpointGlide& glide);
  // Runs the dialog: the chosen glide, nothing when cancelled.
  std::optional<ViewpointGlide> ask(WidgetHost& host);
  ViewpointGlide glide() const;

  Dropdown& curves() { return curves_; }
  SegmentedControl& forms() { return forms_; }
  Slider& time() { return time_; }
  const Rect& preview() const { return preview_; }

 protected:
  int designHeight(int designWidth) const override;
  void layoutContent(const Rect& rect) override;
  void paintContent(Painter& painter, const Rect& rect) override;
  void valueChanged(Widget& widget) override;

 private:
  void paintCurve(Painter& painter) const;
  WidgetListener* listener() { return this; }

  Dropdown& curves_;
  SegmentedControl& forms_;
  Slider& time_;
  Rect caption_;
  Rect preview_;
  Rect timeLabel_;
  Rect timeValue_;
};

}  // namespace zelto::ui

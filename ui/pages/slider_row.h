// One slider row of the camera and effects pages: the name at the left, the slider, and its value
// right-aligned at the end in the page's format.
#pragma once

#include <string>

#include "ui/buttons.h"
#include "ui/slider.h"
#include "ui/widget.h"

namespace zelto::ui {

class SliderRow : public Panel {
 public:
  // The name's share of the row and the value's, in design units; the slider takes the rest.
  static constexpr int kNameWidth = 330;
  static constexpr int kValueWidth = 170;

  SliderRow(std::wstring name, WidgetListener* listener);

  Slider& slider() { return slider_; }
  const Slider& slider() const { return slider_; }
  const std::wstring& valueText() const { return value_.text(); }
  // Moves the slider without telling the listener, and shows `text` as its value.
  void show(double value, std::wstring text);

 protected:
  void boundsChanged() override;

 private:
  Label& name_;
  Slider& slider_;
  Label& value_;
};

}  // namespace zelto::ui

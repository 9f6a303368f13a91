// One slider row of the camera and effects pages: the name at the left and the value right-aligned
// at the end of the row, in the page's format, over a slider as wide as the row (fine steps need
// the length: a pan speed has 500 of them).
#pragma once

#include <string>

#include "ui/buttons.h"
#include "ui/slider.h"
#include "ui/theme.h"
#include "ui/widget.h"

namespace zelto::ui {

class SliderRow : public Panel {
 public:
  // Design units: the text line, then the slider; a row's height is their sum.
  static constexpr int kTextHeight = 50;
  static constexpr int kSliderHeight = 70;
  static constexpr int kHeight = kTextHeight + kSliderHeight;
  static constexpr int kPitch = kHeight + theme::kRowGap;  // from one row's top to the next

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

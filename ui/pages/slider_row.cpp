/*
 * Lays out one slider row: the name label and the value label share a text line above a full-width
 * slider. show moves the slider and replaces the value text together.
 */
#include "ui/pages/slider_row.h"

#include <algorithm>

#include "ui/theme.h"

namespace zelto::ui {

SliderRow::SliderRow(std::wstring name, WidgetListener* listener)
    : name_(add<Label>(std::move(name), TextStyle{theme::kBodyFont, theme::kText, TextAlign::Left})),
      slider_(add<Slider>(SliderRange{}, listener)),
      value_(add<Label>(std::wstring(), TextStyle{theme::kBodyFont, theme::kSecondaryText, TextAlign::Right})) {}

void SliderRow::show(double value, std::wstring text) {
  slider_.setValue(value);
  value_.setText(std::move(text));
}

void SliderRow::boundsChanged() {
  const Scale s = scale();
  const Rect& b = bounds();
  // The text line is capped at the row's height, so a short row gives the slider zero height
  // rather than a negative one.
  const int text = std::min(b.height, s.px(kTextHeight));
  name_.setBounds({b.x, b.y, b.width / 2, text});
  value_.setBounds({b.x + b.width / 2, b.y, b.width - b.width / 2, text});
  slider_.setBounds({b.x, b.y + text, b.width, b.height - text});
}

}  // namespace zelto::ui

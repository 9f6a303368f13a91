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
  const int gap = s.px(theme::kControlPadding);
  const int nameWidth = s.px(kNameWidth);
  const int valueWidth = s.px(kValueWidth);
  const int sliderLeft = b.x + nameWidth + gap;
  const int sliderWidth = std::max(0, b.width - nameWidth - valueWidth - 2 * gap);
  name_.setBounds({b.x, b.y, nameWidth, b.height});
  slider_.setBounds({sliderLeft, b.y, sliderWidth, b.height});
  value_.setBounds({b.right() - valueWidth, b.y, valueWidth, b.height});
}

}  // namespace zelto::ui

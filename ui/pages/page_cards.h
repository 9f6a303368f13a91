// The card a page draws behind each group of its controls, given in design units.
#pragma once

#include "ui/painter.h"
#include "ui/theme.h"

namespace zelto::ui {

inline void paintCard(Painter& painter, const Rect& design, const Rect& page, const Scale& scale) {
  painter.fillRoundRect(scale.px(design).offset(page.x, page.y), scale.px(theme::kCorner), theme::kCard);
}

}  // namespace zelto::ui

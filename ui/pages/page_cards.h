// The cards the camera and effects pages draw behind each group of their controls: two columns
// on the page area, in design units.
#pragma once

#include "ui/pages/page_area.h"
#include "ui/painter.h"
#include "ui/theme.h"

namespace zelto::ui {

inline constexpr int kLeftColumn = 40;
inline constexpr int kRightColumn = 1005;
inline constexpr int kCardWidth = 925;
inline constexpr int kCardPadding = 40;
inline constexpr int kCardInner = kCardWidth - 2 * kCardPadding;  // what a card's controls span
// A card's heading stands this far below the card's top, its first row this far.
inline constexpr int kCardHeadingTop = 20;
inline constexpr int kCardFirstRowTop = 100;

inline void paintCard(Painter& painter, const Rect& design, const Rect& page, const Scale& scale) {
  painter.fillRoundRect(pageRect(page, scale, design), scale.px(theme::kCorner), theme::kCard);
}

}  // namespace zelto::ui

/*
 * Shared painting helpers for the controls. They choose colours from the look and the enabled
 * state, and scale design units to pixels.
 */
#include "ui/draw.h"

#include "ui/theme.h"

namespace zelto::ui {

Color surfaceColor(const Look& look, bool enabled) {
  // Disabled takes priority over pressed, and pressed takes priority over hover.
  if (!enabled) return theme::kCard;
  if (look.pressed) return theme::kPressed;
  return look.hovered ? theme::kHover : theme::kRaised;
}

Color textColor(bool enabled) { return enabled ? theme::kText : theme::kDisabledText; }

void drawRaised(Painter& painter, const Scale& scale, const Rect& rect, int cornerUnits,
                const Look& look, bool enabled) {
  const int corner = scale.px(cornerUnits);
  // The edge and the outline are drawn only when enabled, so a disabled control is a flat
  // card-coloured surface.
  if (enabled) painter.fillRoundRect(rect.offset(0, std::max(1, scale.px(2))), corner, theme::kRaisedEdge);
  painter.fillRoundRect(rect, corner, surfaceColor(look, enabled));
  if (enabled) painter.strokeRoundRect(rect, corner, std::max(1, scale.px(theme::kOutlineWidth)), theme::kOutline);
}

void drawFocusRing(Painter& painter, const Scale& scale, const Rect& rect, int cornerUnits,
                   const Look& look) {
  if (!look.focused) return;
  const int width = std::max(2, scale.px(theme::kFocusRing));
  const int outside = width + std::max(1, scale.px(theme::kFocusGap));
  // The ring lies outside rect by its width plus the gap. Its corner radius grows by the same
  // amount, so it keeps the rect's shape.
  const Rect ring = rect.inset(-outside, -outside);
  painter.strokeRoundRect(ring, scale.px(cornerUnits) + outside, width, theme::kAccent);
}

Rect centredSquare(const Rect& rect, int side) {
  // A side larger than rect gives negative offsets, so the square overhangs evenly on each side.
  return {rect.x + (rect.width - side) / 2, rect.y + (rect.height - side) / 2, side, side};
}

}  // namespace zelto::ui

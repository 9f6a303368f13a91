// Drawing shared by the controls: raised surfaces, focus rings, text colours by state.
#pragma once

#include "ui/painter.h"
#include "ui/scale.h"
#include "ui/widget.h"

namespace zelto::ui {

Color surfaceColor(const Look& look, bool enabled);
Color textColor(bool enabled);
// A raised control: its darker bottom edge, its surface and its outline.
void drawRaised(Painter& painter, const Scale& scale, const Rect& rect, int cornerUnits,
                const Look& look, bool enabled);
// The accent ring outside `rect` when the look is focused.
void drawFocusRing(Painter& painter, const Scale& scale, const Rect& rect, int cornerUnits,
                   const Look& look);
// A square of `units` design units centred in `rect`.
Rect centredSquare(const Rect& rect, int side);

}  // namespace zelto::ui

// The area every page of the main window is laid out on, and where a page's design rectangle
// lands on the screen.
#pragma once

#include "ui/geometry.h"
#include "ui/scale.h"
#include "ui/theme.h"

namespace zelto::ui {

// A page's design area; the main window gives each page this much, scaled.
inline constexpr Size kPageDesignSize{1970, 1770};

// Each of the two columns of a page split in two (the settings page's), margins and gap outside.
inline constexpr int kPageColumnWidth = (kPageDesignSize.width - 2 * theme::kMargin - theme::kGroupGap) / 2;

// `design`, in the page's design units from its top-left corner, in window pixels.
inline Rect pageRect(const Rect& pageBounds, const Scale& scale, const Rect& design) {
  return scale.px(design).offset(pageBounds.x, pageBounds.y);
}

}  // namespace zelto::ui

/*
 * Turns the screen's size into the UI's scale factor and design units into pixels, and holds the
 * font table and the rectangle helpers that layout uses.
 */
#include "ui/scale.h"

#include <algorithm>
#include <cmath>

namespace zelto::ui {
namespace {

constexpr double kScreenShare = 0.586;  // of the screen's height for the design height
constexpr double kWorkAreaShare = 0.96;
constexpr double kMinFactor = 0.3;
constexpr double kMaxFactor = 0.625;
constexpr int kMinFontPixels = 9;

}  // namespace

const std::array<FontStyle, kFontCount> kFontStyles = {{
    {30, false}, {30, true}, {25, false}, {25, true}, {26, false}, {30, true},
    {34, true}, {30, false}, {30, false}, {24, false}, {38, true}, {72, true},
}};

Rect intersect(const Rect& a, const Rect& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.right(), b.right());
  const int bottom = std::min(a.bottom(), b.bottom());
  // Disjoint rectangles give zero width or height rather than a negative one.
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

double computeScaleFactor(const ScreenMetrics& screen) {
  // The factor from the screen's height is clamped to its range first; the smallest of it and the
  // factors that fit 96% of the work area is then taken.
  const double byScreen =
      std::clamp(screen.screenHeight * kScreenShare / kDesignWindowSize.height, kMinFactor, kMaxFactor);
  const double byWidth = kWorkAreaShare * screen.workArea.width / kDesignWindowSize.width;
  const double byHeight = kWorkAreaShare * screen.workArea.height / kDesignWindowSize.height;
  // The minimum wins over fitting, so on a very small work area the window can be larger than the
  // work area.
  return std::max(std::min({byScreen, byWidth, byHeight}), kMinFactor);
}

int scaleLength(int designUnits, double factor) {
  return static_cast<int>(std::lround(designUnits * factor));  // lround: half away from zero
}

Rect centredInWorkArea(Size size, const Rect& workArea) {
  // A window larger than the work area is pinned to its top-left corner rather than centred past
  // it.
  const int x = workArea.x + std::max(0, (workArea.width - size.width) / 2);
  const int y = workArea.y + std::max(0, (workArea.height - size.height) / 2);
  return {x, y, size.width, size.height};
}

int fontPixelHeight(FontId font, double factor) {
  // Fonts never drop below kMinFontPixels: 24 design units at factor 0.3 round to 7 and are raised
  // to 9.
  return std::max(scaleLength(kFontStyles[static_cast<int>(font)].designHeight, factor), kMinFontPixels);
}

Rect Scale::px(const Rect& design) const {
  return {px(design.x), px(design.y), px(design.width), px(design.height)};
}

}  // namespace zelto::ui

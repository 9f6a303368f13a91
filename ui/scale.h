// Screen scaling: every design length is multiplied by one factor, fixed when the first window
// is created, so the interface keeps its proportions from a laptop to a 4K screen.
#pragma once

#include <array>

#include "ui/geometry.h"

namespace zelto::ui {

// The main window's design size, in design units.
inline constexpr Size kDesignWindowSize{2000, 1800};

struct ScreenMetrics {
  int screenHeight = 0;
  Rect workArea;
};

double computeScaleFactor(const ScreenMetrics& screen);

// A design length in pixels: multiplied by the factor, rounded half away from zero.
int scaleLength(int designUnits, double factor);

// Where a window of `size` goes: centred in the work area, or at its left or top edge when it
// does not fit.
Rect centredInWorkArea(Size size, const Rect& workArea);

// The twelve fonts, in the order the window creates them.
enum class FontId {
  Body,            // 30 normal
  BodyBold,        // 30 bold
  Secondary,       // 25 normal
  SecondaryBold,   // 25 bold
  Control,         // 26 normal
  Heading,         // 30 bold
  Section,         // 34 bold
  Value,           // 30 normal
  Input,           // 30 normal
  Table,           // 24 normal
  Title,           // 38 bold
  Splash,          // 72 bold
};
inline constexpr int kFontCount = 12;

struct FontStyle {
  int designHeight;
  bool bold;
};
extern const std::array<FontStyle, kFontCount> kFontStyles;

// A font's height in pixels: its design height scaled, never below 9 pixels.
int fontPixelHeight(FontId font, double factor);

// The factor bound to the arithmetic, handed to widgets for their own lengths.
class Scale {
 public:
  explicit Scale(double factor = 1.0) : factor_(factor) {}
  double factor() const { return factor_; }
  int px(int designUnits) const { return scaleLength(designUnits, factor_); }
  Rect px(const Rect& design) const;

 private:
  double factor_;
};

}  // namespace zelto::ui

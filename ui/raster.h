// Anti-aliased filling straight into 32-bit pixels (0xAARRGGBB words, top-down rows): the
// back buffer's rectangles, rounded rectangles, circles and images. Portable, so the pixel math
// is tested natively; the Win32 painter uses it for every shape because it touches only the
// pixels a shape covers.
#pragma once

#include <cstdint>

#include "ui/geometry.h"

namespace zelto::ui {

struct PixelBuffer {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  Rect clip;  // drawing stays inside; the whole buffer when empty
};

// A premultiplied-alpha image (0xAARRGGBB words), blended as it is.
struct PremultipliedImage {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

void rasterFillRect(PixelBuffer& target, const Rect& rect, Color color);
void rasterFillRoundRect(PixelBuffer& target, const Rect& rect, int radius, Color color);
// An outline `width` pixels wide along the inside of `rect`.
void rasterStrokeRoundRect(PixelBuffer& target, const Rect& rect, int radius, int width, Color color);
void rasterFillEllipse(PixelBuffer& target, const Rect& rect, Color color);
void rasterBlendImage(PixelBuffer& target, Point topLeft, const PremultipliedImage& image);

}  // namespace zelto::ui

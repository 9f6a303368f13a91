/*
 * A software rasterizer that writes 0xAARRGGBB words into a PixelBuffer, limited to the buffer and
 * its optional clip. Shapes are filled by fillCovered, which samples a coverage function at each
 * pixel centre and blends the colour by that amount. Rounded rectangles and strokes are split into
 * bands of full coverage drawn with rasterFillRect, and only their corner squares go through the
 * coverage function. Every write sets alpha to 255, so the buffer stays opaque, and images are
 * composited as premultiplied source over.
 */
#include "ui/raster.h"

#include <algorithm>
#include <cmath>

namespace zelto::ui {
namespace {

Rect visibleArea(const PixelBuffer& target, const Rect& rect) {
  // Clipping to the buffer first keeps every row and column inside the pixel array; the clip is
  // applied only when one is set.
  Rect area = intersect(rect, {0, 0, target.width, target.height});
  return target.clip.empty() ? area : intersect(area, target.clip);
}

// Blends `color` over the pixel with extra `coverage` (0 ... 1); the buffer stays opaque.
inline void blend(std::uint32_t& pixel, Color color, float coverage) {
  // Coverage scales the colour's own alpha: alpha 128 at half coverage gives about 0.25.
  const float a = color.a / 255.0f * coverage;
  if (a <= 0.0f) return;
  // Near-full opacity writes the colour directly, which skips the rounding in the mix below.
  if (a >= 0.999f) {
    pixel = 0xFF000000u | (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
    return;
  }
  const float keep = 1.0f - a;
  const auto mix = [&](int shift, std::uint8_t value) {
    const float old = static_cast<float>((pixel >> shift) & 0xFF);
    // Adding 0.5 rounds to nearest; old 0, value 255 and a 0.5 give 128.
    return static_cast<std::uint32_t>(old * keep + value * a + 0.5f) << shift;
  };
  pixel = 0xFF000000u | mix(16, color.r) | mix(8, color.g) | mix(0, color.b);
}

// Coverage of the pixel centred at (px, py) by a rounded rectangle with corner radius r: the
// distance to the rounded outline, clamped to one pixel of soft edge.
float roundRectCoverage(float px, float py, float left, float top, float right, float bottom, float r) {
  // The nearest point of the rectangle shrunk by r; dx and dy are both nonzero only when the pixel
  // lies in a corner region beyond it.
  const float cx = std::clamp(px, left + r, right - r);
  const float cy = std::clamp(py, top + r, bottom - r);
  const float dx = px - cx;
  const float dy = py - cy;
  const float inside = std::min({px - left, right - px, py - top, bottom - py});
  // Along straight edges coverage is the distance to the nearest edge plus half a pixel: a centre
  // 0.5 inside the edge is fully covered, one 0.5 outside gets 0.
  if (dx == 0.0f || dy == 0.0f) return std::clamp(inside + 0.5f, 0.0f, 1.0f);
  const float distance = std::sqrt(dx * dx + dy * dy);
  // In a corner, coverage falls from 1 to 0 across one pixel around the circle of radius r drawn
  // about the corner's centre.
  return std::clamp(r - distance + 0.5f, 0.0f, 1.0f);
}

template <class Coverage>
void fillCovered(PixelBuffer& target, const Rect& rect, Color color, Coverage coverage) {
  const Rect area = visibleArea(target, rect);
  for (int y = area.y; y < area.bottom(); ++y) {
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.width;
    for (int x = area.x; x < area.right(); ++x) {
      const float c = coverage(x + 0.5f, y + 0.5f);
      if (c > 0.0f) blend(row[x], color, c);
    }
  }
}

}  // namespace

void rasterFillRect(PixelBuffer& target, const Rect& rect, Color color) {
  const Rect area = visibleArea(target, rect);
  // Opaque colours skip blending and fill each row span with the packed word.
  if (color.a == 255) {
    const std::uint32_t word = 0xFF000000u | (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
    for (int y = area.y; y < area.bottom(); ++y) {
      std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.width;
      std::fill(row + area.x, row + area.right(), word);
    }
    return;
  }
  // Translucent fills blend every visible pixel at full coverage.
  fillCovered(target, rect, color, [](float, float) { return 1.0f; });
}

// The four corner squares of a rounded rectangle, `side` pixels each, where coverage varies.
template <class Coverage>
void fillCorners(PixelBuffer& target, const Rect& rect, int side, Color color, Coverage coverage) {
  fillCovered(target, {rect.x, rect.y, side, side}, color, coverage);
  fillCovered(target, {rect.right() - side, rect.y, side, side}, color, coverage);
  fillCovered(target, {rect.x, rect.bottom() - side, side, side}, color, coverage);
  fillCovered(target, {rect.right() - side, rect.bottom() - side, side, side}, color, coverage);
}

float cornerRadius(const Rect& rect, int radius) {
  // The radius is limited to half the shorter side, so a 40 by 20 rectangle with radius 30 gets
  // 10.
  return std::clamp(static_cast<float>(radius), 0.0f, std::min(rect.width, rect.height) / 2.0f);
}

void rasterFillRoundRect(PixelBuffer& target, const Rect& rect, int radius, Color color) {
  if (rect.empty()) return;
  const float r = cornerRadius(rect, radius);
  const float left = static_cast<float>(rect.x), top = static_cast<float>(rect.y);
  const float right = static_cast<float>(rect.right()), bottom = static_cast<float>(rect.bottom());
  const auto coverage = [&](float px, float py) { return roundRectCoverage(px, py, left, top, right, bottom, r); };
  // side is the corner square's edge in whole pixels; r 4.5 gives 5.
  const int side = static_cast<int>(std::ceil(r));
  if (side == 0) {
    rasterFillRect(target, rect, color);
    return;
  }
  // Whole pixels everywhere but in the corner squares; the corners overlap nothing else, so a
  // translucent colour is laid exactly once on every pixel.
  const int middleWidth = rect.width - 2 * side;
  const int middleHeight = rect.height - 2 * side;
  if (middleHeight > 0) rasterFillRect(target, {rect.x, rect.y + side, rect.width, middleHeight}, color);
  if (middleWidth > 0) {
    rasterFillRect(target, {rect.x + side, rect.y, middleWidth, side}, color);
    rasterFillRect(target, {rect.x + side, rect.bottom() - side, middleWidth, side}, color);
  }
  // A negative middle means the corner squares would overlap, so the whole rectangle is sampled
  // instead; a 5-pixel-wide pill has r 2.5, side 3 and middleWidth -1.
  if (middleWidth >= 0 && middleHeight >= 0) fillCorners(target, rect, side, color, coverage);
  else fillCovered(target, rect, color, coverage);  // a pill narrower than its corners: all of it
}

void rasterStrokeRoundRect(PixelBuffer& target, const Rect& rect, int radius, int width, Color color) {
  if (rect.empty() || width <= 0) return;
  const float r = cornerRadius(rect, radius);
  const float w = static_cast<float>(width);
  const float left = static_cast<float>(rect.x), top = static_cast<float>(rect.y);
  const float right = static_cast<float>(rect.right()), bottom = static_cast<float>(rect.bottom());
  // The inner outline is the outer one shrunk by the stroke width, with its radius kept at zero or
  // above.
  const float innerR = std::max(0.0f, r - w);
  const auto coverage = [&](float px, float py) {
    const float outer = roundRectCoverage(px, py, left, top, right, bottom, r);
    const float inner = roundRectCoverage(px, py, left + w, top + w, right - w, bottom - w, innerR);
    // Coverage of the ring between the two outlines; the max stops it going negative where the
    // inner shape's soft edge reaches past the outer one.
    return std::max(0.0f, outer - inner);
  };
  // Corner squares are at least the stroke width, so the straight bands below lie wholly inside
  // the stroke and need no coverage.
  const int side = std::max(width, static_cast<int>(std::ceil(r)));
  const int middleWidth = rect.width - 2 * side;
  const int middleHeight = rect.height - 2 * side;
  // When the rectangle is too small for separate bands, every pixel of it is sampled.
  if (middleWidth < 0 || middleHeight < 0) {
    fillCovered(target, rect, color, coverage);
    return;
  }
  rasterFillRect(target, {rect.x + side, rect.y, middleWidth, width}, color);
  rasterFillRect(target, {rect.x + side, rect.bottom() - width, middleWidth, width}, color);
  rasterFillRect(target, {rect.x, rect.y + side, width, middleHeight}, color);
  rasterFillRect(target, {rect.right() - width, rect.y + side, width, middleHeight}, color);
  fillCorners(target, rect, side, color, coverage);
}

void rasterFillEllipse(PixelBuffer& target, const Rect& rect, Color color) {
  if (rect.empty()) return;
  const float cx = rect.x + rect.width / 2.0f, cy = rect.y + rect.height / 2.0f;
  const float rx = rect.width / 2.0f, ry = rect.height / 2.0f;
  fillCovered(target, rect, color, [&](float px, float py) {
    const float nx = (px - cx) / rx, ny = (py - cy) / ry;
    const float distance = std::sqrt(nx * nx + ny * ny);  // 1 on the outline
    // The normalised distance is turned into pixels by the smaller radius, giving a soft edge
    // about one pixel wide along the shorter axis.
    return std::clamp((1.0f - distance) * std::min(rx, ry) + 0.5f, 0.0f, 1.0f);
  });
}

void rasterBlendImage(PixelBuffer& target, Point topLeft, const PremultipliedImage& image) {
  const Rect area = visibleArea(target, {topLeft.x, topLeft.y, image.width, image.height});
  for (int y = area.y; y < area.bottom(); ++y) {
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.width;
    // Source rows are indexed relative to topLeft, so clipping on any side still reads the
    // matching image pixel.
    const std::uint32_t* source = image.pixels + static_cast<std::ptrdiff_t>(y - topLeft.y) * image.width;
    for (int x = area.x; x < area.right(); ++x) {
      const std::uint32_t s = source[x - topLeft.x];
      const std::uint32_t a = s >> 24;
      if (a == 0) continue;
      const std::uint32_t d = row[x];
      const auto channel = [&](int shift) {
        // Premultiplied source over: the source channel plus the destination scaled by 255 - alpha
        // and rounded; s 100, d 200 and a 128 give 100 + (200 * 127 + 127) / 255 = 200.
        const std::uint32_t value = ((s >> shift) & 0xFF) + (((d >> shift) & 0xFF) * (255 - a) + 127) / 255;
        // The min caps the sum at 255 when a source channel exceeds its alpha.
        return std::min<std::uint32_t>(value, 255) << shift;
      };
      row[x] = 0xFF000000u | channel(16) | channel(8) | channel(0);
    }
  }
}

}  // namespace zelto::ui

// The anti-aliased fills on a small pixel buffer.
#include <gtest/gtest.h>

#include <vector>

#include "ui/raster.h"

namespace zelto::ui {
namespace {

constexpr std::uint32_t kGround = 0xFF000000u;

struct Canvas {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(40 * 30, kGround);
  PixelBuffer buffer{pixels.data(), 40, 30, {}};
  std::uint32_t at(int x, int y) const { return pixels[y * 40 + x]; }
  int red(int x, int y) const { return (at(x, y) >> 16) & 0xFF; }
};

constexpr Color kRed{255, 0, 0, 255};

TEST(Raster, RoundRectFillsItsInsideAndSoftensOnlyItsCorners) {
  Canvas c;
  rasterFillRoundRect(c.buffer, {5, 5, 20, 10}, 4, kRed);
  EXPECT_EQ(c.red(15, 10), 255);  // inside
  EXPECT_EQ(c.red(5, 10), 255);   // the straight left edge is whole
  EXPECT_EQ(c.red(15, 5), 255);   // the straight top edge is whole
  EXPECT_EQ(c.red(5, 5), 0);      // the corner pixel lies outside the arc
  EXPECT_EQ(c.at(4, 10), kGround);
  EXPECT_EQ(c.at(25, 10), kGround);
  const int arc = c.red(6, 6);  // on the arc: partly covered
  EXPECT_GT(arc, 0);
  EXPECT_LT(arc, 255);
}

TEST(Raster, TranslucentColourIsLaidOnceOnEveryPixel) {
  const Rect shapes[] = {{2, 2, 30, 20}, {2, 2, 12, 12}, {0, 0, 40, 6}};
  for (const Rect& shape : shapes) {
    Canvas c;
    rasterFillRoundRect(c.buffer, shape, shape.height / 2, {255, 0, 0, 128});
    const int centre = c.red(shape.x + shape.width / 2, shape.y + shape.height / 2);
    EXPECT_EQ(centre, 128) << shape.width << "x" << shape.height;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_LE(c.red(x, y), 128) << x << "," << y;
  }
}

TEST(Raster, StrokeLeavesTheInsideAndClipHolds) {
  Canvas c;
  rasterStrokeRoundRect(c.buffer, {5, 5, 30, 20}, 6, 2, kRed);
  EXPECT_EQ(c.red(20, 5), 255);
  EXPECT_EQ(c.red(20, 6), 255);
  EXPECT_EQ(c.red(20, 7), 0);
  EXPECT_EQ(c.red(34, 15), 255);
  EXPECT_EQ(c.at(20, 15), kGround);
  Canvas clipped;
  clipped.buffer.clip = {0, 0, 10, 10};
  rasterFillRect(clipped.buffer, {-5, -5, 100, 100}, kRed);
  rasterFillEllipse(clipped.buffer, {0, 0, 40, 30}, kRed);
  EXPECT_EQ(clipped.red(9, 9), 255);
  EXPECT_EQ(clipped.at(10, 9), kGround);
  EXPECT_EQ(clipped.at(9, 10), kGround);
}

TEST(Raster, ImagesBlendPremultiplied) {
  Canvas c;
  c.pixels.assign(c.pixels.size(), 0xFF0000FFu);  // blue ground
  const std::uint32_t image[] = {0x80800000u, 0x00000000u, 0xFFFF0000u, 0xFF00FF00u};  // half red, clear, red, green
  rasterBlendImage(c.buffer, {38, 29}, {image, 2, 2});  // mostly outside: only the first pixel lands
  EXPECT_EQ(c.at(38, 29), 0xFF80007Fu);
  EXPECT_EQ(c.at(39, 29), 0xFF0000FFu);
  rasterBlendImage(c.buffer, {0, 0}, {image, 2, 2});
  EXPECT_EQ(c.at(0, 1), 0xFFFF0000u);
  EXPECT_EQ(c.at(1, 1), 0xFF00FF00u);
}

}  // namespace
}  // namespace zelto::ui

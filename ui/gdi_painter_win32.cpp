/*
 * Paints onto a window's back buffer in two ways. Shapes and images are written straight into the
 * DIB bits by the raster functions, while lines and text go through GDI on the same DC. GDI may
 * queue its drawing, so gdiPending_ records that GDI has drawn, and pixels() flushes it before any
 * raster write. Otherwise the two kinds of drawing would reach the bits out of order. Clips form a
 * stack of intersected rectangles, and each one is applied to both the pixel buffer and the DC.
 * The destructor removes the clip region and flushes.
 */
#include "ui/gdi_painter_win32.h"

#include <algorithm>

#include "ui/font_set_win32.h"
#include "ui/image_store_win32.h"

namespace zelto::ui {
namespace {

UINT textFormat(const TextStyle& style) {
  UINT format = DT_NOPREFIX;
  format |= style.align == TextAlign::Center ? DT_CENTER : style.align == TextAlign::Right ? DT_RIGHT : DT_LEFT;
  // Text that does not wrap stays on one line, is centred vertically and ends in an ellipsis when
  // cut. Wrapped text starts at the top. DT_NOPREFIX draws '&' literally.
  format |= style.wrap ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  return format;
}

}  // namespace

GdiPainter::GdiPainter(const BackBuffer& buffer, const FontSet& fonts, ImageStore* images)
    : buffer_(buffer), fonts_(fonts), images_(images) {
  // The clip starts as an empty rectangle, the same value applyClip sets when no clip is pushed.
  pixels_ = {static_cast<std::uint32_t*>(buffer.bits), buffer.size.width, buffer.size.height, {}};
  // Text is drawn without filling its background, so it lies over what the raster fills painted.
  SetBkMode(buffer_.dc, TRANSPARENT);
}

GdiPainter::~GdiPainter() {
  // Leaves the DC without a clip for whoever paints next, and flushes so the bits are complete.
  SelectClipRgn(buffer_.dc, nullptr);
  GdiFlush();
}

PixelBuffer& GdiPainter::pixels() {
  // Flushes only when GDI has drawn since the last raster access.
  if (gdiPending_) GdiFlush();
  gdiPending_ = false;
  return pixels_;
}

void GdiPainter::fillRect(const Rect& rect, Color color) { rasterFillRect(pixels(), rect, color); }

void GdiPainter::fillRoundRect(const Rect& rect, int radius, Color color) {
  rasterFillRoundRect(pixels(), rect, radius, color);
}

void GdiPainter::strokeRoundRect(const Rect& rect, int radius, int width, Color color) {
  rasterStrokeRoundRect(pixels(), rect, radius, width, color);
}

void GdiPainter::fillEllipse(const Rect& rect, Color color) { rasterFillEllipse(pixels(), rect, color); }

void GdiPainter::drawLine(Point from, Point to, int width, Color color) {
  // A pen is made for each line. It is deselected before it is deleted, because a selected object
  // should not be deleted.
  HPEN pen = CreatePen(PS_SOLID, width, RGB(color.r, color.g, color.b));
  HGDIOBJ old = SelectObject(buffer_.dc, pen);
  MoveToEx(buffer_.dc, from.x, from.y, nullptr);
  LineTo(buffer_.dc, to.x, to.y);
  SelectObject(buffer_.dc, old);
  DeleteObject(pen);
  gdiPending_ = true;
}

void GdiPainter::drawText(const Rect& rect, std::wstring_view text, const TextStyle& style) {
  if (text.empty()) return;
  // The font comes from the window's FontSet, and the previous font is restored afterwards.
  HGDIOBJ old = SelectObject(buffer_.dc, fonts_.font(style.font));
  SetTextColor(buffer_.dc, RGB(style.color.r, style.color.g, style.color.b));
  RECT r{rect.x, rect.y, rect.right(), rect.bottom()};
  DrawTextW(buffer_.dc, text.data(), static_cast<int>(text.size()), &r, textFormat(style));
  SelectObject(buffer_.dc, old);
  gdiPending_ = true;
}

// Only measures, so it leaves gdiPending_ as it is.
Size GdiPainter::measureText(std::wstring_view text, FontId font) {
  HGDIOBJ old = SelectObject(buffer_.dc, fonts_.font(font));
  SIZE size{};
  GetTextExtentPoint32W(buffer_.dc, text.data(), static_cast<int>(text.size()), &size);
  SelectObject(buffer_.dc, old);
  return {size.cx, size.cy};
}

void GdiPainter::drawImage(ImageId image, const Rect& rect, Color tint) {
  // Draws nothing without an image store or with an empty rectangle; a missing image returns no
  // pixels and is skipped too.
  if (!images_ || rect.empty()) return;
  const PremultipliedImage scaled = images_->scaled(image, {rect.width, rect.height}, tint);
  if (scaled.pixels) rasterBlendImage(pixels(), {rect.x, rect.y}, scaled);
}

void GdiPainter::pushClip(const Rect& rect) {
  // Each new clip is intersected with the one below it, so nested content cannot paint outside its
  // parent's clip.
  clips_.push_back(clips_.empty() ? rect : intersect(clips_.back(), rect));
  applyClip();
}

void GdiPainter::popClip() {
  // Popping with no clips pushed is tolerated and only reapplies "no clip".
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void GdiPainter::applyClip() {
  if (clips_.empty()) {
    pixels_.clip = {};
    SelectClipRgn(buffer_.dc, nullptr);
    return;
  }
  const Rect& clip = clips_.back();
  // An empty clip still clips: one pixel outside the buffer keeps every fill away.
  pixels_.clip = clip.empty() ? Rect{-2, -2, 1, 1} : clip;
  // Negative sizes are clamped to zero, so an empty clip also gives GDI an empty region.
  HRGN region = CreateRectRgn(clip.x, clip.y, clip.x + std::max(0, clip.width), clip.y + std::max(0, clip.height));
  SelectClipRgn(buffer_.dc, region);
  // SelectClipRgn uses a copy of the region, so it can be deleted at once.
  DeleteObject(region);
}

}  // namespace zelto::ui

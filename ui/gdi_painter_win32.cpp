#include "ui/gdi_painter_win32.h"

#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>

#include "ui/font_set_win32.h"
#include "ui/image_store_win32.h"

namespace zelto::ui {
namespace {

Gdiplus::Color toGdiplus(Color c) { return Gdiplus::Color(c.a, c.r, c.g, c.b); }

// A rounded rectangle's outline with its corners inside `rect`.
void roundRectPath(Gdiplus::GraphicsPath& path, Gdiplus::RectF r, float radius) {
  radius = std::min({radius, r.Width / 2, r.Height / 2});
  if (radius <= 0.5f) {
    path.AddRectangle(r);
    return;
  }
  const float d = radius * 2;
  path.AddArc(r.X, r.Y, d, d, 180, 90);
  path.AddArc(r.X + r.Width - d, r.Y, d, d, 270, 90);
  path.AddArc(r.X + r.Width - d, r.Y + r.Height - d, d, d, 0, 90);
  path.AddArc(r.X, r.Y + r.Height - d, d, d, 90, 90);
  path.CloseFigure();
}

Gdiplus::RectF toRectF(const Rect& r) {
  return Gdiplus::RectF(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                        static_cast<float>(r.height));
}

UINT textFormat(const TextStyle& style) {
  UINT format = DT_NOPREFIX;
  format |= style.align == TextAlign::Center ? DT_CENTER : style.align == TextAlign::Right ? DT_RIGHT : DT_LEFT;
  format |= style.wrap ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  return format;
}

}  // namespace

GdiPainter::GdiPainter(const BackBuffer& buffer, const FontSet& fonts, const ImageStore* images)
    : buffer_(buffer), fonts_(fonts), images_(images) {
  target_ = std::make_unique<Gdiplus::Bitmap>(buffer.size.width, buffer.size.height, buffer.size.width * 4,
                                              PixelFormat32bppRGB, static_cast<BYTE*>(buffer.bits));
  graphics_ = std::make_unique<Gdiplus::Graphics>(target_.get());
  graphics_->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics_->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  graphics_->SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  SetBkMode(buffer_.dc, TRANSPARENT);
}

GdiPainter::~GdiPainter() {
  graphics_.reset();
  target_.reset();
  SelectClipRgn(buffer_.dc, nullptr);
}

void GdiPainter::fillRect(const Rect& rect, Color color) {
  if (color.a == 255) {
    GdiFlush();
    Gdiplus::SolidBrush brush(toGdiplus(color));
    graphics_->SetSmoothingMode(Gdiplus::SmoothingModeNone);
    graphics_->FillRectangle(&brush, toRectF(rect));
    graphics_->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    return;
  }
  Gdiplus::SolidBrush brush(toGdiplus(color));
  graphics_->FillRectangle(&brush, toRectF(rect));
}

void GdiPainter::fillRoundRect(const Rect& rect, int radius, Color color) {
  if (rect.empty()) return;
  Gdiplus::GraphicsPath path;
  roundRectPath(path, toRectF(rect), static_cast<float>(radius));
  Gdiplus::SolidBrush brush(toGdiplus(color));
  graphics_->FillPath(&brush, &path);
}

void GdiPainter::strokeRoundRect(const Rect& rect, int radius, int width, Color color) {
  if (rect.empty()) return;
  const float half = width / 2.0f;
  Gdiplus::RectF r = toRectF(rect);
  r.Inflate(-half, -half);
  Gdiplus::GraphicsPath path;
  roundRectPath(path, r, std::max(0.0f, radius - half));
  Gdiplus::Pen pen(toGdiplus(color), static_cast<float>(width));
  graphics_->DrawPath(&pen, &path);
}

void GdiPainter::fillEllipse(const Rect& rect, Color color) {
  Gdiplus::SolidBrush brush(toGdiplus(color));
  graphics_->FillEllipse(&brush, toRectF(rect));
}

void GdiPainter::drawLine(Point from, Point to, int width, Color color) {
  Gdiplus::Pen pen(toGdiplus(color), static_cast<float>(width));
  pen.SetStartCap(Gdiplus::LineCapRound);
  pen.SetEndCap(Gdiplus::LineCapRound);
  graphics_->DrawLine(&pen, from.x, from.y, to.x, to.y);
}

void GdiPainter::drawText(const Rect& rect, std::wstring_view text, const TextStyle& style) {
  if (text.empty()) return;
  graphics_->Flush(Gdiplus::FlushIntentionSync);
  HGDIOBJ old = SelectObject(buffer_.dc, fonts_.font(style.font));
  SetTextColor(buffer_.dc, RGB(style.color.r, style.color.g, style.color.b));
  RECT r{rect.x, rect.y, rect.right(), rect.bottom()};
  DrawTextW(buffer_.dc, text.data(), static_cast<int>(text.size()), &r, textFormat(style));
  SelectObject(buffer_.dc, old);
  GdiFlush();
}

Size GdiPainter::measureText(std::wstring_view text, FontId font) {
  HGDIOBJ old = SelectObject(buffer_.dc, fonts_.font(font));
  SIZE size{};
  GetTextExtentPoint32W(buffer_.dc, text.data(), static_cast<int>(text.size()), &size);
  SelectObject(buffer_.dc, old);
  return {size.cx, size.cy};
}

void GdiPainter::drawImage(ImageId image, const Rect& rect, Color tint) {
  Gdiplus::Bitmap* bitmap = images_ ? images_->bitmap(image) : nullptr;
  if (!bitmap || rect.empty()) return;
  // The icons are white: scaling each channel by the tint paints them in it.
  Gdiplus::ColorMatrix matrix = {{{tint.r / 255.0f, 0, 0, 0, 0},
                                  {0, tint.g / 255.0f, 0, 0, 0},
                                  {0, 0, tint.b / 255.0f, 0, 0},
                                  {0, 0, 0, tint.a / 255.0f, 0},
                                  {0, 0, 0, 0, 1}}};
  Gdiplus::ImageAttributes attributes;
  attributes.SetColorMatrix(&matrix);
  const Gdiplus::Rect target(rect.x, rect.y, rect.width, rect.height);
  graphics_->DrawImage(bitmap, target, 0, 0, static_cast<INT>(bitmap->GetWidth()),
                       static_cast<INT>(bitmap->GetHeight()), Gdiplus::UnitPixel, &attributes);
}

void GdiPainter::pushClip(const Rect& rect) {
  clips_.push_back(clips_.empty() ? rect : intersect(clips_.back(), rect));
  applyClip();
}

void GdiPainter::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void GdiPainter::applyClip() {
  if (clips_.empty()) {
    graphics_->ResetClip();
    SelectClipRgn(buffer_.dc, nullptr);
    return;
  }
  const Rect& clip = clips_.back();
  graphics_->SetClip(Gdiplus::Rect(clip.x, clip.y, clip.width, clip.height));
  HRGN region = CreateRectRgn(clip.x, clip.y, clip.right(), clip.bottom());
  SelectClipRgn(buffer_.dc, region);
  DeleteObject(region);
}

}  // namespace zelto::ui

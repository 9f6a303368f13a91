// The toolkit's painter on a window's back buffer: shapes and images with GDI+ (anti-aliased,
// drawn straight into the buffer's bits), text with GDI and the window's ClearType fonts.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "ui/painter.h"

namespace Gdiplus {
class Bitmap;
class Graphics;
}

namespace zelto::ui {

class FontSet;
class ImageStore;

// The back buffer: a 32-bit top-down DIB section selected into its memory DC.
struct BackBuffer {
  HDC dc = nullptr;
  void* bits = nullptr;
  Size size;
};

class GdiPainter : public Painter {
 public:
  GdiPainter(const BackBuffer& buffer, const FontSet& fonts, const ImageStore* images);
  ~GdiPainter() override;

  void fillRect(const Rect& rect, Color color) override;
  void fillRoundRect(const Rect& rect, int radius, Color color) override;
  void strokeRoundRect(const Rect& rect, int radius, int width, Color color) override;
  void fillEllipse(const Rect& rect, Color color) override;
  void drawLine(Point from, Point to, int width, Color color) override;
  void drawText(const Rect& rect, std::wstring_view text, const TextStyle& style) override;
  Size measureText(std::wstring_view text, FontId font) override;
  void drawImage(ImageId image, const Rect& rect, Color tint) override;
  void pushClip(const Rect& rect) override;
  void popClip() override;

 private:
  void applyClip();
  const BackBuffer& buffer_;
  const FontSet& fonts_;
  const ImageStore* images_;
  std::unique_ptr<Gdiplus::Bitmap> target_;
  std::unique_ptr<Gdiplus::Graphics> graphics_;
  std::vector<Rect> clips_;
};

}  // namespace zelto::ui

// The toolkit's painter on a window's back buffer: shapes with the anti-aliased raster fills
// (ui/raster.h) straight into the buffer's bits, images scaled once by GDI+ and blended the same
// way, text with GDI and the window's ClearType fonts.
#pragma once

#include <windows.h>

#include <vector>

#include "ui/painter.h"
#include "ui/raster.h"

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
  GdiPainter(const BackBuffer& buffer, const FontSet& fonts, ImageStore* images);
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
  // The pixels, after any GDI drawing still queued has reached them.
  PixelBuffer& pixels();
  void applyClip();
  const BackBuffer& buffer_;
  const FontSet& fonts_;
  ImageStore* images_;
  PixelBuffer pixels_;
  bool gdiPending_ = false;
  std::vector<Rect> clips_;
};

}  // namespace zelto::ui

// The drawing interface every widget paints through, in window pixels. The Win32 window draws
// with GDI and GDI+ behind it; tests record the calls.
#pragma once

#include <string_view>

#include "ui/geometry.h"
#include "ui/images.h"
#include "ui/scale.h"

namespace zelto::ui {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  FontId font = FontId::Body;
  Color color;
  TextAlign align = TextAlign::Left;
  bool wrap = false;  // several lines from the top; otherwise one line, centred vertically, with "..."
};

class Painter {
 public:
  virtual ~Painter() = default;

  // Colours with alpha below 255 are blended over what is there.
  virtual void fillRect(const Rect& rect, Color color) = 0;
  virtual void fillRoundRect(const Rect& rect, int radius, Color color) = 0;
  virtual void strokeRoundRect(const Rect& rect, int radius, int width, Color color) = 0;
  virtual void fillEllipse(const Rect& rect, Color color) = 0;
  virtual void drawLine(Point from, Point to, int width, Color color) = 0;
  virtual void drawText(const Rect& rect, std::wstring_view text, const TextStyle& style) = 0;
  virtual Size measureText(std::wstring_view text, FontId font) = 0;
  // The image scaled into `rect`, its white drawn in `tint`.
  virtual void drawImage(ImageId image, const Rect& rect, Color tint) = 0;
  // Drawing is limited to the intersection of the pushed rectangles until the matching pop.
  virtual void pushClip(const Rect& rect) = 0;
  virtual void popClip() = 0;
};

}  // namespace zelto::ui

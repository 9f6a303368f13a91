// A painter that records its calls, for tests and the portable repaint measurement. Text is
// measured as if every character were half as wide as the font is high.
#pragma once

#include <string>
#include <vector>

#include "ui/painter.h"

namespace zelto::ui {

struct PaintOp {
  enum class Kind { FillRect, FillRoundRect, StrokeRoundRect, FillEllipse, Line, Text, Image, PushClip, PopClip };
  Kind kind;
  Rect rect;
  Color color;
  std::wstring text;
  FontId font = FontId::Body;
  ImageId image = ImageId::Plus;
};

class RecordingPainter : public Painter {
 public:
  explicit RecordingPainter(double scaleFactor = 1.0) : factor_(scaleFactor) {}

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

  const std::vector<PaintOp>& ops() const { return ops_; }
  void clear() { ops_.clear(); }
  // The first recorded text op showing `text`, or none.
  const PaintOp* findText(std::wstring_view text) const;
  int count(PaintOp::Kind kind) const;
  int clipDepth() const { return clipDepth_; }

 private:
  double factor_;
  std::vector<PaintOp> ops_;
  int clipDepth_ = 0;
};

}  // namespace zelto::ui

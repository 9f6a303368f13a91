/*
 * Records each Painter call as a PaintOp, in call order, keeping the rectangle and colour, plus
 * the string and font for text and the image for images; radii and widths are dropped. The query
 * methods search or count that list.
 */
#include "ui/recording_painter.h"

#include <algorithm>

namespace zelto::ui {

void RecordingPainter::fillRect(const Rect& rect, Color color) {
  ops_.push_back({PaintOp::Kind::FillRect, rect, color});
}
void RecordingPainter::fillRoundRect(const Rect& rect, int, Color color) {
  ops_.push_back({PaintOp::Kind::FillRoundRect, rect, color});
}
void RecordingPainter::strokeRoundRect(const Rect& rect, int, int, Color color) {
  ops_.push_back({PaintOp::Kind::StrokeRoundRect, rect, color});
}
void RecordingPainter::fillEllipse(const Rect& rect, Color color) {
  ops_.push_back({PaintOp::Kind::FillEllipse, rect, color});
}
void RecordingPainter::drawLine(Point from, Point to, int, Color color) {
  // A line is stored as a rectangle at its start whose width and height are the offset to its end,
  // and these may be negative.
  ops_.push_back({PaintOp::Kind::Line, {from.x, from.y, to.x - from.x, to.y - from.y}, color});
}
void RecordingPainter::drawText(const Rect& rect, std::wstring_view text, const TextStyle& style) {
  ops_.push_back({PaintOp::Kind::Text, rect, style.color, std::wstring(text), style.font});
}
Size RecordingPainter::measureText(std::wstring_view text, FontId font) {
  // Example: with a font 30 pixels high, ten characters measure 150 by 30.
  const int height = fontPixelHeight(font, factor_);
  return {static_cast<int>(text.size()) * height / 2, height};
}
void RecordingPainter::drawImage(ImageId image, const Rect& rect, Color tint) {
  ops_.push_back({PaintOp::Kind::Image, rect, tint, {}, FontId::Body, image});
}
void RecordingPainter::pushClip(const Rect& rect) {
  // The depth goes up and down with each push and pop and is never clamped, so unmatched pops show
  // up as a negative depth.
  ++clipDepth_;
  ops_.push_back({PaintOp::Kind::PushClip, rect, {}});
}
void RecordingPainter::popClip() {
  --clipDepth_;
  ops_.push_back({PaintOp::Kind::PopClip, {}, {}});
}

const PaintOp* RecordingPainter::findText(std::wstring_view text) const {
  auto it = std::find_if(ops_.begin(), ops_.end(),
                         [&](const PaintOp& op) { return op.kind == PaintOp::Kind::Text && op.text == text; });
  // The pointer points into ops_ and stays valid only until the next recorded op or clear.
  return it == ops_.end() ? nullptr : &*it;
}

int RecordingPainter::count(PaintOp::Kind kind) const {
  return static_cast<int>(std::count_if(ops_.begin(), ops_.end(), [&](const PaintOp& op) { return op.kind == kind; }));
}

}  // namespace zelto::ui

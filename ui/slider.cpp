/*
 * Implements two input widgets, Slider and SegmentedControl, which both turn mouse, wheel and key
 * input into a value and notify a WidgetListener only when that value really changes. Slider keeps
 * its value snapped to a minimum/maximum/step grid, and every user-driven change goes through
 * moveTo, which snaps via setValue and then calls the listener. A drag records its starting value
 * so that cancelInteraction can put it back. SegmentedControl tracks hovered and pressed segment
 * indices for painting, and commits a choice through choose, which notifies the listener.
 */
#include "ui/slider.h"

#include <algorithm>
#include <cmath>

#include "ui/draw.h"
#include "ui/keys.h"
#include "ui/theme.h"

namespace zelto::ui {
namespace {

// Wheel delta for one notch; each full notch moves the slider by one step.
constexpr int kWheelNotch = 120;
// PageUp and PageDown move this many steps at a time.
constexpr int kPageSteps = 10;

}  // namespace

Slider::Slider(SliderRange range, WidgetListener* listener)
    : range_(range), listener_(listener), value_(range.minimum) {}

// Rounds to the nearest grid point counted from the minimum, then clamps: with minimum 0 and step
// 5, 12 gives 2.4 steps, rounded to 2, so 10; with maximum 100, 98 gives 100.
double Slider::snap(double value) const {
  double steps = std::round((value - range_.minimum) / range_.step);
  double snapped = range_.minimum + steps * range_.step;
  return std::clamp(snapped, range_.minimum, range_.maximum);
}

void Slider::setValue(double value) {
  const double snapped = snap(value);
  // Comparing against the snapped value means any input that snaps to the current point causes no
  // repaint, and moveTo then sends no notification.
  if (snapped == value_) return;
  value_ = snapped;
  invalidate();
}

void Slider::setRange(SliderRange range) {
  range_ = range;
  // Re-snaps the existing value so it stays on the new grid and inside the new bounds.
  value_ = snap(value_);
  invalidate();
}

void Slider::moveTo(double value) {
  const double before = value_;
  setValue(value);
  // The listener is told only when snapping and clamping actually produced a different value.
  if (value_ != before && listener_) listener_->valueChanged(*this);
}

// The track is inset by half a knob at each end, so the knob centred on the minimum or the maximum
// stays inside the bounds.
int Slider::trackLeft() const { return bounds().x + scale().px(theme::kSliderKnob) / 2; }
int Slider::trackRight() const { return bounds().right() - scale().px(theme::kSliderKnob) / 2; }

double Slider::valueAt(int x) const {
  // The width is at least 1 so a bounds narrower than the knob cannot divide by zero.
  const int width = std::max(1, trackRight() - trackLeft());
  const double share = std::clamp(static_cast<double>(x - trackLeft()) / width, 0.0, 1.0);
  // Gives a raw value that is not snapped, since moveTo snaps it: on a 200-pixel track from 0 to
  // 100, x 50 pixels past trackLeft gives 0.25, so 25.
  return range_.minimum + share * (range_.maximum - range_.minimum);
}

void Slider::paint(Painter& painter) {
  const Scale s = scale();
  const Look look = this->look();
  const bool enabled = enabledInTree();
  const int centreY = bounds().y + bounds().height / 2;
  const int trackHeight = std::max(2, s.px(theme::kSliderTrack));
  const Rect track{trackLeft(), centreY - trackHeight / 2, trackRight() - trackLeft(), trackHeight};
  const double span = range_.maximum - range_.minimum;
  // An empty range (maximum equal to minimum) puts the knob at the left end.
  const double share = span > 0 ? (value_ - range_.minimum) / span : 0;
  const int knobX = trackLeft() + static_cast<int>(std::lround(share * track.width));
  painter.fillRoundRect(track, trackHeight / 2, enabled ? theme::kOutline : theme::kRaised);  // seen on a card too
  // The filled part of the track runs from its left end to the knob centre.
  painter.fillRoundRect({track.x, track.y, knobX - track.x, track.height}, trackHeight / 2,
                        enabled ? theme::kAccent : theme::kOutline);
  const int knobSide = s.px(theme::kSliderKnob);
  const Rect knob{knobX - knobSide / 2, centreY - knobSide / 2, knobSide, knobSide};
  if (look.focused) {
    const int ring = std::max(2, s.px(theme::kFocusRing));
    // The focus halo is an ellipse two ring widths larger than the knob on every side, drawn first
    // so the knob covers its middle.
    painter.fillEllipse(knob.inset(-2 * ring, -2 * ring), withAlpha(theme::kAccent, 110));
  }
  // Checked in priority order: disabled, then pressed or being dragged, then hovered, then plain
  // text colour.
  const Color knobColor = !enabled ? theme::kDisabledText
                          : look.pressed || dragging_ ? theme::kAccent
                          : look.hovered ? theme::kAccentHover : theme::kText;
  painter.fillEllipse(knob, knobColor);
}

void Slider::mouseDown(Point point, MouseButton button, bool) {
  if (button != MouseButton::Left) return;
  dragging_ = true;
  // Saved so that a drag cancelled by capture loss can return to where it started.
  dragStartValue_ = value_;
  // Pressing the knob or the track jumps the value straight to the pressed position.
  moveTo(valueAt(point.x));
}

void Slider::mouseMove(Point point) {
  if (dragging_) moveTo(valueAt(point.x));
}

void Slider::mouseUp(Point point, MouseButton button) {
  // A release with no drag in progress is ignored.
  if (button != MouseButton::Left || !dragging_) return;
  moveTo(valueAt(point.x));
  dragging_ = false;
  // Repaints even when the value is unchanged, because the knob colour depends on dragging_.
  invalidate();
}

void Slider::cancelInteraction() {
  if (!dragging_) return;
  dragging_ = false;
  // Goes through moveTo, so the listener hears of the restored value.
  moveTo(dragStartValue_);
}

bool Slider::wheel(int delta, Point) {
  // A delta smaller than a full notch still counts as one notch in its own direction; larger
  // deltas are truncated to whole notches.
  const int notches = delta / kWheelNotch != 0 ? delta / kWheelNotch : (delta > 0 ? 1 : -1);
  const double before = value_;
  moveTo(value_ + notches * range_.step);
  // Reports the wheel as used only when the value moved, so at an end of the range the host can
  // offer it to the parent.
  return value_ != before;
}

bool Slider::keyDown(int virtualKey) {
  switch (virtualKey) {
    case keys::kLeft: case keys::kDown: moveTo(value_ - range_.step); return true;
    case keys::kRight: case keys::kUp: moveTo(value_ + range_.step); return true;
    case keys::kPageDown: moveTo(value_ - kPageSteps * range_.step); return true;
    case keys::kPageUp: moveTo(value_ + kPageSteps * range_.step); return true;
    case keys::kHome: moveTo(range_.minimum); return true;
    case keys::kEnd: moveTo(range_.maximum); return true;
    default: return false;
  }
}

SegmentedControl::SegmentedControl(std::vector<std::wstring> segments, WidgetListener* listener)
    : segments_(std::move(segments)), listener_(listener) {}

Rect SegmentedControl::segmentRect(int index) const {
  // An empty control is treated as having one segment so the divisions below never divide by zero.
  const int n = std::max(1, count());
  const int inset = std::max(2, scale().px(6));
  const Rect inner = bounds().inset(inset, inset);
  // Edges come from integer division of the full width, so the segments tile without gaps: width
  // 100 with 3 segments gives edges 0, 33, 66, 100.
  const int left = inner.x + inner.width * index / n;
  const int right = inner.x + inner.width * (index + 1) / n;
  return {left, inner.y, right - left, inner.height};
}

int SegmentedControl::segmentAt(Point point) const {
  for (int i = 0; i < count(); ++i)
    if (segmentRect(i).contains(point)) return i;
  // -1 means the point is in no segment, such as in the inset border.
  return -1;
}

void SegmentedControl::paint(Painter& painter) {
  const Scale s = scale();
  const Look look = this->look();
  const bool enabled = enabledInTree();
  painter.fillRoundRect(bounds(), bounds().height / 2, enabled ? theme::kRaised : theme::kCard);
  if (enabled) painter.strokeRoundRect(bounds(), bounds().height / 2, std::max(1, s.px(2)), theme::kOutline);
  for (int i = 0; i < count(); ++i) {
    const Rect r = segmentRect(i);
    Color text = textColor(enabled);
    if (i == selected_) {
      painter.fillRoundRect(r, r.height / 2, enabled ? theme::kAccent : theme::kOutline);
      if (enabled) text = theme::kOnAccent;
    } else if (enabled && (i == pressed_ && look.pressed)) {
      painter.fillRoundRect(r, r.height / 2, theme::kPressed);
    } else if (enabled && i == hovered_ && look.hovered) {
      painter.fillRoundRect(r, r.height / 2, theme::kHover);
    }
    painter.drawText(r.inset(s.px(theme::kControlPadding) / 2, 0), segments_[i],
                     {theme::kControlFont, text, TextAlign::Center});
  }
  drawFocusRing(painter, s, bounds(), theme::kPillCorner, look);
}

void SegmentedControl::mouseDown(Point point, MouseButton button, bool) {
  // Only the pressed segment is remembered; the selection changes on release.
  if (button == MouseButton::Left) pressed_ = segmentAt(point);
}

void SegmentedControl::mouseMove(Point point) {
  const int index = segmentAt(point);
  if (index == hovered_) return;
  hovered_ = index;
  invalidate();
}

void SegmentedControl::mouseUp(Point point, MouseButton button) {
  if (button != MouseButton::Left) return;
  const int index = segmentAt(point);
  // The choice is made only when the release lands on the same segment that was pressed.
  if (index >= 0 && index == pressed_) choose(index);
  pressed_ = -1;
}

void SegmentedControl::mouseLeave() {
  hovered_ = -1;
  invalidate();
}

void SegmentedControl::cancelInteraction() { pressed_ = -1; }

bool SegmentedControl::keyDown(int virtualKey) {
  // At either end Left and Right still return true, so the key is consumed and not passed on to
  // the parent widgets.
  if (virtualKey == keys::kLeft && selected_ > 0) choose(selected_ - 1);
  else if (virtualKey == keys::kRight && selected_ + 1 < count()) choose(selected_ + 1);
  else return virtualKey == keys::kLeft || virtualKey == keys::kRight;
  return true;
}

void SegmentedControl::setSelected(int index) {
  // Out-of-range indices and the current selection are ignored; the listener is not told.
  if (index < 0 || index >= count() || index == selected_) return;
  selected_ = index;
  invalidate();
}

void SegmentedControl::choose(int index) {
  // Checked before setSelected so the listener is not called for a re-choice of the current
  // segment.
  if (index == selected_) return;
  setSelected(index);
  if (listener_) listener_->valueChanged(*this);
}

}  // namespace zelto::ui

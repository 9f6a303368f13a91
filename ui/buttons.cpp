/*
 * Paints and drives the clickable controls. Pressable passes left-button mouse events to a
 * PressTracker and calls activate when the tracker reports a completed press, or at once on Space
 * or Return. Subclasses override activate to change their own state before telling the listener.
 * Each paint reads the look and the enabled state, draws through the shared helpers, and ends with
 * the focus ring. ToggleSwitch keeps the knob position apart from its on state, so the host can
 * slide the knob over time.
 */
#include "ui/buttons.h"

#include <algorithm>

#include "ui/draw.h"
#include "ui/keys.h"
#include "ui/theme.h"

namespace zelto::ui {
namespace {

// At 0.12 s for the whole travel, a frame of about 0.0167 s moves the knob about 0.14 of the way,
// so a full slide takes about seven frames.
constexpr double kSwitchSeconds = 0.12;  // the knob's whole travel

}  // namespace

Label::Label(std::wstring text, TextStyle style) : text_(std::move(text)), style_(style) {
  // A default-constructed colour means none was chosen, so the theme's text colour is used
  // instead.
  if (style_.color == Color{}) style_.color = theme::kText;
}

void Label::paint(Painter& painter) {
  TextStyle style = style_;
  // The style is copied, so the disabled colour applies to this paint only and the stored colour
  // returns when the label is enabled again.
  if (!enabledInTree()) style.color = theme::kDisabledText;
  painter.drawText(bounds(), text_, style);
}

void Label::setText(std::wstring text) {
  if (text == text_) return;
  text_ = std::move(text);
  invalidate();
}

void Label::setColor(Color color) {
  style_.color = color;
  invalidate();
}

void Pressable::mouseDown(Point, MouseButton button, bool) {
  // Only the left button starts a press, and mouseUp ignores the other buttons in the same way.
  if (button == MouseButton::Left) tracker_.apply(PressEvent::Down);
}

void Pressable::mouseMove(Point point) {
  tracker_.apply(bounds().contains(point) ? PressEvent::MoveInside : PressEvent::MoveOutside);
}

void Pressable::mouseUp(Point point, MouseButton button) {
  if (button != MouseButton::Left) return;
  // The tracker decides whether this release completes a click, and activate runs only when apply
  // returns true.
  if (tracker_.apply(bounds().contains(point) ? PressEvent::UpInside : PressEvent::UpOutside)) activate();
}

void Pressable::cancelInteraction() { tracker_.apply(PressEvent::Cancel); }

bool Pressable::keyDown(int virtualKey) {
  // Keys skip the tracker, so activation happens at key down and the press state does not change.
  if (virtualKey != keys::kSpace && virtualKey != keys::kReturn) return false;
  activate();
  return true;
}

void Pressable::activate() {
  if (listener_) listener_->clicked(*this);
}

TextButton::TextButton(std::wstring text, WidgetListener* listener, bool primary)
    : Pressable(listener), text_(std::move(text)), primary_(primary) {}

void TextButton::setText(std::wstring text) {
  if (text == text_) return;
  text_ = std::move(text);
  invalidate();
}

void TextButton::paint(Painter& painter) {
  const Scale s = scale();
  const Look look = this->look();
  const bool enabled = enabledInTree();
  Color text = textColor(enabled);
  if (primary_ && enabled) {
    // The edge is drawn at least one pixel lower, under the accent surface, so only a darker strip
    // shows below the button.
    painter.fillRoundRect(bounds().offset(0, std::max(1, s.px(2))), s.px(theme::kCorner), theme::kRaisedEdge);
    painter.fillRoundRect(bounds(), s.px(theme::kCorner),
                          look.pressed ? theme::kPressed : look.hovered ? theme::kAccentHover : theme::kAccent);
    // A pressed primary button uses the kPressed surface, so its text switches back to the normal
    // text colour.
    text = look.pressed ? theme::kText : theme::kOnAccent;
  } else {
    // Buttons that are not primary, and primary buttons that are disabled, use the ordinary raised
    // look.
    drawRaised(painter, s, bounds(), theme::kCorner, look, enabled);
  }
  painter.drawText(bounds().inset(s.px(theme::kControlPadding), 0), text_,
                   {theme::kControlFont, text, TextAlign::Center});
  drawFocusRing(painter, s, bounds(), theme::kCorner, look);
}

ImageButton::ImageButton(ImageId image, WidgetListener* listener) : Pressable(listener), image_(image) {}

void ImageButton::paint(Painter& painter) {
  const Scale s = scale();
  const Look look = this->look();
  const bool enabled = enabledInTree();
  drawRaised(painter, s, bounds(), theme::kCorner, look, enabled);
  // The image fills 11/20 of the shorter side: bounds of 40 by 60 give a side of 22.
  const int side = std::min(bounds().width, bounds().height) * 11 / 20;
  // The image is tinted with the text colour, so it turns grey when the button is disabled.
  painter.drawImage(image_, centredSquare(bounds(), side), textColor(enabled));
  drawFocusRing(painter, s, bounds(), theme::kCorner, look);
}

CheckBox::CheckBox(std::wstring text, WidgetListener* listener) : Pressable(listener), text_(std::move(text)) {}

void CheckBox::paint(Painter& painter) {
  const Scale s = scale();
  const Look look = this->look();
  const bool enabled = enabledInTree();
  const int side = s.px(theme::kCheckBoxSize);
  // The box sits at the left edge and is centred vertically. The label then takes the space from
  // the box's right side plus a gap to the widget's right edge.
  const Rect box{bounds().x, bounds().y + (bounds().height - side) / 2, side, side};
  if (checked_) {
    painter.fillRoundRect(box, s.px(8), enabled ? (look.hovered ? theme::kAccentHover : theme::kAccent)
                                                : theme::kOutline);
    painter.drawImage(ImageId::Check, box.inset(side / 8, side / 8), enabled ? theme::kOnAccent : theme::kCard);
  } else {
    drawRaised(painter, s, box, 8, look, enabled);
  }
  // The focus ring goes around the box only, not the label.
  drawFocusRing(painter, s, box, 8, look);
  const int gap = s.px(theme::kControlPadding);
  const Rect text{box.right() + gap, bounds().y, bounds().right() - box.right() - gap, bounds().height};
  painter.drawText(text, text_, {theme::kBodyFont, textColor(enabled), TextAlign::Left});
}

void CheckBox::setChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  invalidate();
}

void CheckBox::activate() {
  // The state flips before the listener is told, so the listener reads the new value.
  setChecked(!checked_);
  if (listener()) listener()->valueChanged(*this);
}

ToggleSwitch::ToggleSwitch(std::wstring text, WidgetListener* listener)
    : Pressable(listener), text_(std::move(text)) {}

Rect ToggleSwitch::pill() const {
  const Scale s = scale();
  const int width = s.px(theme::kSwitchWidth);
  const int height = s.px(theme::kSwitchHeight);
  return {bounds().right() - width, bounds().y + (bounds().height - height) / 2, width, height};
}

void ToggleSwitch::paint(Painter& painter) {
  const Scale s = scale();
  const Look look = this->look();
  const bool enabled = enabledInTree();
  const Rect track = pill();
  if (!text_.empty()) {
    const Rect text{bounds().x, bounds().y, track.x - bounds().x - s.px(theme::kControlPadding), bounds().height};
    painter.drawText(text, text_, {theme::kBodyFont, textColor(enabled), TextAlign::Left});
  }
  Color fill = on_ ? (look.hovered ? theme::kAccentHover : theme::kAccent) : surfaceColor(look, enabled);
  // A disabled switch ignores hover and uses the outline fill when on or the card fill when off.
  if (!enabled) fill = on_ ? theme::kOutline : theme::kCard;
  painter.fillRoundRect(track, track.height / 2, fill);
  if (!on_ && enabled) painter.strokeRoundRect(track, track.height / 2, std::max(1, s.px(2)), theme::kOutline);
  // For a track of 88 by 48 px with an inset of 6, the knob is 36 px and can travel 40 px, so
  // knob_ 0.5 places it at 6 + 20 px.
  const int inset = std::max(2, s.px(6));
  const int knobSide = track.height - 2 * inset;
  const int travel = track.width - 2 * inset - knobSide;
  const Rect knob{track.x + inset + static_cast<int>(travel * knob_ + 0.5), track.y + inset, knobSide, knobSide};
  painter.fillEllipse(knob, enabled ? (on_ ? theme::kOnAccent : theme::kText) : theme::kDisabledText);
  drawFocusRing(painter, s, track, theme::kPillCorner, look);
}

bool ToggleSwitch::animate(double seconds) {
  const double target = on_ ? 1.0 : 0.0;
  const double step = seconds / kSwitchSeconds;
  // The step is clamped at the target, so the knob never overshoots, and it can reverse in the
  // middle of a slide.
  knob_ = knob_ < target ? std::min(target, knob_ + step) : std::max(target, knob_ - step);
  invalidate();
  // Returns true until the knob reaches the target.
  return knob_ != target;
}

void ToggleSwitch::setOn(bool on) {
  on_ = on;
  // The knob jumps without animation, and the listener is not told.
  knob_ = on ? 1.0 : 0.0;
  invalidate();
}

void ToggleSwitch::activate() {
  on_ = !on_;
  // With a host the knob slides by animation. Without one it jumps straight to its end.
  if (host())
    host()->startAnimation(*this);
  else
    knob_ = on_ ? 1.0 : 0.0;
  invalidate();
  // The listener is told at once, before the slide finishes.
  if (listener()) listener()->valueChanged(*this);
}

}  // namespace zelto::ui

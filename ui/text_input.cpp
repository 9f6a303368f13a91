/*
 * Couples a drawn frame with a native edit field obtained from the host, which does the actual
 * editing. The widget keeps its own copy of the text and pushes it into the field, while the field
 * pushes user edits back through textEdited, which notifies the listener. syncField runs on paint
 * and on bounds, visibility and host changes, keeping the field's position and visibility matching
 * the widget. Focus is mirrored both ways: widget focus moves the keyboard into the field, and a
 * click in the field makes the widget focused.
 */
#include "ui/text_input.h"

#include <algorithm>

#include "ui/draw.h"
#include "ui/theme.h"

namespace zelto::ui {

static_assert(theme::kInputBackground == theme::kRaised, "the frame drawn round the native field is its surface");

TextInput::TextInput(WidgetListener* listener) : listener_(listener) {}

TextInput::~TextInput() = default;

Rect TextInput::fieldRect() const {
  const Scale s = scale();
  // The field is inset by the control padding left and right and centred vertically at 46 design
  // units tall, with a gap of at least 2 pixels: at factor 1 with height 90, the vertical inset is
  // (90 - 46) / 2 = 22.
  return bounds().inset(s.px(theme::kControlPadding), std::max(2, (bounds().height - s.px(46)) / 2));
}

// A native field would show through any drawn layer above its own, so it shows only while its
// layer is the top one.
bool TextInput::onTopLayer() const {
  const Widget* root = this;
  while (root->parent()) root = root->parent();
  // Compares the root of this widget's tree with the host's top layer; without a host the field
  // counts as not on top.
  return host() && static_cast<const Widget*>(host()->topLayer()) == root;
}

void TextInput::syncField() {
  if (!field_) return;
  field_->setBounds(fieldRect());
  field_->setVisible(visibleInTree() && onTopLayer());
}

void TextInput::paint(Painter& painter) {
  const Scale s = scale();
  const Look look = this->look();
  // No hover or pressed shade: the native field inside keeps the plain surface.
  drawRaised(painter, s, bounds(), theme::kCorner, Look{}, enabledInTree());
  drawFocusRing(painter, s, bounds(), theme::kCorner, look);
  // Without a native field the stored text is drawn in its place.
  if (!field_) painter.drawText(fieldRect(), text_, {FontId::Input, theme::kInputText, TextAlign::Left});
  syncField();
}

void TextInput::focusGained() {
  if (field_) field_->takeFocus();
}

void TextInput::focusLost() {
  if (field_) field_->releaseFocus();
}

void TextInput::fieldFocused() {
  // The focus check avoids calling setFocus again when the widget already has focus.
  if (host() && host()->focus() != this) host()->setFocus(this);
}

void TextInput::hostChanged() {
  // The old field is dropped before a new one is created for the new host; with no host, or when
  // the host gives no field, the widget draws its text itself.
  field_.reset();
  if (!host()) return;
  field_ = host()->createTextField(*this);
  if (!field_) return;
  // The new field starts from the widget's stored text.
  field_->setText(text_);
  syncField();
}

void TextInput::setText(std::wstring text) {
  text_ = std::move(text);
  if (field_) field_->setText(text_);
  invalidate();
}

void TextInput::boundsChanged() { syncField(); }

void TextInput::visibilityChanged() { syncField(); }

void TextInput::textEdited(const std::wstring& text) {
  // An edit that matches the stored text changes nothing and is not reported to the listener.
  if (text == text_) return;
  text_ = text;
  if (listener_) listener_->valueChanged(*this);
}

}  // namespace zelto::ui

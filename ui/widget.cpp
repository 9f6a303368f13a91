/*
 * Implements the shared state of the widget tree: each setter does nothing when the value is
 * unchanged and otherwise runs its hook and asks the host for a repaint. Enabled and visible state
 * is checked up the parent chain, and a widget's look is read live from the host's hover, capture
 * and focus pointers unless pinned. Panels own their children, paint them in order and hit-test
 * them in reverse, and pass their host down to every child. A destroyed or re-hosted widget tells
 * its old host to drop references to it.
 */
#include "ui/widget.h"

#include <algorithm>

namespace zelto::ui {

Widget::~Widget() {
  if (host_) host_->forget(*this);
}

Widget* Widget::hitTest(Point point) {
  return visible_ && bounds_.contains(point) ? this : nullptr;
}

void Widget::setBounds(const Rect& bounds) {
  if (bounds == bounds_) return;
  bounds_ = bounds;
  boundsChanged();
  invalidate();
}

void Widget::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  visibilityChanged();
  invalidate();
}

void Widget::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  invalidate();
}

bool Widget::enabledInTree() const {
  for (const Widget* w = this; w; w = w->parent_)
    if (!w->enabled_) return false;
  return true;
}

bool Widget::visibleInTree() const {
  for (const Widget* w = this; w; w = w->parent_)
    if (!w->visible_) return false;
  return true;
}

void Panel::visibilityChanged() {
  for (const std::unique_ptr<Widget>& child : children_) child->visibilityChanged();
}

void Widget::setHost(WidgetHost* host) {
  if (host == host_) return;
  if (host_) host_->forget(*this);
  host_ = host;
  hostChanged();
}

Look Widget::look() const {
  if (lookPinned_) return pinned_;
  // With no host and no pinned look every state is false.
  if (!host_) return {};
  const bool captured = host_->captured() == this;
  const bool hovered = host_->hovered() == this;
  // Pressed needs both capture and hover, so dragging off a pressed control shows it unpressed
  // until the pointer comes back.
  return {hovered, captured && hovered, host_->focus() == this};
}

void Widget::pinLook(const Look& look) {
  lookPinned_ = true;
  pinned_ = look;
  invalidate();
}

void Widget::invalidate() {
  if (host_) host_->invalidate();
}

// Without a host, lengths are used unscaled at factor 1.
Scale Widget::scale() const { return host_ ? host_->scale() : Scale(); }

void Panel::paint(Painter& painter) {
  paintSelf(painter);
  for (const auto& child : children_)
    if (child->visible()) child->paint(painter);
}

Widget* Panel::hitTest(Point point) {
  if (!visible() || !bounds().contains(point)) return nullptr;
  // Tested from the last child back, so the one painted on top wins; if no child is hit, the panel
  // itself is returned.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    if (Widget* hit = (*it)->hitTest(point)) return hit;
  return this;
}

void Panel::setHost(WidgetHost* host) {
  Widget::setHost(host);
  for (const auto& child : children_) child->setHost(host);
}

void Panel::adopt(std::unique_ptr<Widget> child) {
  // The parent is set before the host so hostChanged can already walk up to the root.
  child->parent_ = this;
  child->setHost(host());
  children_.push_back(std::move(child));
  childrenChanged();
  invalidate();
}

void Panel::removeAll() {
  // Destroying the children runs their destructors, which tell the host to forget them.
  children_.clear();
  childrenChanged();
  invalidate();
}

void Layer::end(int result) {
  result_ = result;
  // Only raises the flag; a modal loop that checks ended() returns after its current message.
  ended_ = true;
}

}  // namespace zelto::ui

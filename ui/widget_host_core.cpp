/*
 * Implements the window-independent part of a widget host: it owns the stack of layers and the
 * hovered, captured and focused widget pointers, and routes native input to them. Mouse input goes
 * to the captured widget if there is one, otherwise to the top layer's hit test; wheel and key
 * input bubble up the parent chain until a widget handles them. runModal pushes a layer, pumps
 * messages until the layer ends, and then restores the focus and capture saved on entry. forget
 * clears every stored pointer to a widget that is going away, including those in saved modal
 * states and the animation list.
 */
#include "ui/widget_host_core.h"

#include <algorithm>

#include "ui/keys.h"
#include "ui/theme.h"

namespace zelto::ui {

WidgetHostCore::~WidgetHostCore() {
  // Nothing below may reach the native services: the window that supplied them is gone.
  hovered_ = captured_ = focused_ = nullptr;
  for (Layer* layer : layers_) layer->setHost(nullptr);
}

void WidgetHostCore::detachLayers() {
  // Capture, hover and focus are cleared while the layers still have this host, so mouseLeave and
  // focusLost reach widgets that are still attached.
  setCaptured(nullptr);
  setHovered(nullptr);
  setFocus(nullptr);
  // Iterates a copy because setHost(nullptr) calls forget, which edits layers_.
  const std::vector<Layer*> layers = layers_;
  layers_.clear();
  for (Layer* layer : layers) layer->setHost(nullptr);
}

void WidgetHostCore::showLayer(Layer& layer) {
  if (layers_.empty()) {
    pushLayer(layer);
    return;
  }
  // Swaps the bottom layer in place, leaving any modal layers above it untouched.
  layers_.front()->setHost(nullptr);
  layers_.front() = &layer;
  layer.setHost(this);
  layer.setBounds({0, 0, client_.width, client_.height});
  invalidate();
}

void WidgetHostCore::resize(Size client) {
  client_ = client;
  for (Layer* layer : layers_) layer->setBounds({0, 0, client.width, client.height});
  invalidate();
}

void WidgetHostCore::mouseMove(Point point) {
  // Leave tracking is requested once and re-armed after the window reports the mouse left.
  if (!trackingLeave_) {
    trackMouseLeave();
    trackingLeave_ = true;
  }
  if (captured_) {
    Widget* captured = captured_;
    // The captured widget receives every move, even outside its bounds, but counts as hovered only
    // while the pointer is inside them.
    setHovered(captured->bounds().contains(point) ? captured : nullptr);
    captured->mouseMove(point);
    return;
  }
  Layer* top = topLayer();
  if (!top) return;
  Widget* hit = top->hitTest(point);
  setHovered(hit);
  // A disabled widget can still be hovered but receives no move events.
  if (hit && hit->enabledInTree()) hit->mouseMove(point);
}

void WidgetHostCore::mouseLeftWindow() {
  trackingLeave_ = false;
  // During a capture the hover is kept, as the captured widget still owns the mouse.
  if (!captured_) setHovered(nullptr);
}

void WidgetHostCore::mouseDown(Point point, MouseButton button, bool doubleClick) {
  Layer* top = topLayer();
  if (!top) return;
  Widget* hit = top->hitTest(point);
  // A press on empty layer space or outside any widget goes to the layer's clickedOutside instead
  // of starting a capture.
  if (!hit || hit == top) {
    top->clickedOutside(point);
    return;
  }
  if (!hit->enabledInTree()) return;
  // Capture and focus are set before the widget sees the press, so its mouseDown and look already
  // reflect them.
  setCaptured(hit);
  if (hit->canTakeFocus()) setFocus(hit);
  hit->mouseDown(point, button, doubleClick);
}

void WidgetHostCore::mouseUp(Point point, MouseButton button) {
  if (!captured_) return;
  Widget* captured = captured_;
  captured->mouseUp(point, button);
  setCaptured(nullptr);
  Layer* top = topLayer();
  // Hover is recomputed from the release point, since it was frozen to the captured widget during
  // the press.
  setHovered(top ? top->hitTest(point) : nullptr);
}

bool WidgetHostCore::wheel(int delta, Point point) {
  Layer* top = topLayer();
  if (!top) return false;
  for (Widget* w = top->hitTest(point); w; w = w->parent())
    if (w->enabled() && w->wheel(delta, point)) return true;
  return false;
}

bool WidgetHostCore::keyDown(int virtualKey, bool shift) {
  Layer* top = topLayer();
  // With no focus, keys go to the top layer; with no layer either, only Tab handling is left.
  Widget* first = focused_ ? focused_ : top;
  for (Widget* w = first; w; w = w->parent())
    if (w->enabled() && w->keyDown(virtualKey)) return true;
  // Tab moves focus only when no widget on the chain consumed it.
  return virtualKey == keys::kTab && moveFocus(shift);
}

void WidgetHostCore::captureLost() {
  if (!captured_) return;
  Widget* captured = captured_;
  // Cleared before the callback without calling setNativeCapture, so the cancelled widget already
  // sees no capture.
  captured_ = nullptr;
  captured->cancelInteraction();
  invalidate();
}

bool WidgetHostCore::appMessage(int index, std::uintptr_t wParam, std::intptr_t lParam) {
  Layer* top = topLayer();
  return top && top->appMessage(index, wParam, lParam);
}

bool WidgetHostCore::animationStep(double seconds) {
  // Iterates a copy and looks each widget up again, because an animate call may stop or forget
  // other widgets.
  const std::vector<Widget*> running = animating_;
  for (Widget* w : running) {
    auto it = std::find(animating_.begin(), animating_.end(), w);
    if (it != animating_.end() && !w->animate(seconds)) animating_.erase(it);
  }
  if (animating_.empty()) setAnimationTimer(false);
  invalidate();
  return !animating_.empty();
}

void WidgetHostCore::paintAll(Painter& painter, const Rect& client) {
  paintBackground(painter, client);
  // Layers paint bottom first, so a modal layer covers the ones beneath it.
  for (Layer* layer : layers_) layer->paint(painter);
  dirty_ = false;
}

void WidgetHostCore::paintBackground(Painter& painter, const Rect& client) {
  painter.fillRect(client, theme::kBackground);
}

void WidgetHostCore::invalidate() {
  dirty_ = true;
  repaintWindow();
}

int WidgetHostCore::runModal(Layer& layer) {
  // Saved on a stack so nested modal runs each restore their own state.
  saved_.push_back({focused_, captured_});
  if (captured_) {
    captured_ = nullptr;  // first, so that the native release is not taken for a loss
    setNativeCapture(false);
  }
  // The layers beneath lose hover and focus while the modal layer is up.
  setHovered(nullptr);
  setFocus(nullptr);
  // Clears a previous end so the same layer can be run again.
  layer.restart();
  pushLayer(layer);
  bool quit = false;
  while (!layer.ended()) {
    if (!pumpOneMessage()) {
      quit = true;
      break;
    }
  }
  popLayer(layer);
  const SavedState saved = saved_.back();
  saved_.pop_back();
  // A focused widget that was destroyed during the run was cleared from saved_ by forget, so focus
  // then goes to nothing.
  setFocus(saved.focused);
  // A capture is given back only while its button is still down; released during the run, the
  // press is over and its widget would otherwise hold the mouse until some later release.
  if (saved.captured && mouseButtonHeld()) setCaptured(saved.captured);
  else if (saved.captured) saved.captured->cancelInteraction();
  if (quit) repostQuit();  // so that every loop outside this one ends too
  // After a quit message the layer's result is ignored and kModalQuit is returned.
  return quit ? kModalQuit : layer.result();
}

void WidgetHostCore::setFocus(Widget* widget) {
  if (widget == focused_) return;
  Widget* old = focused_;
  // Updated before the callbacks, so focusLost and focusGained already see the new focus.
  focused_ = widget;
  if (old) old->focusLost();
  if (widget) widget->focusGained();
  invalidate();
}

void WidgetHostCore::startAnimation(Widget& widget) {
  if (std::find(animating_.begin(), animating_.end(), &widget) != animating_.end()) return;
  animating_.push_back(&widget);
  // The timer starts only with the first animating widget; animationStep stops it once none
  // remain.
  if (animating_.size() == 1) setAnimationTimer(true);
}

void WidgetHostCore::forget(Widget& widget) {
  if (hovered_ == &widget) hovered_ = nullptr;
  if (focused_ == &widget) focused_ = nullptr;
  // Goes through setCaptured so the native capture is released too.
  if (captured_ == &widget) setCaptured(nullptr);
  std::erase(animating_, &widget);
  // Saved modal states are scrubbed as well, so runModal never restores a pointer to a destroyed
  // widget.
  for (SavedState& saved : saved_) {
    if (saved.focused == &widget) saved.focused = nullptr;
    if (saved.captured == &widget) saved.captured = nullptr;
  }
  std::erase_if(layers_, [&](Layer* layer) { return static_cast<Widget*>(layer) == &widget; });
}

void WidgetHostCore::setHovered(Widget* widget) {
  if (widget == hovered_) return;
  Widget* old = hovered_;
  hovered_ = widget;
  // Only the widget that loses the hover is told; the new one has no enter callback and reads the
  // change through look().
  if (old) old->mouseLeave();
  invalidate();
}

void WidgetHostCore::setCaptured(Widget* widget) {
  if (widget == captured_) return;
  captured_ = widget;
  setNativeCapture(widget != nullptr);
  invalidate();
}

void WidgetHostCore::pushLayer(Layer& layer) {
  layers_.push_back(&layer);
  layer.setHost(this);
  layer.setBounds({0, 0, client_.width, client_.height});
  invalidate();
}

void WidgetHostCore::popLayer(Layer& layer) {
  std::erase(layers_, &layer);
  layer.setHost(nullptr);
  invalidate();
}

namespace {

void collectFocusable(Widget& widget, std::vector<Widget*>& out) {
  // A hidden or disabled widget is skipped together with everything inside it.
  if (!widget.visible() || !widget.enabled()) return;
  if (widget.canTakeFocus()) out.push_back(&widget);
  if (auto* panel = dynamic_cast<Panel*>(&widget))
    for (const auto& child : panel->children()) collectFocusable(*child, out);
}

}  // namespace

// Tab: the next focusable widget of the top layer, in tree order (its reading order), wrapping
// around; Shift+Tab the previous one.
bool WidgetHostCore::moveFocus(bool backward) {
  Layer* top = topLayer();
  if (!top) return false;
  std::vector<Widget*> order;
  collectFocusable(*top, order);
  if (order.empty()) return false;
  if (backward) std::reverse(order.begin(), order.end());
  auto it = std::find(order.begin(), order.end(), focused_);
  // With order a, b, c: focus on b gives c, on c wraps to a, and with no focus among them gives a;
  // backward reverses the list first, so from b it gives a.
  setFocus(it == order.end() || ++it == order.end() ? order.front() : *it);
  return true;
}

}  // namespace zelto::ui

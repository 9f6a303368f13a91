// The portable half of a widget window: the layer stack, hover, capture, focus, input routing,
// animation and modal runs. The window turns its messages into the calls below and supplies
// the few native services through the pure virtual operations.
#pragma once

#include <vector>

#include "ui/widget.h"
#include "ui/widget_host.h"

namespace zelto::ui {

class WidgetHostCore : public WidgetHost {
 public:
  explicit WidgetHostCore(double scaleFactor) : scale_(scaleFactor) {}
  ~WidgetHostCore() override;

  // The value runModal returns when a quit message ended the run before the layer did.
  static constexpr int kModalQuit = -1;

  // The bottom layer (the page); replaces any previous one.
  void showLayer(Layer& layer);
  // The client area's new size: every layer covers it.
  void resize(Size client);
  Size clientSize() const { return client_; }
  Layer* topLayer() const override { return layers_.empty() ? nullptr : layers_.back(); }
  int layerCount() const { return static_cast<int>(layers_.size()); }

  // Input, in client coordinates.
  void mouseMove(Point point);
  void mouseLeftWindow();
  void mouseDown(Point point, MouseButton button, bool doubleClick);
  void mouseUp(Point point, MouseButton button);
  bool wheel(int delta, Point point);
  // `shift`: whether Shift is held, for Shift+Tab.
  bool keyDown(int virtualKey, bool shift = false);
  void captureLost();
  bool appMessage(int index, std::uintptr_t wParam, std::intptr_t lParam);
  // One timer step; false when nothing animates any more.
  bool animationStep(double seconds);
  bool animating() const { return !animating_.empty(); }

  // Background, then every layer from the bottom up; clears the dirty flag.
  void paintAll(Painter& painter, const Rect& client);
  bool dirty() const { return dirty_; }

  // WidgetHost
  void invalidate() override;
  int runModal(Layer& layer) override;
  void setFocus(Widget* widget) override;
  Widget* focus() const override { return focused_; }
  Widget* hovered() const override { return hovered_; }
  Widget* captured() const override { return captured_; }
  const Scale& scale() const override { return scale_; }
  void startAnimation(Widget& widget) override;
  void forget(Widget& widget) override;

 protected:
  // Native services.
  virtual void repaintWindow() = 0;
  virtual void setNativeCapture(bool captured) = 0;
  virtual void trackMouseLeave() = 0;
  virtual void setAnimationTimer(bool running) = 0;
  // Waits for and dispatches one message; false when it was the quit message (not dispatched).
  virtual bool pumpOneMessage() = 0;
  virtual void repostQuit() = 0;
  // Whether a mouse button is down now.
  virtual bool mouseButtonHeld() const = 0;
  virtual void paintBackground(Painter& painter, const Rect& client);
  // Takes every layer off the window while the native services still work.
  void detachLayers();

 private:
  struct SavedState {
    Widget* focused;
    Widget* captured;
  };
  void setHovered(Widget* widget);
  void setCaptured(Widget* widget);
  void pushLayer(Layer& layer);
  void popLayer(Layer& layer);
  bool moveFocus(bool backward);

  Scale scale_;
  Size client_;
  std::vector<Layer*> layers_;
  std::vector<SavedState> saved_;  // one per modal run, innermost last
  std::vector<Widget*> animating_;
  Widget* hovered_ = nullptr;
  Widget* captured_ = nullptr;
  Widget* focused_ = nullptr;
  bool trackingLeave_ = false;
  bool dirty_ = true;
};

}  // namespace zelto::ui

// The widget tree: Widget (every control), Panel (a widget with children) and Layer (a panel
// covering a whole window; a window stacks them and gives input to the top one).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ui/geometry.h"
#include "ui/painter.h"
#include "ui/widget_host.h"

namespace zelto::ui {

enum class MouseButton { Left, Right };

class Panel;

// How a control shows itself; normally derived from the host, pinned for previews.
struct Look {
  bool hovered = false;
  bool pressed = false;
  bool focused = false;
};

class Widget {
 public:
  Widget() = default;
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;
  virtual ~Widget();

  virtual void paint(Painter& painter) = 0;
  // The widget under `point`, or none. Base: itself when visible and the point is inside.
  virtual Widget* hitTest(Point point);
  virtual void mouseDown(Point, MouseButton, bool /*doubleClick*/) {}
  virtual void mouseMove(Point) {}
  virtual void mouseUp(Point, MouseButton) {}
  virtual void mouseLeave() {}
  virtual bool wheel(int /*delta*/, Point) { return false; }
  virtual bool keyDown(int /*virtualKey*/) { return false; }
  virtual bool canTakeFocus() const { return false; }
  virtual void focusGained() {}
  virtual void focusLost() {}
  virtual void hostChanged() {}
  // The capture went to another window mid-interaction: undo what the interaction began.
  virtual void cancelInteraction() {}
  // One step of an animation started with WidgetHost::startAnimation; false when done.
  virtual bool animate(double /*seconds*/) { return false; }

  const Rect& bounds() const { return bounds_; }
  void setBounds(const Rect& bounds);
  bool visible() const { return visible_; }
  void setVisible(bool visible);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, and so is every ancestor.
  bool enabledInTree() const;
  // Shown, and so is every panel it lies in.
  bool visibleInTree() const;
  Panel* parent() const { return parent_; }
  WidgetHost* host() const { return host_; }
  virtual void setHost(WidgetHost* host);

  Look look() const;
  void pinLook(const Look& look);

 protected:
  void invalidate();
  Scale scale() const;
  // Called after the bounds changed, for laying out what the widget holds.
  virtual void boundsChanged() {}
  virtual void visibilityChanged() {}

 private:
  friend class Panel;
  Rect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  Panel* parent_ = nullptr;
  WidgetHost* host_ = nullptr;
  bool lookPinned_ = false;
  Look pinned_;
};

class Panel : public Widget {
 public:
  void paint(Painter& painter) override;
  Widget* hitTest(Point point) override;
  void setHost(WidgetHost* host) override;
  virtual void childrenChanged() {}

  template <class T, class... Args>
  T& add(Args&&... args) {
    auto child = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *child;
    adopt(std::move(child));
    return ref;
  }
  void adopt(std::unique_ptr<Widget> child);
  void removeAll();
  const std::vector<std::unique_ptr<Widget>>& children() const { return children_; }

 protected:
  // The panel's own drawing under its children. Base: nothing.
  virtual void paintSelf(Painter&) {}
  // Hiding or showing a panel hides or shows what lies in it: the children hear of it too.
  void visibilityChanged() override;

 private:
  std::vector<std::unique_ptr<Widget>> children_;
};

class Layer : public Panel {
 public:
  // A modal run ends when end() is called; the run returns the result.
  void end(int result);
  bool ended() const { return ended_; }
  int result() const { return result_; }
  void restart() { ended_ = false; }
  // WM_APP+16 ... WM_APP+31 reach the top layer as 0 ... 15.
  virtual bool appMessage(int /*index*/, std::uintptr_t /*wParam*/, std::intptr_t /*lParam*/) {
    return false;
  }
  // A button down that hit nothing in this layer. Base: nothing.
  virtual void clickedOutside(Point) {}

 private:
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace zelto::ui

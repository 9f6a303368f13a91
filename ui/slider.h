// Slider: a value on a grid (minimum, maximum, step), moved by dragging, the wheel and the
// arrow keys. A drag whose capture is lost puts the value back where the drag began.
#pragma once

#include <string>
#include <vector>

#include "ui/widget.h"
#include "ui/widget_listener.h"

namespace zelto::ui {

struct SliderRange {
  double minimum = 0;
  double maximum = 100;
  double step = 1;
};

class Slider : public Widget {
 public:
  explicit Slider(SliderRange range = {}, WidgetListener* listener = nullptr);
  void paint(Painter& painter) override;
  void mouseDown(Point point, MouseButton button, bool doubleClick) override;
  void mouseMove(Point point) override;
  void mouseUp(Point point, MouseButton button) override;
  void cancelInteraction() override;
  bool wheel(int delta, Point point) override;
  bool keyDown(int virtualKey) override;
  bool canTakeFocus() const override { return true; }

  double value() const { return value_; }
  // Sets the value, snapped onto the grid, without telling the listener.
  void setValue(double value);
  const SliderRange& range() const { return range_; }
  // A new grid; the value is snapped onto it, without telling the listener.
  void setRange(SliderRange range);
  double snap(double value) const;
  // The track's horizontal extent in pixels: where the minimum and the maximum sit.
  int trackLeft() const;
  int trackRight() const;

 private:
  void moveTo(double value);  // sets and tells the listener when it changed
  double valueAt(int x) const;

  SliderRange range_;
  WidgetListener* listener_;
  double value_;
  bool dragging_ = false;
  double dragStartValue_ = 0;
};

// One of several labelled segments; the chosen one is filled with the accent.
class SegmentedControl : public Widget {
 public:
  SegmentedControl(std::vector<std::wstring> segments, WidgetListener* listener = nullptr);
  void paint(Painter& painter) override;
  void mouseDown(Point point, MouseButton button, bool doubleClick) override;
  void mouseMove(Point point) override;
  void mouseUp(Point point, MouseButton button) override;
  void mouseLeave() override;
  void cancelInteraction() override;
  bool keyDown(int virtualKey) override;
  bool canTakeFocus() const override { return true; }

  int selected() const { return selected_; }
  void setSelected(int index);
  int segmentAt(Point point) const;
  Rect segmentRect(int index) const;
  int count() const { return static_cast<int>(segments_.size()); }

 private:
  void choose(int index);
  std::vector<std::wstring> segments_;
  WidgetListener* listener_;
  int selected_ = 0;
  int hovered_ = -1;
  int pressed_ = -1;
};

}  // namespace zelto::ui

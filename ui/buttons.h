// Text and the clickable controls: Label, TextButton, ImageButton, CheckBox, ToggleSwitch.
#pragma once

#include <string>

#include "ui/press_tracker.h"
#include "ui/widget.h"
#include "ui/widget_listener.h"

namespace zelto::ui {

class Label : public Widget {
 public:
  explicit Label(std::wstring text = {}, TextStyle style = {FontId::Body, {}, TextAlign::Left, false});
  void paint(Painter& painter) override;
  const std::wstring& text() const { return text_; }
  void setText(std::wstring text);
  void setColor(Color color);

 private:
  std::wstring text_;
  TextStyle style_;
};

// A control that acts when pressed and released inside its bounds, or on Space or Return.
class Pressable : public Widget {
 public:
  explicit Pressable(WidgetListener* listener) : listener_(listener) {}
  void setListener(WidgetListener* listener) { listener_ = listener; }
  void mouseDown(Point point, MouseButton button, bool doubleClick) override;
  void mouseMove(Point point) override;
  void mouseUp(Point point, MouseButton button) override;
  void cancelInteraction() override;
  bool keyDown(int virtualKey) override;
  bool canTakeFocus() const override { return true; }
  PressState pressState() const { return tracker_.state(); }

 protected:
  // The click. Base: tells the listener.
  virtual void activate();
  WidgetListener* listener() const { return listener_; }

 private:
  WidgetListener* listener_;
  PressTracker tracker_;
};

class TextButton : public Pressable {
 public:
  TextButton(std::wstring text, WidgetListener* listener = nullptr, bool primary = false);
  void paint(Painter& painter) override;
  const std::wstring& text() const { return text_; }
  void setText(std::wstring text);

 private:
  std::wstring text_;
  bool primary_;
};

class ImageButton : public Pressable {
 public:
  ImageButton(ImageId image, WidgetListener* listener = nullptr);
  void paint(Painter& painter) override;

 private:
  ImageId image_;
};

class CheckBox : public Pressable {
 public:
  CheckBox(std::wstring text, WidgetListener* listener = nullptr);
  void paint(Painter& painter) override;
  bool checked() const { return checked_; }
  void setChecked(bool checked);

 protected:
  void activate() override;

 private:
  std::wstring text_;
  bool checked_ = false;
};

// An on/off switch with its label on the left and the pill at the right end; the knob slides.
class ToggleSwitch : public Pressable {
 public:
  explicit ToggleSwitch(std::wstring text = {}, WidgetListener* listener = nullptr);
  void paint(Painter& painter) override;
  bool animate(double seconds) override;
  bool on() const { return on_; }
  void setOn(bool on);
  double knobPosition() const { return knob_; }  // 0 off ... 1 on

 protected:
  void activate() override;

 private:
  Rect pill() const;
  std::wstring text_;
  bool on_ = false;
  double knob_ = 0;
};

}  // namespace zelto::ui

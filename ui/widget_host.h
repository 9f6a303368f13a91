// What widgets ask of the window that holds them.
#pragma once

#include <memory>
#include <string>

#include "ui/geometry.h"
#include "ui/scale.h"

namespace zelto::ui {

class Layer;
class Widget;

// The native single-line edit field behind a TextInput.
class TextField {
 public:
  virtual ~TextField() = default;
  virtual void setBounds(const Rect& bounds) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void setText(const std::wstring& text) = 0;
  virtual void takeFocus() = 0;
  // Gives the keyboard back to the window when the field has it.
  virtual void releaseFocus() = 0;
};

// Told by the native field when the user changed its text.
class TextFieldOwner {
 public:
  virtual void textEdited(const std::wstring& text) = 0;
  // The user put the keyboard into the field directly (by clicking it).
  virtual void fieldFocused() = 0;

 protected:
  ~TextFieldOwner() = default;
};

class WidgetHost {
 public:
  virtual ~WidgetHost() = default;

  // Marks the window for a repaint.
  virtual void invalidate() = 0;
  // Shows `layer` on top and returns when it ends, with its result.
  virtual int runModal(Layer& layer) = 0;
  virtual void setFocus(Widget* widget) = 0;
  virtual Widget* focus() const = 0;
  virtual Widget* hovered() const = 0;
  virtual Widget* captured() const = 0;
  virtual Layer* topLayer() const = 0;
  virtual const Scale& scale() const = 0;
  // Calls the widget's animate() on the toolkit's timer until it answers that it is done.
  virtual void startAnimation(Widget& widget) = 0;
  virtual std::unique_ptr<TextField> createTextField(TextFieldOwner& owner) = 0;
  // The widget is going away: the host drops every reference to it.
  virtual void forget(Widget& widget) = 0;
};

}  // namespace zelto::ui

// Interfaces through which controls report to their owner.
#pragma once

namespace zelto::ui {

class Widget;

class WidgetListener {
 public:
  // A button was clicked (released inside its bounds, or Space or Return while focused).
  virtual void clicked(Widget&) {}
  // A value, a selection or a text changed through the user.
  virtual void valueChanged(Widget&) {}
  // A row of a list or table was double-clicked or confirmed with Return.
  virtual void rowActivated(Widget&, int /*row*/) {}

 protected:
  ~WidgetListener() = default;
};

// The key bindings page's requests about the binding rows of its table.
class KeyBindingsOwner {
 public:
  virtual void addBinding(int row) = 0;
  virtual void removeBinding(int row) = 0;
  virtual void editAxisSettings(int row) = 0;
  virtual void resetBindingsToDefaults() = 0;

 protected:
  ~KeyBindingsOwner() = default;
};

}  // namespace zelto::ui

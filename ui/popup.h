// PopupMenu (a list of choices in a layer of its own, run modally) and Dropdown (a button that
// shows its choice and opens a PopupMenu under itself).
#pragma once

#include <string>
#include <vector>

#include "ui/buttons.h"
#include "ui/widget.h"

namespace zelto::ui {

// The menu's card: its items, the highlighted one, and what a click chose.
class MenuList : public Widget {
 public:
  explicit MenuList(std::vector<std::wstring> items, int highlighted = -1);
  void paint(Painter& painter) override;
  void mouseMove(Point point) override;
  void mouseUp(Point point, MouseButton button) override;
  void mouseLeave() override;

  int itemAt(Point point) const;
  int highlighted() const { return highlighted_; }
  void setHighlighted(int index);
  int count() const { return static_cast<int>(items_.size()); }
  // The index a click released on, or -1.
  int chosen() const { return chosen_; }
  // The card's height for the items.
  static int heightFor(const Scale& scale, int count);

 private:
  std::vector<std::wstring> items_;
  int highlighted_;
  int chosen_ = -1;
};

class PopupMenu : public Layer {
 public:
  // `anchor`: the rectangle the menu opens under (or above, when there is no room below).
  PopupMenu(std::vector<std::wstring> items, const Rect& anchor, int highlighted = -1);
  // Runs the menu; the chosen index, or -1 when dismissed.
  int run(WidgetHost& host);
  bool keyDown(int virtualKey) override;
  void clickedOutside(Point) override { end(-1); }
  MenuList& list() { return *list_; }

 protected:
  void boundsChanged() override;

 private:
  Rect anchor_;
  MenuList* list_;
};

class Dropdown : public Pressable {
 public:
  Dropdown(std::vector<std::wstring> items, WidgetListener* listener = nullptr);
  void paint(Painter& painter) override;
  bool keyDown(int virtualKey) override;
  int selected() const { return selected_; }
  void setSelected(int index);
  const std::vector<std::wstring>& items() const { return items_; }

 protected:
  void activate() override;

 private:
  void choose(int index);
  std::vector<std::wstring> items_;
  int selected_ = 0;
};

}  // namespace zelto::ui

// TextInput: a native single-line edit field inside the drawn interface, for typing. The widget
// draws the field's frame; the host's native field does the editing and reports each change.
#pragma once

#include <memory>
#include <string>

#include "ui/widget.h"
#include "ui/widget_listener.h"

namespace zelto::ui {

class TextInput : public Widget, private TextFieldOwner {
 public:
  explicit TextInput(WidgetListener* listener = nullptr);
  ~TextInput() override;
  void paint(Painter& painter) override;
  bool canTakeFocus() const override { return true; }
  void focusGained() override;
  void focusLost() override;
  void hostChanged() override;

  const std::wstring& text() const { return text_; }
  void setText(std::wstring text);

 protected:
  void boundsChanged() override;
  void visibilityChanged() override;

 private:
  void textEdited(const std::wstring& text) override;
  void fieldFocused() override;
  Rect fieldRect() const;
  bool onTopLayer() const;
  void syncField();

  WidgetListener* listener_;
  std::wstring text_;
  std::unique_ptr<TextField> field_;
};

}  // namespace zelto::ui

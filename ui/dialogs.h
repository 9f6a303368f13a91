// ModalDialog (a card with a title and a row of buttons over a dimmed window, run modally) and
// MessageDialog (a text with OK, or Yes and No, in four kinds).
#pragma once

#include <string>
#include <vector>

#include "ui/buttons.h"
#include "ui/widget.h"
#include "ui/widget_listener.h"

namespace zelto::ui {

// Results, numbered as the platform's dialog results.
enum class DialogResult { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct DialogButton {
  std::wstring text;
  DialogResult result;
};

class ModalDialog : public Layer, protected WidgetListener {
 public:
  // `escapeResult`: what Escape answers; the first button is the default one.
  ModalDialog(std::wstring title, std::vector<DialogButton> buttons, DialogResult escapeResult);
  DialogResult run(WidgetHost& host);
  bool keyDown(int virtualKey) override;
  void hostChanged() override;
  const Rect& card() const { return card_; }
  TextButton& button(int index) { return *buttons_[index]; }
  int buttonCount() const { return static_cast<int>(buttons_.size()); }

 protected:
  void paintSelf(Painter& painter) override;
  void boundsChanged() override;
  void clicked(Widget& widget) override;
  // The card's width in design units (within the window's margins). Base: the theme's.
  virtual int designWidth() const;
  // The card's height in design units for its width in design units. Base: the minimum.
  virtual int designHeight(int designWidth) const;
  // Lays out the content between the title and the buttons.
  virtual void layoutContent(const Rect&) {}
  virtual void paintContent(Painter&, const Rect&) {}
  Rect contentRect() const { return content_; }

 private:
  std::wstring title_;
  std::vector<DialogButton> choices_;
  std::vector<TextButton*> buttons_;
  DialogResult escapeResult_;
  Rect card_;
  Rect content_;
};

enum class MessageKind { Information, Warning, Question, Error };

class MessageDialog : public ModalDialog {
 public:
  // Question asks Yes or No (Escape and N answer No, Y answers Yes); the others show OK.
  MessageDialog(MessageKind kind, std::wstring text, std::wstring title);
  bool keyDown(int virtualKey) override;
  MessageKind kind() const { return kind_; }

 protected:
  int designHeight(int designWidth) const override;
  void paintContent(Painter& painter, const Rect& rect) override;

 private:
  MessageKind kind_;
  std::wstring text_;
};

// The stock button texts (OK, Cancel, Yes, No) from the string table.
std::wstring dialogButtonText(DialogResult result);

}  // namespace zelto::ui

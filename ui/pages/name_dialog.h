// The name dialog of the viewpoints: "Add viewpoint" or "Rename viewpoint", a "Name:" field, OK
// and Cancel. It refuses a name that is empty or only spaces, saying so, and stays open.
#pragma once

#include <optional>
#include <string>

#include "ui/dialogs.h"
#include "ui/text_input.h"

namespace zelto::ui {

class NameDialog : public ModalDialog {
 public:
  // `titleId`: the title's string (4004 or 4037); `current`: the name the field starts with.
  NameDialog(unsigned titleId, const std::wstring& current);
  // Runs the dialog: the name as viewpoints keep it, nothing when cancelled.
  std::optional<std::wstring> ask(WidgetHost& host);
  bool keyDown(int virtualKey) override;
  // The field takes the focus once it has its native edit field (children get the host last).
  void setHost(WidgetHost* host) override;
  TextInput& field() { return field_; }

 protected:
  void clicked(Widget& widget) override;
  void layoutContent(const Rect& rect) override;
  void paintContent(Painter& painter, const Rect& rect) override;

 private:
  // Ends the dialog with OK unless the name is empty, which is refused with a message.
  void accept();

  TextInput& field_;
};

}  // namespace zelto::ui

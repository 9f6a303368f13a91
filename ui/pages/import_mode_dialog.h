// The question before an import into an aircraft that has viewpoints already: add the file's
// viewpoints to them, or replace them (and the camera settings) with the file's. Escape cancels.
#pragma once

#include "ui/dialogs.h"
#include "viewpoints/viewpoint_ports.h"

namespace zelto::ui {

class ImportModeDialog : public ModalDialog {
 public:
  ImportModeDialog();
  ImportMode ask(WidgetHost& host);

 protected:
  int designHeight(int designWidth) const override;
  void paintContent(Painter& painter, const Rect& rect) override;
};

}  // namespace zelto::ui

// The key bindings page: a hint, the table of every command and axis with their keys, buttons,
// axes and what shares them, and the buttons Add..., Remove..., Axis settings... and Reset to
// defaults. Double-clicking a row (or Return on it) is Add. The page runs the toolkit's dialogs
// for its editor; every change the editor makes is saved by the model and shown at once.
#pragma once

#include "ui/buttons.h"
#include "ui/lists.h"
#include "ui/pages/capture_dialogs.h"
#include "ui/pages/keybinds_editor.h"
#include "ui/widget.h"

namespace zelto::ui {

class KeybindsPage : public Panel, private WidgetListener, private KeybindsDialogs {
 public:
  KeybindsPage(KeybindsModel& model, CaptureInput& input);

  // Reads the table again from the model (after every change, and while shown, so that
  // controllers coming and going rename their bindings).
  void refresh();

  KeybindsEditor& editor() { return editor_; }
  TableView& table() { return table_; }
  TextButton& addButton() { return add_; }
  TextButton& removeButton() { return remove_; }
  TextButton& axisSettingsButton() { return axisSettings_; }
  TextButton& resetButton() { return reset_; }

 protected:
  void boundsChanged() override;

 private:
  // WidgetListener
  void clicked(Widget& widget) override;
  void valueChanged(Widget& widget) override;
  void rowActivated(Widget& widget, int row) override;

  // KeybindsDialogs, on the toolkit.
  std::optional<ViewpointTrigger> askTrigger(const std::wstring& name) override;
  std::optional<input::AxisBinding> askAxis(unsigned axisId) override;
  std::optional<input::AxisBinding> askAxisSettings(unsigned axisId, const input::AxisBinding& binding,
                                                    const std::wstring& name) override;
  std::optional<std::size_t> chooseFromMenu(const std::vector<std::wstring>& items) override;
  void inform(const std::wstring& text) override;
  bool askYesNo(const std::wstring& question) override;

  // Runs an action of the editor on the selected row, then shows the table as it now is.
  void act(void (KeybindsEditor::*action)(int));
  // Which buttons apply to the selected row.
  void updateButtons();
  WidgetListener* listener() { return this; }

  CaptureInput& input_;
  KeybindsEditor editor_;
  Label& hint_;
  TableView& table_;
  TextButton& add_;
  TextButton& remove_;
  TextButton& axisSettings_;
  TextButton& reset_;
  std::vector<std::vector<std::wstring>> shownRows_;
  // The button whose menu is open, for the menu's place.
  TextButton* menuAnchor_ = nullptr;
};

}  // namespace zelto::ui

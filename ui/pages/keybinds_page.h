// The key bindings page: a hint, the table of every command and axis with their keys, buttons,
// axes and what shares them, and the buttons Add..., Remove..., Axis settings... and Reset to
// defaults. Double-clicking a row (or Return on it) is Add. The page reports each request to its
// owner (the main window, which has the editor carry it out) and offers the toolkit's dialogs
// for the editor to ask the user with; every change is saved by the model and shown at once.
#pragma once

#include "ui/buttons.h"
#include "ui/lists.h"
#include "ui/pages/capture_dialogs.h"
#include "ui/pages/keybinds_editor.h"
#include "ui/widget.h"

namespace zelto::ui {

class KeybindsPage : public Panel, private WidgetListener, private KeybindsDialogs {
 public:
  KeybindsPage(KeybindsModel& model, KeyBindingsOwner& owner, CaptureInput& input);

  // Reads the table again from the model (after every change, and while shown, so that
  // controllers coming and going rename their bindings).
  void refresh();

  // The dialogs in the window that shows the page, for the editor.
  KeybindsDialogs& dialogs() { return *this; }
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

  // Reports a request about the selected row, then shows the table as it now is.
  void act(void (KeyBindingsOwner::*request)(int));
  // Which buttons apply to the selected row.
  void updateButtons();
  WidgetListener* listener() { return this; }

  KeybindsModel& model_;
  KeyBindingsOwner& owner_;
  CaptureInput& input_;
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

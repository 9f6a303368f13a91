// The key bindings page's logic: the table's rows (one per command, then one per axis) with the
// display names of their bindings and what shares them, and the page's actions (add, remove,
// axis settings, reset to defaults) with their checks and questions. It edits the master
// binding table through `KeybindsModel` and asks the user through `KeybindsDialogs`, so it runs
// natively against fakes; the page puts the toolkit's dialogs behind it, the program the table,
// and the main window, which the page reports its requests to, hands them to the editor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/bindings.h"
#include "input/controller_device.h"
#include "ui/widget_listener.h"
#include "viewpoints/viewpoint_ports.h"
#include "viewpoints/viewpoint_store.h"

namespace zelto::ui {

// A viewpoint's own key or controller button: it may share a trigger with the commands.
struct ViewpointTriggerUse {
  std::wstring name;
  std::optional<input::KeyBinding> key;
  std::optional<input::ButtonBinding> button;
};

// The viewpoints of the store (the aircraft's and the static ones) that have a key or a button.
std::vector<ViewpointTriggerUse> viewpointTriggerUses(const ViewpointStore& store);

class KeybindsModel {
 public:
  // The master table's key, button and axis lists.
  virtual input::BindingLists bindings() const = 0;
  // Takes the changed lists: stores them, saves keys.bind and hands them to the input side.
  virtual void setBindings(const input::BindingLists& lists) = 0;
  virtual std::vector<ViewpointTriggerUse> viewpointTriggers() const = 0;
  // The connected controllers, for their names.
  virtual std::vector<input::ControllerDevice> controllers() const = 0;

 protected:
  ~KeybindsModel() = default;
};

class KeybindsDialogs {
 public:
  // Set a key for the command `name`. Nothing: cancelled.
  virtual std::optional<ViewpointTrigger> askTrigger(const std::wstring& name) = 0;
  // Add an axis for axis `axisId`. Nothing: cancelled.
  virtual std::optional<input::AxisBinding> askAxis(unsigned axisId) = 0;
  // The axis settings of `binding` (named `name`) on axis `axisId`. Nothing: cancelled.
  virtual std::optional<input::AxisBinding> askAxisSettings(unsigned axisId, const input::AxisBinding& binding,
                                                            const std::wstring& name) = 0;
  // A menu under the button that asked for it: the chosen item, or nothing when dismissed.
  virtual std::optional<std::size_t> chooseFromMenu(const std::vector<std::wstring>& items) = 0;
  virtual void inform(const std::wstring& text) = 0;
  virtual bool askYesNo(const std::wstring& question) = 0;

 protected:
  ~KeybindsDialogs() = default;
};

// The table's rows: the 23 commands, then the 7 axes.
inline constexpr int kKeybindRowCount = static_cast<int>(input::kCommandCount + input::kAxisCount);
inline constexpr bool isAxisRow(int row) { return row >= static_cast<int>(input::kCommandCount); }
inline constexpr unsigned axisOfRow(int row) { return static_cast<unsigned>(row) - input::kCommandCount; }

enum KeybindColumn { kCommandColumn, kKeysColumn, kButtonsColumn, kAxisColumn, kSharedColumn, kKeybindColumnCount };

// Every row's five cells, from the model as it is now.
std::vector<std::vector<std::wstring>> keybindRows(const KeybindsModel& model);
// How many bindings a row holds (none for a row that does not exist).
std::size_t keybindCount(const KeybindsModel& model, int row);

class KeybindsEditor final : public KeyBindingsOwner {
 public:
  KeybindsEditor(KeybindsModel& model, KeybindsDialogs& dialogs) : model_(model), dialogs_(dialogs) {}

  // KeyBindingsOwner: each runs its dialogs, then saves what changed.
  void addBinding(int row) override;
  void removeBinding(int row) override;
  void editAxisSettings(int row) override;
  void resetBindingsToDefaults() override;

 private:
  void addTrigger(unsigned command);
  void addAxis(unsigned axis);
  // The settings dialog for binding `index` of `axis`, stored when confirmed.
  void editAxis(unsigned axis, std::size_t index);
  // The names of a row's bindings, in the order of its lists (keys before buttons).
  std::vector<std::wstring> bindingNames(const input::BindingLists& lists, int row) const;

  KeybindsModel& model_;
  KeybindsDialogs& dialogs_;
};

}  // namespace zelto::ui

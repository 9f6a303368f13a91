/*
 * Produces the text rows of the keybinds table and performs its edits: adding, removing and tuning
 * the bindings of commands and axes, and resetting them all. Rows are numbered with commands first
 * and axes after them; isAxisRow and axisOfRow map a row to its axis. Every edit reads the
 * bindings from model_, asks through dialogs_, and hands a whole new BindingLists to
 * model_.setBindings. After a menu or settings dialog, the bindings are read again, and the edit
 * is dropped if the affected list no longer matches.
 */
#include "ui/pages/keybinds_editor.h"

#include <algorithm>

#include "input/binding_conflicts.h"
#include "input/binding_table.h"
#include "input/controller_capture.h"
#include "input/display_names.h"
#include "resources/strings.h"

namespace zelto::ui {
namespace {

constexpr unsigned kAlreadyBoundText = 964, kShareQuestionText = 965, kResetQuestionText = 966,
                   kRemoveAllText = 967, kViewpointUseText = 3068;

std::wstring commandName(unsigned command) { return std::wstring(stringText(input::kCommands[command].nameString)); }
std::wstring axisName(unsigned axis) { return std::wstring(stringText(input::axisNameString(axis))); }

// The controllers as the names need them; the names view the devices' texts.
struct Controllers {
  std::vector<input::ControllerDevice> devices;
  // Declared after devices, so it is built from the already filled vector. A Controllers made from
  // one vector gets its names from that vector.
  std::vector<input::ControllerName> names = input::controllerNamesOf(devices);
};

std::vector<std::wstring> commandNames(std::uint32_t mask) {
  std::vector<std::wstring> names;
  for (unsigned id = 0; id < input::kCommandCount; ++id)
    if (mask & input::commandBit(id)) names.push_back(commandName(id));
  return names;
}

bool usesKey(const ViewpointTriggerUse& use, const std::vector<input::KeyBinding>& keys) {
  return use.key && std::find(keys.begin(), keys.end(), *use.key) != keys.end();
}
bool usesButton(const ViewpointTriggerUse& use, const std::vector<input::ButtonBinding>& buttons) {
  return use.button && std::find(buttons.begin(), buttons.end(), *use.button) != buttons.end();
}

// The other commands and the viewpoints that share any of a command's keys and buttons.
std::vector<std::wstring> sharedWithCommand(const input::BindingLists& lists,
                                            const std::vector<ViewpointTriggerUse>& viewpoints, unsigned command) {
  std::uint32_t mask = 0;
  // Each key or button of the command adds every command that holds it, including the command
  // itself.
  for (const input::KeyBinding& key : lists.keys[command]) mask |= lists.commandsOfKey(key);
  for (const input::ButtonBinding& button : lists.buttons[command]) mask |= lists.commandsOfButton(button);
  // The command's own bit is cleared, so a command never lists itself. For example, a key bound to
  // commands 3 and 5 lists only command 5 in row 3.
  std::vector<std::wstring> names = commandNames(mask & ~input::commandBit(command));
  for (const ViewpointTriggerUse& use : viewpoints)
    if (usesKey(use, lists.keys[command]) || usesButton(use, lists.buttons[command]))
      names.push_back(formatString(kViewpointUseText, use.name.c_str()));
  return names;
}

std::vector<std::wstring> axisNames(std::uint32_t mask) {
  std::vector<std::wstring> names;
  for (unsigned axis = 0; axis < input::kAxisCount; ++axis)
    if (mask & (1u << axis)) names.push_back(axisName(axis));
  return names;
}

std::vector<std::wstring> sharedWithAxis(const input::BindingLists& lists, unsigned axis) {
  std::uint32_t mask = 0;
  // The same applies to axes: each device axis bound here adds every axis that holds it, and this
  // axis's own bit is cleared.
  for (const input::AxisBinding& binding : lists.axes[axis]) mask |= lists.axesOf(binding);
  return axisNames(mask & ~(1u << axis));
}

input::TriggerUses usesOf(const input::BindingLists& lists, const std::vector<ViewpointTriggerUse>& viewpoints,
                          const ViewpointTrigger& trigger) {
  input::TriggerUses uses;
  uses.commands = trigger.isButton ? lists.commandsOfButton(trigger.button) : lists.commandsOfKey(trigger.key);
  for (const ViewpointTriggerUse& use : viewpoints) {
    // A viewpoint without the kind of trigger being added never matches, because an empty optional
    // compares unequal to a value.
    const bool same = trigger.isButton ? use.button == trigger.button : use.key == trigger.key;
    if (same) uses.viewpointNames.push_back(use.name);
  }
  return uses;
}

std::vector<std::wstring> keyNames(const std::vector<input::KeyBinding>& keys) {
  std::vector<std::wstring> names;
  for (const input::KeyBinding& key : keys) names.push_back(input::keyBindingName(key));
  return names;
}

std::vector<std::wstring> buttonNames(const std::vector<input::ButtonBinding>& buttons, const Controllers& controllers) {
  std::vector<std::wstring> names;
  for (const input::ButtonBinding& button : buttons) names.push_back(input::buttonBindingName(button, controllers.names));
  return names;
}

std::vector<std::wstring> axisBindingNames(const std::vector<input::AxisBinding>& axes, const Controllers& controllers) {
  std::vector<std::wstring> names;
  for (const input::AxisBinding& binding : axes) names.push_back(input::axisBindingName(binding, controllers.names, true));
  return names;
}

input::BindingTable tableOf(const input::BindingLists& lists) {
  input::BindingTable table;
  table.setLists(lists);
  return table;
}

}  // namespace

std::vector<ViewpointTriggerUse> viewpointTriggerUses(const ViewpointStore& store) {
  std::vector<ViewpointTriggerUse> uses;
  // Collects the viewpoints of these three kinds that carry a key, a button or both. Each optional
  // is filled only for what the viewpoint has.
  for (ViewKind kind : {ViewKind::Interior, ViewKind::Exterior, ViewKind::Static}) {
    for (const Viewpoint& v : store.viewpoints(kind)) {
      if (!v.hasKey && !v.hasButton) continue;
      ViewpointTriggerUse use{v.name, std::nullopt, std::nullopt};
      if (v.hasKey) use.key = v.key;
      if (v.hasButton) use.button = v.button;
      uses.push_back(std::move(use));
    }
  }
  return uses;
}

std::vector<std::wstring> KeybindsEditor::bindingNames(const input::BindingLists& lists, int row) const {
  const Controllers controllers{model_.controllers()};
  if (isAxisRow(row)) return axisBindingNames(lists.axes[axisOfRow(row)], controllers);
  // Keys come first, then buttons; removeBinding relies on this order to turn a menu index into a
  // key or button index.
  std::vector<std::wstring> names = keyNames(lists.keys[row]);
  for (std::wstring& name : buttonNames(lists.buttons[row], controllers)) names.push_back(std::move(name));
  return names;
}

std::vector<std::vector<std::wstring>> keybindRows(const KeybindsModel& model) {
  const input::BindingLists lists = model.bindings();
  const Controllers controllers{model.controllers()};
  const std::vector<ViewpointTriggerUse> viewpoints = model.viewpointTriggers();
  std::vector<std::vector<std::wstring>> rows;
  for (unsigned command = 0; command < input::kCommandCount; ++command) {
    // Each row has five columns: name, keys, buttons, axis bindings, and what shares them. Command
    // rows leave the axis column empty, and axis rows leave the key and button columns empty.
    rows.push_back({commandName(command), input::joinNames(keyNames(lists.keys[command])),
                    input::joinNames(buttonNames(lists.buttons[command], controllers)), {},
                    input::joinNames(sharedWithCommand(lists, viewpoints, command))});
  }
  for (unsigned axis = 0; axis < input::kAxisCount; ++axis) {
    rows.push_back({axisName(axis), {}, {}, input::joinNames(axisBindingNames(lists.axes[axis], controllers)),
                    input::joinNames(sharedWithAxis(lists, axis))});
  }
  return rows;
}

std::size_t keybindCount(const KeybindsModel& model, int row) {
  // A row outside the table counts as having no bindings.
  if (row < 0 || row >= kKeybindRowCount) return 0;
  const input::BindingLists lists = model.bindings();
  if (isAxisRow(row)) return lists.axes[axisOfRow(row)].size();
  return lists.keys[row].size() + lists.buttons[row].size();
}

void KeybindsEditor::addBinding(int row) {
  if (row < 0 || row >= kKeybindRowCount) return;
  if (isAxisRow(row)) {
    addAxis(axisOfRow(row));
  } else {
    addTrigger(static_cast<unsigned>(row));
  }
}

void KeybindsEditor::addTrigger(unsigned command) {
  const std::optional<ViewpointTrigger> trigger = dialogs_.askTrigger(commandName(command));
  if (!trigger) return;
  input::BindingLists lists = model_.bindings();
  // Only a key, not a button, can be a wheel key. The check gets this flag together with the
  // trigger's name and its current uses.
  const bool wheel = !trigger->isButton && input::isWheelKey(trigger->key.key);
  const input::AddCheck check = input::checkAddToCommand(
      command, trigger->displayName, wheel, usesOf(lists, model_.viewpointTriggers(), *trigger));
  // The wheel and already-bound verdicts only inform the user; a trigger that others share needs a
  // Yes before it is added.
  switch (check.verdict) {
    case input::AddVerdict::WheelCannotHold:
    case input::AddVerdict::AlreadyBound:
      dialogs_.inform(check.message);
      return;
    case input::AddVerdict::AskToShare:
      if (!dialogs_.askYesNo(check.message)) return;
      break;
    case input::AddVerdict::Add:
      break;
  }
  const bool added = trigger->isButton ? lists.addButton(command, trigger->button) : lists.addKey(command, trigger->key);
  // When addKey or addButton refuse the binding, the model is left unchanged.
  if (added) model_.setBindings(lists);
}

// A device axis already on this axis is not added twice; one on other axes is shared only when
// the user agrees. A new binding goes straight on to its settings.
void KeybindsEditor::addAxis(unsigned axis) {
  const std::optional<input::AxisBinding> binding = dialogs_.askAxis(axis);
  if (!binding) return;
  input::BindingLists lists = model_.bindings();
  const Controllers controllers{model_.controllers()};
  const std::wstring name = input::axisBindingName(*binding, controllers.names, false);
  const std::uint32_t holders = lists.axesOf(*binding);
  // holders has one bit for each axis that already carries this device axis.
  if (holders & (1u << axis)) {
    dialogs_.inform(formatString(kAlreadyBoundText, name.c_str(), axisName(axis).c_str()));
    return;
  }
  if (holders != 0) {
    const std::wstring others = input::joinNames(axisNames(holders));
    if (!dialogs_.askYesNo(formatString(kShareQuestionText, name.c_str(), others.c_str(), axisName(axis).c_str())))
      return;
  }
  if (!lists.addAxis(axis, *binding)) return;
  model_.setBindings(lists);
  // The new binding was appended, so it is the last entry in the axis's list.
  editAxis(axis, lists.axes[axis].size() - 1);
}

void KeybindsEditor::removeBinding(int row) {
  if (row < 0 || row >= kKeybindRowCount) return;
  const std::vector<std::wstring> names = bindingNames(model_.bindings(), row);
  // A row with no bindings opens no menu.
  if (names.empty()) return;
  std::vector<std::wstring> items = names;
  // The last menu item removes all, so its index equals names.size().
  items.emplace_back(stringText(kRemoveAllText));
  const std::optional<std::size_t> choice = dialogs_.chooseFromMenu(items);
  // Dismissing the menu, or an index past the end, leaves the bindings alone.
  if (!choice || *choice >= items.size()) return;
  input::BindingTable table = tableOf(model_.bindings());
  if (bindingNames(table.lists(), row) != names) return;  // changed while the menu was open
  const bool all = *choice == names.size();
  if (isAxisRow(row)) {
    if (all) table.clearAxis(axisOfRow(row));
    else table.removeAxis(axisOfRow(row), *choice);
  } else {
    const unsigned command = static_cast<unsigned>(row);
    // With two keys and one button, the menu reads k0, k1, b0, remove all. Choice 2 removes button
    // 0, and choice 3 clears the command.
    const std::size_t keyCount = table.lists().keys[command].size();
    if (all) table.clearCommand(command);
    else if (*choice < keyCount) table.removeKey(command, *choice);
    else table.removeButton(command, *choice - keyCount);
  }
  model_.setBindings(table.lists());
}

// With several bindings on the axis, a menu asks which one.
void KeybindsEditor::editAxisSettings(int row) {
  if (row < 0 || row >= kKeybindRowCount || !isAxisRow(row)) return;
  const unsigned axis = axisOfRow(row);
  const std::vector<std::wstring> names = bindingNames(model_.bindings(), row);
  if (names.empty()) return;
  std::size_t index = 0;
  // A single binding is edited without a menu, at index 0.
  if (names.size() > 1) {
    const std::optional<std::size_t> choice = dialogs_.chooseFromMenu(names);
    if (!choice || *choice >= names.size()) return;
    index = *choice;
  }
  editAxis(axis, index);
}

void KeybindsEditor::editAxis(unsigned axis, std::size_t index) {
  // The binding is copied before the settings dialog opens, and the dialog works on that copy.
  const input::BindingLists before = model_.bindings();
  if (index >= before.axes[axis].size()) return;
  const input::AxisBinding binding = before.axes[axis][index];
  const Controllers controllers{model_.controllers()};
  const std::optional<input::AxisBinding> edited =
      dialogs_.askAxisSettings(axis, binding, input::axisBindingName(binding, controllers.names, false));
  if (!edited) return;
  // The bindings are read afresh, because they may have changed while the settings dialog was
  // open.
  input::BindingTable table = tableOf(model_.bindings());
  const auto& list = table.lists().axes[axis];
  if (index >= list.size() || !input::sameAxisSource(list[index], binding)) return;  // changed meanwhile
  // The model is written only when changeAxisSettings returns true.
  if (table.changeAxisSettings(axis, index, edited->deadzone, edited->highZone, edited->flags))
    model_.setBindings(table.lists());
}

void KeybindsEditor::resetBindingsToDefaults() {
  // Replaces every binding with the defaults, but only after the user answers Yes.
  if (dialogs_.askYesNo(std::wstring(stringText(kResetQuestionText))))
    model_.setBindings(input::BindingLists::defaults());
}

}  // namespace zelto::ui

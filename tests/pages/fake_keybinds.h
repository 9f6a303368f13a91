// The master binding table and the user as the key bindings editor sees them: every save
// recorded, every dialog answered from a script.
#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "input/display_names.h"
#include "ui/pages/keybinds_editor.h"
#include "ui/pages/keybinds_page.h"

namespace zelto::ui::testing {

struct FakeKeybindsModel : KeybindsModel {
  input::BindingLists lists = input::BindingLists::defaults();
  std::vector<ViewpointTriggerUse> viewpoints;
  std::vector<input::ControllerDevice> devices;
  int saves = 0;

  input::BindingLists bindings() const override { return lists; }
  void setBindings(const input::BindingLists& next) override {
    lists = next;
    ++saves;
  }
  std::vector<ViewpointTriggerUse> viewpointTriggers() const override { return viewpoints; }
  std::vector<input::ControllerDevice> controllers() const override { return devices; }
};

// Each dialog takes the next answer of its kind; what the editor said and asked is recorded.
struct ScriptedKeybindsDialogs : KeybindsDialogs {
  std::deque<std::optional<ViewpointTrigger>> triggers;
  std::deque<std::optional<input::AxisBinding>> axes;
  std::deque<std::optional<input::AxisBinding>> settings;
  std::deque<std::optional<std::size_t>> menuChoices;
  std::deque<bool> answers;

  std::vector<std::wstring> shown;      // informations and questions, in order
  std::vector<std::vector<std::wstring>> menus;
  std::vector<input::AxisBinding> settingsAsked;
  std::vector<std::wstring> settingsNames;

  template <class T>
  static T next(std::deque<T>& queue, const char* what) {
    if (queue.empty()) throw std::runtime_error(std::string("unexpected dialog: ") + what);
    T value = queue.front();
    queue.pop_front();
    return value;
  }
  std::optional<ViewpointTrigger> askTrigger(const std::wstring&) override { return next(triggers, "set a key"); }
  std::optional<input::AxisBinding> askAxis(unsigned) override { return next(axes, "add an axis"); }
  std::optional<input::AxisBinding> askAxisSettings(unsigned, const input::AxisBinding& binding,
                                                    const std::wstring& name) override {
    settingsAsked.push_back(binding);
    settingsNames.push_back(name);
    return next(settings, "axis settings");
  }
  std::optional<std::size_t> chooseFromMenu(const std::vector<std::wstring>& items) override {
    menus.push_back(items);
    return next(menuChoices, "menu");
  }
  void inform(const std::wstring& text) override { shown.push_back(text); }
  bool askYesNo(const std::wstring& question) override {
    shown.push_back(question);
    return next(answers, "question");
  }
};

// The main window's part for a page shown without it: the page's requests carried out by the
// editor, which asks with the page's dialogs.
struct EditingOwner final : KeyBindingsOwner {
  std::optional<KeybindsEditor> editor;
  KeybindsPage& attach(KeybindsModel& model, KeybindsPage& page) {
    editor.emplace(model, page.dialogs());
    return page;
  }
  void addBinding(int row) override { editor->addBinding(row); }
  void removeBinding(int row) override { editor->removeBinding(row); }
  void editAxisSettings(int row) override { editor->editAxisSettings(row); }
  void resetBindingsToDefaults() override { editor->resetBindingsToDefaults(); }
};

// A key's name as this platform's keyboard layout gives it (none natively: "Key 0x26").
inline std::wstring keyText(std::uint16_t key, std::uint16_t modifiers = 0) {
  return input::keyBindingName({key, modifiers});
}

inline ViewpointTrigger keyTrigger(std::uint16_t key, std::uint16_t modifiers, std::wstring name) {
  return {false, {key, modifiers}, {}, std::move(name)};
}
inline ViewpointTrigger buttonTrigger(const input::ButtonBinding& button, std::wstring name) {
  return {true, {}, button, std::move(name)};
}

}  // namespace zelto::ui::testing

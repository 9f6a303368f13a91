// The checks before a trigger the user picked on the key bindings page is added to a command:
// the wheel cannot be held, a trigger already on the command is not added twice, and a trigger
// with other uses is shared only when the user agrees.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelto::input {

// What a trigger already does.
struct TriggerUses {
  std::uint32_t commands = 0;                // command mask
  std::vector<std::wstring> viewpointNames;  // viewpoints bound to it, in their list's order
};

class BindingTable;
struct KeyBinding;

// The uses of a key trigger in the table; `viewpointName` names a viewpoint by its id.
TriggerUses usesOfKey(const BindingTable& table, const KeyBinding& trigger,
                      const std::function<std::wstring(std::uint32_t)>& viewpointName);

enum class AddVerdict {
  WheelCannotHold,  // information message: stop
  AlreadyBound,     // information message: stop
  AskToShare,       // question: add only on Yes
  Add,
};

struct AddCheck {
  AddVerdict verdict = AddVerdict::Add;
  std::wstring message;  // the text to show, empty for Add
};

// The check for adding `trigger` (named `triggerName`) to `command`; `wheelTrigger` when it is
// the mouse wheel.
AddCheck checkAddToCommand(unsigned command, const std::wstring& triggerName, bool wheelTrigger,
                           const TriggerUses& uses);

// The question whether a trigger with other uses should also do `newUseName`; empty when the
// trigger has no other use.
std::wstring shareQuestion(const std::wstring& triggerName, const TriggerUses& uses,
                           const std::wstring& newUseName);

}  // namespace zelto::input

/*
 * Builds the messages shown before a trigger is added to a command. usesOfKey gathers what a key
 * already does, and checkAddToCommand decides in a fixed order whether to refuse, ask or add.
 * shareQuestion lists the trigger's other uses by name.
 */
#include "input/binding_conflicts.h"

#include "input/binding_table.h"
#include "input/display_names.h"
#include "resources/strings.h"

namespace zelto::input {

namespace {

// Resource ids of the message texts formatted below.
enum : unsigned {
  kAlreadyBoundText = 964,
  kShareQuestionText = 965,
  kWheelCannotHoldText = 3067,
  kViewpointUseText = 3068,
};

std::wstring commandName(unsigned command) {
  return std::wstring(stringText(kCommands[command].nameString));
}

}  // namespace

TriggerUses usesOfKey(const BindingTable& table, const KeyBinding& trigger,
                      const std::function<std::wstring(std::uint32_t)>& viewpointName) {
  TriggerUses uses;
  uses.commands = table.lists().commandsOfKey(trigger);
  // A viewpoint counts only when both key and modifiers match, so a modified key and the bare key
  // are different triggers.
  for (const ViewpointKeyBinding& binding : table.viewpointBindings())
    if (binding.key == trigger.key && binding.modifiers == trigger.modifiers)
      uses.viewpointNames.push_back(viewpointName(binding.viewpointId));
  return uses;
}

std::wstring shareQuestion(const std::wstring& triggerName, const TriggerUses& uses,
                           const std::wstring& newUseName) {
  std::vector<std::wstring> names;
  for (unsigned id = 0; id < kCommandCount; ++id)
    if (uses.commands & commandBit(id)) names.push_back(commandName(id));
  // Commands come first, in id order, then viewpoints in their list's order.
  for (const std::wstring& viewpoint : uses.viewpointNames)
    names.push_back(formatString(kViewpointUseText, viewpoint.c_str()));
  // No other use means no question, and checkAddToCommand then adds without asking.
  if (names.empty()) return {};
  return formatString(kShareQuestionText, triggerName.c_str(), joinNames(names).c_str(),
                      newUseName.c_str());
}

AddCheck checkAddToCommand(unsigned command, const std::wstring& triggerName, bool wheelTrigger,
                           const TriggerUses& uses) {
  // An id past the command table is refused before commandName indexes kCommands with it.
  if (command >= kCommandCount) return {AddVerdict::AlreadyBound, {}};
  const std::wstring name = commandName(command);
  // The wheel check comes first: a wheel trigger on such a command is refused even when it is
  // already bound to it.
  if (wheelTrigger && !wheelMayDo(command))
    return {AddVerdict::WheelCannotHold, formatString(kWheelCannotHoldText, name.c_str())};
  if (uses.commands & commandBit(command))
    return {AddVerdict::AlreadyBound,
            formatString(kAlreadyBoundText, triggerName.c_str(), name.c_str())};
  std::wstring question = shareQuestion(triggerName, uses, name);
  if (question.empty()) return {AddVerdict::Add, {}};
  return {AddVerdict::AskToShare, std::move(question)};
}

}  // namespace zelto::input

#include "testbed/core/options.h"

#include <cwctype>

namespace zelto::testbed {
namespace {

bool startsWithSwitch(const std::wstring& argument, const std::wstring& name) {
  // "<=" refuses a bare switch such as "/scenario:" that has no value.
  if (argument.size() <= name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Only the argument is lowercased, so the switch names must be written in lowercase.
    if (static_cast<wchar_t>(std::towlower(argument[i])) != name[i]) return false;
  }
  return true;
}

}  // namespace

StandInOptions parseStandInOptions(const std::vector<std::wstring>& arguments) {
  StandInOptions o;
  struct Switch {
    const wchar_t* name;
    std::wstring* value;
  };
  const Switch switches[] = {
      {L"/scenario:", &o.scenarioPath}, {L"/trace:", &o.tracePath}, {L"/log:", &o.logPath}};
  for (const std::wstring& argument : arguments) {
    const Switch* match = nullptr;
    for (const Switch& s : switches) {
      if (startsWithSwitch(argument, s.name)) match = &s;
    }
    const std::size_t nameLength = match != nullptr ? std::wstring(match->name).size() : 0;
    // A value already set means the switch appears a second time.
    if (match == nullptr || !match->value->empty()) {
      o.error = argument;
      return o;
    }
    *match->value = argument.substr(nameLength);
  }
  o.ok = true;
  return o;
}

}  // namespace zelto::testbed

// The names the user reads for keys, buttons, hats, axes, controllers and axis directions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/bindings.h"

namespace zelto::input {

// A connected controller as the names need it (the controller thread publishes the full list).
struct ControllerName {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint16_t instance = 0;
  std::wstring_view productName;  // empty for XInput pads
};

// "Ctrl+", "Shift+", "Alt+" in this order, as the modifier set holds them.
std::wstring modifierPrefix(std::uint16_t modifiers);

// The system's name of a key (its keyboard layout's), or empty when it has none. Natively there
// is no keyboard layout and every key is nameless.
std::wstring systemKeyName(std::uint16_t key);

std::wstring keyName(std::uint16_t key);
std::wstring keyBindingName(const KeyBinding& binding);

std::wstring controllerName(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t instance,
                            std::span<const ControllerName> connected);
std::wstring buttonBindingName(const ButtonBinding& binding,
                               std::span<const ControllerName> connected);
std::wstring axisBindingName(const AxisBinding& binding, std::span<const ControllerName> connected,
                             bool withDetails);

// The direction word of an axis value: the second of the pair when the value is positive.
std::wstring axisDirectionName(unsigned axis, double value);

// Names joined with ", "; "(none)" for an empty list.
std::wstring joinNames(const std::vector<std::wstring>& names);

}  // namespace zelto::input

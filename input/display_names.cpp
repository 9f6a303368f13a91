/*
 * Builds display names from string resources through text and formatString. It produces modifier
 * prefixes, key names with special cases for the mouse buttons and the wheel, and controller
 * names. A controller name falls back to a generic pad or a vendor/product form and is numbered
 * when it could be ambiguous. Button, hat and axis names are built on that controller name. A
 * vendor id and product id of 0 and 0 mark an XInput pad, which gets named buttons, a named first
 * hat and named axes.
 */
#include "input/display_names.h"

#include "input/commands.h"
#include "resources/strings.h"

namespace zelto::input {

namespace {

// These are resource ids for stringText. The runs at kHatDirectionWords, kPadButtonNames,
// kPadAxisNames and kDeviceAxisNames are indexed by adding a direction, button or axis number.
enum : unsigned {
  kMiddleButtonText = 950,
  kSideButton1Text = 951,
  kSideButton2Text = 952,
  kCtrlPrefix = 953,
  kShiftPrefix = 954,
  kAltPrefix = 955,
  kUnnamedKey = 956,
  kEmptyList = 957,
  kListSeparator = 958,
  kDeviceAxisNames = 3030,
  kHatDirectionWords = 3040,
  kWheelUpText = 3050,
  kWheelDownText = 3051,
  kNumberedButton = 3052,
  kNumberedHat = 3053,
  kUnknownController = 3054,
  kNumberedController = 3055,
  kControllerAndAxis = 3056,
  kSliderDetail = 3057,
  kReversedDetail = 3058,
  kNameWithDetails = 3059,
  kXboxController = 3074,
  kControllerAndPadButton = 3075,
  kPadHat = 3076,
  kPadButtonNames = 3080,
  kPadAxisNames = 3090,
};

constexpr unsigned kPadNamedButtons = 10;

std::wstring text(unsigned id) { return std::wstring(stringText(id)); }

bool isPad(std::uint16_t vendorId, std::uint16_t productId) {
  return vendorId == 0 && productId == 0;
}

}  // namespace

std::wstring modifierPrefix(std::uint16_t modifiers) {
  std::wstring prefix;
  if (modifiers & kModCtrl) prefix += text(kCtrlPrefix);
  if (modifiers & kModShift) prefix += text(kShiftPrefix);
  if (modifiers & kModAlt) prefix += text(kAltPrefix);
  return prefix;
}

std::wstring keyName(std::uint16_t key) {
  switch (key) {
    case kKeyMiddleButton: return text(kMiddleButtonText);
    case kKeySideButton1: return text(kSideButton1Text);
    case kKeySideButton2: return text(kSideButton2Text);
    case kKeyWheelUp: return text(kWheelUpText);
    case kKeyWheelDown: return text(kWheelDownText);
    default: break;
  }
  std::wstring name = systemKeyName(key);
  // A key with no system name is shown by its low byte only, so two codes that differ only above
  // bit 7 show the same number.
  if (name.empty()) name = formatString(kUnnamedKey, static_cast<unsigned>(key & 0xFF));
  return name;
}

std::wstring keyBindingName(const KeyBinding& binding) {
  return modifierPrefix(binding.modifiers) + keyName(binding.key);
}

std::wstring controllerName(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t instance,
                            std::span<const ControllerName> connected) {
  std::wstring name;
  bool sameModelElsewhere = false;
  // Only entries of the same model count. The entry with the same instance supplies the product
  // name, and any other instance marks the model as connected more than once.
  for (const ControllerName& c : connected) {
    if (c.vendorId != vendorId || c.productId != productId) continue;
    if (c.instance == instance)
      name = c.productName;
    else
      sameModelElsewhere = true;
  }
  if (name.empty())
    name = isPad(vendorId, productId)
               ? text(kXboxController)
               : formatString(kUnknownController, unsigned{vendorId}, unsigned{productId});
  // A name gets a number only when it could be ambiguous. Instance 0 alone stays unnumbered.
  // Instance 0 with a second pad of that model connected becomes number 1, and instance 1 becomes
  // number 2.
  if (instance != 0 || sameModelElsewhere)
    name = formatString(kNumberedController, name.c_str(), instance + 1u);
  return name;
}

std::wstring buttonBindingName(const ButtonBinding& binding,
                               std::span<const ControllerName> connected) {
  const std::wstring controller =
      controllerName(binding.vendorId, binding.productId, binding.instance, connected);
  const bool pad = isPad(binding.vendorId, binding.productId);
  std::wstring name;
  if (!isHatButton(binding.button)) {
    // Pad buttons below kPadNamedButtons get their resource name. Higher indices, and buttons on
    // other devices, are numbered from 1, so button 0 reads as button 1.
    name = pad && binding.button < kPadNamedButtons
               ? formatString(kControllerAndPadButton, controller.c_str(),
                              text(kPadButtonNames + binding.button).c_str())
               : formatString(kNumberedButton, controller.c_str(), binding.button + 1u);
  } else {
    const std::wstring direction = text(kHatDirectionWords + hatDirectionOf(binding.button));
    const unsigned hat = hatOf(binding.button);
    // Only a pad's first hat gets the pad wording; every other hat is numbered from 1 and followed
    // by its direction word.
    name = pad && hat == 0
               ? formatString(kPadHat, controller.c_str(), direction.c_str())
               : formatString(kNumberedHat, controller.c_str(), hat + 1u, direction.c_str());
  }
  return modifierPrefix(binding.modifiers) + name;
}

std::wstring axisBindingName(const AxisBinding& binding, std::span<const ControllerName> connected,
                             bool withDetails) {
  const std::wstring controller =
      controllerName(binding.vendorId, binding.productId, binding.instance, connected);
  const unsigned axisNames = isPad(binding.vendorId, binding.productId) ? kPadAxisNames
                                                                        : kDeviceAxisNames;
  std::wstring name = modifierPrefix(binding.modifiers) +
                      formatString(kControllerAndAxis, controller.c_str(),
                                   text(axisNames + binding.axis).c_str());
  if (!withDetails) return name;
  std::vector<std::wstring> details;
  if (binding.flags & kAxisSlider) details.push_back(text(kSliderDetail));
  if (binding.flags & kAxisReverse) details.push_back(text(kReversedDetail));
  // With neither the slider flag nor the reverse flag set, the bare name is returned without a
  // details suffix.
  if (details.empty()) return name;
  return formatString(kNameWithDetails, name.c_str(), joinNames(details).c_str());
}

std::wstring axisDirectionName(unsigned axis, double value) {
  return text(axisDirectionString(axis, value > 0));
}

std::wstring joinNames(const std::vector<std::wstring>& names) {
  // An empty list shows the kEmptyList text rather than an empty string.
  if (names.empty()) return text(kEmptyList);
  std::wstring joined = names.front();
  for (std::size_t i = 1; i < names.size(); ++i) joined += text(kListSeparator) + names[i];
  return joined;
}

}  // namespace zelto::input

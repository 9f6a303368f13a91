// DirectInput identity rules that need no device: vendor and product from the product GUID,
// instance numbers within one enumeration, and telling an Xbox pad (already seen through
// XInput) apart from other game controllers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zelto::input {

// A GUID's 16 bytes, compared as a whole.
using GuidBytes = std::array<std::uint8_t, 16>;

struct VendorProduct {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
};

// The product GUID's first 32-bit word carries the vendor (low 16 bits) and product (high).
constexpr VendorProduct vendorProductOf(std::uint32_t productGuidFirstWord) {
  return {static_cast<std::uint16_t>(productGuidFirstWord & 0xFFFF),
          static_cast<std::uint16_t>(productGuidFirstWord >> 16)};
}

// For each enumerated device, the number of devices before it with the same product GUID.
std::vector<std::uint16_t> instanceNumbers(std::span<const GuidBytes> productGuids);

// An XInput device shows "IG_" in its interface path or "XINPUT" in its product name
// (either without regard to case).
bool looksLikeXInputDevice(std::wstring_view interfacePath, std::wstring_view productName);

}  // namespace zelto::input

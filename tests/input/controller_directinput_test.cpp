/*
 * Tests the helpers used while enumerating DirectInput devices: numbering identical devices,
 * splitting a product identifier into vendor and product, and telling XInput pads apart by device
 * path or name.
 */
#include <gtest/gtest.h>

#include "input/controller_directinput.h"

namespace zelto::input {
namespace {

GuidBytes guid(std::uint8_t tag) {
  // The tag in the first byte makes GUIDs with different tags differ.
  GuidBytes bytes{};
  bytes[0] = tag;
  bytes[15] = 0x5A;
  return bytes;
}

TEST(ControllerDirectInput, IdenticalDevicesAreNumberedInEnumerationOrder) {
  const GuidBytes stick = guid(1), wheel = guid(2);
  const std::vector<GuidBytes> enumerated = {stick, wheel, stick, stick, wheel};
  // Each device's instance is the count of earlier entries with the same GUID, so the numbers
  // depend on the enumeration order.
  EXPECT_EQ((std::vector<std::uint16_t>{0, 0, 1, 2, 1}), instanceNumbers(enumerated));

  // The first stick unplugged: the others move down at the next enumeration.
  const std::vector<GuidBytes> later = {wheel, stick, stick, wheel};
  EXPECT_EQ((std::vector<std::uint16_t>{0, 0, 1, 1}), instanceNumbers(later));
}

TEST(ControllerDirectInput, VendorIsTheLowWordOfTheProductGuid) {
  // The low 16 bits are the vendor and the high 16 bits the product.
  const VendorProduct identity = vendorProductOf(0xC215046D);
  EXPECT_EQ(0x046D, identity.vendorId);
  EXPECT_EQ(0xC215, identity.productId);
}

TEST(ControllerDirectInput, XInputPadsAreKnownByPathOrName) {
  struct Case {
    const wchar_t* path;
    const wchar_t* name;
    bool xinput;
  } cases[] = {
      {L"\\\\?\\hid#vid_045e&pid_028e&ig_00#7&1a", L"Controller (Xbox 360)", true},
      {L"\\\\?\\HID#VID_045E&PID_02FF&IG_00#8", L"", true},
      {L"", L"XINPUT compatible HID device", true},
      {L"", L"Xinput Gamepad", true},
      {L"\\\\?\\hid#vid_044f&pid_b10a#6&2b", L"T.16000M", false},
      {L"\\\\?\\hid#vid_1234&pid_5678#sig7", L"Stick", false},  // "IG" without "_"
      {L"", L"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.xinput, looksLikeXInputDevice(c.path, c.name)) << c.name;
}

}  // namespace
}  // namespace zelto::input

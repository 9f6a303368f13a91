// Every other game controller through DirectInput 8. Devices are found by the enumeration
// (every 2 s) and dropped as soon as a read fails; Xbox pads, which XInput already reports,
// are recognised once and skipped.
#pragma once

#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>
#include <dinput.h>

#include <vector>

#include "input/controller_directinput.h"
#include "input/controller_loop.h"

namespace zelto::input {

class DirectInputSource final : public ControllerSource {
 public:
  // `window` is the main window, for the cooperative level. `skipXInputPads` when XInput
  // reports those pads itself.
  DirectInputSource(HINSTANCE instance, HWND window, bool skipXInputPads);
  ~DirectInputSource() override;
  DirectInputSource(const DirectInputSource&) = delete;
  DirectInputSource& operator=(const DirectInputSource&) = delete;

  bool available() const { return directInput_ != nullptr; }

  void enumerate() override;
  void poll(std::vector<ControllerDevice>& devices) override;

 private:
  struct OpenDevice {
    GUID instanceGuid;
    IDirectInputDevice8W* device;
    ControllerDevice record;  // identity, counts and present axes; readings filled by poll
  };

  bool isKnownXInputPad(const GUID& instanceGuid) const;
  // Opens and configures the device; false when it is left out (or found to be an XInput pad).
  bool open(const DIDEVICEINSTANCEW& found, OpenDevice& out);
  bool isXInputPad(IDirectInputDevice8W* device, const DIDEVICEINSTANCEW& found) const;
  static bool configure(IDirectInputDevice8W* device, HWND window, ControllerDevice& record);
  static bool readState(IDirectInputDevice8W* device, DIJOYSTATE2& state);
  static void release(IDirectInputDevice8W* device);

  HWND window_;
  bool skipXInputPads_;
  IDirectInput8W* directInput_ = nullptr;
  std::vector<OpenDevice> open_;
  std::vector<GUID> xinputPads_;
};

}  // namespace zelto::input

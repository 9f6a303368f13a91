/*
 * Implements the DirectInput source. enumerate lists attached game controllers, keeps devices that
 * are already open by instance GUID, opens and configures new ones, and releases those no longer
 * listed. poll reads every open device and appends its refreshed record to the caller's list,
 * dropping any device whose read fails. Devices recognised as XInput pads are remembered in
 * xinputPads_ so they are not created again. Each record takes vendor and product from the product
 * GUID, its instance number from the current enumeration, and its counts and present axes from
 * configure.
 */
#include "input/controller_directinput_win32.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace zelto::input {
namespace {

// Where device axes 0..7 sit in the extended joystick state.
constexpr DWORD kAxisOffsets[kDeviceAxisLimit] = {
    offsetof(DIJOYSTATE2, lX),           offsetof(DIJOYSTATE2, lY),
    offsetof(DIJOYSTATE2, lZ),           offsetof(DIJOYSTATE2, lRx),
    offsetof(DIJOYSTATE2, lRy),          offsetof(DIJOYSTATE2, lRz),
    offsetof(DIJOYSTATE2, rglSlider[0]), offsetof(DIJOYSTATE2, rglSlider[1])};
// This matches the 10000 that applyJoystickReading divides by. configure sets each present axis to
// -10000..10000.
constexpr LONG kAxisRange = 10000;

GuidBytes bytesOf(const GUID& guid) {
  GuidBytes bytes;
  // The GUID's 16 bytes are copied as they lie in memory, so equal GUIDs give equal arrays for
  // instanceNumbers.
  std::memcpy(bytes.data(), &guid, bytes.size());
  return bytes;
}

BOOL CALLBACK collectDevice(LPCDIDEVICEINSTANCEW found, LPVOID context) {
  // Each instance is copied into the vector passed as context, and enumeration continues.
  static_cast<std::vector<DIDEVICEINSTANCEW>*>(context)->push_back(*found);
  return DIENUM_CONTINUE;
}

JoystickReading readingOf(const DIJOYSTATE2& state) {
  JoystickReading reading;
  reading.axisRaw = {state.lX,  state.lY,  state.lZ,           state.lRx,
                     state.lRy, state.lRz, state.rglSlider[0], state.rglSlider[1]};
  // All hat slots and all 128 buttons are copied whatever the device's counts.
  // applyJoystickReading reads only the counted ones.
  std::copy_n(state.rgdwPOV, kMaxControllerHats, reading.hats.begin());
  std::copy_n(state.rgbButtons, kMaxControllerButtons, reading.buttons.begin());
  return reading;
}

}  // namespace

DirectInputSource::DirectInputSource(HINSTANCE instance, HWND window, bool skipXInputPads)
    : window_(window), skipXInputPads_(skipXInputPads) {
  void* created = nullptr;
  // On failure directInput_ stays null, so available() reports false and enumerate does nothing.
  if (SUCCEEDED(DirectInput8Create(instance, DIRECTINPUT_VERSION, IID_IDirectInput8W, &created,
                                   nullptr)))
    directInput_ = static_cast<IDirectInput8W*>(created);
}

DirectInputSource::~DirectInputSource() {
  // Open devices are unacquired and released before the DirectInput object they came from.
  for (OpenDevice& open : open_) release(open.device);
  if (directInput_) directInput_->Release();
}

void DirectInputSource::release(IDirectInputDevice8W* device) {
  device->Unacquire();
  device->Release();
}

bool DirectInputSource::isKnownXInputPad(const GUID& instanceGuid) const {
  return std::find(xinputPads_.begin(), xinputPads_.end(), instanceGuid) != xinputPads_.end();
}

void DirectInputSource::enumerate() {
  if (!directInput_) return;
  std::vector<DIDEVICEINSTANCEW> found;
  if (FAILED(directInput_->EnumDevices(DI8DEVCLASS_GAMECTRL, collectDevice, &found,
                                       DIEDFL_ATTACHEDONLY)))
    return;

  std::vector<GuidBytes> products;
  for (const DIDEVICEINSTANCEW& device : found) products.push_back(bytesOf(device.guidProduct));
  // Numbers are computed over every found device, including XInput pads skipped below. An instance
  // number therefore also counts earlier pads of the same product.
  const std::vector<std::uint16_t> instances = instanceNumbers(products);

  std::vector<OpenDevice> stillOpen;
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (isKnownXInputPad(found[i].guidInstance)) continue;
    auto same = [&](const OpenDevice& open) { return open.instanceGuid == found[i].guidInstance; };
    auto existing = std::find_if(open_.begin(), open_.end(), same);
    OpenDevice device;
    // Moving an open device out of open_ leaves only vanished devices in open_ once the loop ends.
    if (existing != open_.end()) {
      device = *existing;
      open_.erase(existing);
    } else if (!open(found[i], device)) {
      continue;
    }
    // The instance number is refreshed each enumeration, because it depends on order and on which
    // devices of the same product are attached.
    device.record.instance = instances[i];
    stillOpen.push_back(std::move(device));
  }
  // Devices still in open_ were not found this time, so they are released and dropped.
  for (OpenDevice& gone : open_) release(gone.device);
  open_ = std::move(stillOpen);
}

bool DirectInputSource::open(const DIDEVICEINSTANCEW& found, OpenDevice& out) {
  IDirectInputDevice8W* device = nullptr;
  if (FAILED(directInput_->CreateDevice(found.guidInstance, &device, nullptr))) return false;
  // The device must be created before its path can be read. Once it is recognised as a pad, its
  // GUID is stored so later enumerations skip it without creating it.
  if (skipXInputPads_ && isXInputPad(device, found)) {
    device->Release();
    xinputPads_.push_back(found.guidInstance);
    return false;
  }
  ControllerDevice record;
  // Data1 is the product GUID's first 32-bit word, carrying vendor in the low half and product in
  // the high half.
  const VendorProduct identity = vendorProductOf(found.guidProduct.Data1);
  record.vendorId = identity.vendorId;
  record.productId = identity.productId;
  record.name = found.tszProductName;
  if (!configure(device, window_, record)) {
    release(device);
    return false;
  }
  out = {found.guidInstance, device, std::move(record)};
  return true;
}

bool DirectInputSource::isXInputPad(IDirectInputDevice8W* device,
                                    const DIDEVICEINSTANCEW& found) const {
  DIPROPGUIDANDPATH path{};
  path.diph.dwSize = sizeof path;
  path.diph.dwHeaderSize = sizeof path.diph;
  path.diph.dwHow = DIPH_DEVICE;
  const bool hasPath = SUCCEEDED(device->GetProperty(DIPROP_GUIDANDPATH, &path.diph));
  // If the path cannot be read, only the product name decides.
  return looksLikeXInputDevice(hasPath ? path.wszPath : L"", found.tszProductName);
}

bool DirectInputSource::configure(IDirectInputDevice8W* device, HWND window,
                                  ControllerDevice& record) {
  if (FAILED(device->SetDataFormat(&c_dfDIJoystick2))) return false;
  // Background, non-exclusive access lets the device be read while the main window lacks focus,
  // without locking out other programs.
  if (FAILED(device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND)))
    return false;
  DIDEVCAPS caps{};
  caps.dwSize = sizeof caps;
  if (FAILED(device->GetCapabilities(&caps))) return false;
  record.buttonCount = static_cast<std::uint16_t>(std::min<DWORD>(caps.dwButtons, kMaxControllerButtons));
  record.hatCount = static_cast<std::uint16_t>(std::min<DWORD>(caps.dwPOVs, kMaxControllerHats));
  for (unsigned axis = 0; axis < kDeviceAxisLimit; ++axis) {
    DIDEVICEOBJECTINSTANCEW object{};
    object.dwSize = sizeof object;
    // An axis is present only if the device has an object at that offset of the extended joystick
    // format.
    record.axisPresent[axis] =
        SUCCEEDED(device->GetObjectInfo(&object, kAxisOffsets[axis], DIPH_BYOFFSET));
    if (!record.axisPresent[axis]) continue;
    DIPROPRANGE range{};
    range.diph.dwSize = sizeof range;
    range.diph.dwHeaderSize = sizeof range.diph;
    range.diph.dwObj = kAxisOffsets[axis];
    range.diph.dwHow = DIPH_BYOFFSET;
    range.lMin = -kAxisRange;
    range.lMax = kAxisRange;
    // If the range of any present axis cannot be set, the whole device is left out.
    if (FAILED(device->SetProperty(DIPROP_RANGE, &range.diph))) return false;
  }
  record.down.fill(false);
  return SUCCEEDED(device->Acquire());
}

bool DirectInputSource::readState(IDirectInputDevice8W* device, DIJOYSTATE2& state) {
  // Poll's result is ignored, and GetDeviceState's result decides.
  device->Poll();
  HRESULT result = device->GetDeviceState(sizeof state, &state);
  // A lost or unacquired device gets one reacquire and one retry. Any other failure, or a second
  // failure, drops the device in poll.
  if (result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED) {
    device->Acquire();
    result = device->GetDeviceState(sizeof state, &state);
  }
  return SUCCEEDED(result);
}

void DirectInputSource::poll(std::vector<ControllerDevice>& devices) {
  std::erase_if(open_, [&](OpenDevice& open) {
    DIJOYSTATE2 state{};
    if (!readState(open.device, state)) {
      release(open.device);  // found again by a later enumeration, if it comes back
      return true;
    }
    applyJoystickReading(readingOf(state), open.record);
    // The caller's list receives a copy, so open_ keeps its own record for the next read.
    devices.push_back(open.record);
    return false;
  });
}

}  // namespace zelto::input

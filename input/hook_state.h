// What the keyboard and mouse hooks decide, as portable logic fed with plain event records.
//
// The Win32 hook procedures only translate each event into a record, call the handler and
// return at once; everything the handler needs to ask the system goes through `HookSystem`.
// All of it runs on the UI thread, where the hooks are installed.
#pragma once

#include <array>
#include <cstdint>

#include "input/binding_table.h"
#include "input/capture_tracker.h"
#include "input/input_exchange.h"

namespace zelto::input {

struct ScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The system as the hooks ask it. Window handles are 32-bit words, as in `InputExchange`.
class HookSystem {
 public:
  virtual ~HookSystem() = default;
  // Shift (1), Ctrl (2), Alt (4) as the system's asynchronous key state has them.
  virtual std::uint16_t asyncModifiers() = 0;
  // The system's asynchronous state of the key (or mouse button) behind a key code.
  virtual bool asyncKeyDown(std::uint16_t key) = 0;
  virtual bool isForeground(std::uint32_t window) = 0;
  // The top-level window under `point` is `window`, looking through `seeThrough` (the cursor
  // hider, which sits under the frozen pointer during mouse look).
  virtual bool pointerOver(ScreenPoint point, std::uint32_t window, std::uint32_t seeThrough) = 0;
  // The pointer shows the standard arrow or nothing (the wheel then belongs to the camera).
  virtual bool cursorIsArrowOrHidden() = 0;
  virtual ScreenPoint cursorPosition() = 0;
  virtual void post(std::uint32_t window, std::uint32_t message, std::uintptr_t wParam,
                    std::intptr_t lParam) = 0;
};

// A low-level keyboard event: the virtual key and the hook's flags (bit 0 extended, bit 7 up).
struct KeyboardEvent {
  std::uint32_t virtualKey = 0;
  std::uint32_t flags = 0;
};

enum class MouseAction { Move, MiddleDown, MiddleUp, SideDown, SideUp, Wheel, Other };

// A low-level mouse event; `mouseData` holds the side button (high word 1 or 2) or the wheel's
// signed delta (high word).
struct MouseEvent {
  MouseAction action = MouseAction::Other;
  ScreenPoint point;
  std::uint32_t mouseData = 0;
};

struct InputSettings {
  bool zoomWithWheel = false;
  bool invertPanX = false;
  bool invertPanY = false;
  bool hideCursorWhenPanning = true;
};

// Messages to the cursor hider: show at the pointer (lParam x, y), hide.
inline constexpr std::uint32_t kHideCursorMessage = 0x8001;
inline constexpr std::uint32_t kShowCursorMessage = 0x8002;
// The key bindings dialog's message for a captured trigger: wParam key code, lParam modifiers.
inline constexpr std::uint32_t kCaptureMessage = 0x8010;

class HookState {
 public:
  HookState(InputExchange& exchange, HookSystem& system) : exchange_(exchange), system_(system) {}

  InputExchange& exchange() { return exchange_; }
  BindingTable& table() { return table_; }
  void setCursorHider(std::uint32_t window) { cursorHider_ = window; }
  void setInputSettings(const InputSettings& settings) { settings_ = settings; }

  // Installing: from now on a change of `generation` means a reset.
  void syncGeneration() { lastGeneration_ = exchange_.generation.load(); }
  // Forgets held keys, the wheel count and mouse look.
  void reset();

  void beginCapture(std::uint32_t window, std::uint32_t message = kCaptureMessage);
  void endCapture();

  // Each returns true when the event is to be swallowed.
  bool onKeyboard(const KeyboardEvent& event);
  bool onMouse(const MouseEvent& event);

  // A raw mouse record: whether it reports absolute positions and whether it moved.
  void onRawMouse(bool absolute, bool moved);

  bool lookActive() const { return lookActive_; }
  bool absolutePointer() const { return absolutePointer_; }

 private:
  void postTo(std::uint32_t window, std::uint32_t message, std::uintptr_t wParam,
              std::intptr_t lParam);
  void checkGeneration();
  std::uint16_t currentModifiers(std::uint16_t key);
  bool inCapture(std::uint16_t key);
  bool keyEvent(std::uint16_t key, bool up, bool allowed, const ScreenPoint* point);
  void publish(const ScreenPoint* point);
  void postFired(const TriggerResult& result);
  // `systemKey`: the key as the system tracks its state (a keypad key with NumLock off is held
  // as VK_UP and the like, though it counts as VK_NUMPAD8 here).
  bool capturePath(std::uint16_t key, bool up, std::uint16_t systemKey);
  void postCaptured(const std::optional<KeyBinding>& trigger);
  bool mouseButton(std::uint16_t key, bool up, ScreenPoint point);
  bool wheel(std::uint16_t key, std::uint32_t amount, ScreenPoint point);
  bool mouseMove(ScreenPoint point);
  bool pointerOverSim(ScreenPoint point);
  void startLook(ScreenPoint point);
  void stopLook();

  InputExchange& exchange_;
  HookSystem& system_;
  std::uint32_t cursorHider_ = 0;
  InputSettings settings_;
  std::uint32_t captureWindow_ = 0;
  std::uint32_t captureMessage_ = kCaptureMessage;
  CaptureTracker tracker_;
  std::uint32_t lastGeneration_ = 0;
  BindingTable table_;
  std::array<bool, kKeyStateCount> captureDown_{};
  std::uint16_t lastWheelCode_ = 0;
  std::int32_t wheelAccumulator_ = 0;
  bool lookActive_ = false;
  ScreenPoint origin_;
  ScreenPoint last_;
  bool absolutePointer_ = false;
};

}  // namespace zelto::input

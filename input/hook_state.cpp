/*
 * Decides for each hooked keyboard and mouse event whether it is swallowed. Matches in the binding
 * table become published motion and modifier words, posted commands and viewpoints, and zoom and
 * look deltas. Every event first checks the exchange's generation and resets everything when it
 * has changed. During a capture, keys go to a tracker that posts the captured trigger to the
 * capture window, and the table is bypassed. Mouse look starts when the motion word asks for it,
 * records an origin and adds each move's offset to lookX and lookY.
 */
#include "input/hook_state.h"

#include <cstdlib>

#include "app/log.h"

namespace zelto::input {

namespace {

constexpr std::uint32_t kFlagExtended = 0x01;
constexpr std::uint32_t kFlagUp = 0x80;
constexpr std::int32_t kWheelNotch = 120;

// Packs x into the low 16 bits and y into the high 16 bits. x is masked so that a negative x such
// as -1 (0xFFFF) does not spill into y.
std::intptr_t pointParam(ScreenPoint p) {
  const std::uint32_t packed = (static_cast<std::uint32_t>(p.x) & 0xFFFF) |
                               (static_cast<std::uint32_t>(p.y) << 16);
  return static_cast<std::intptr_t>(static_cast<std::int32_t>(packed));
}

}  // namespace

// A message for no window would land in the hook thread's own queue: it is dropped instead.
void HookState::postTo(std::uint32_t window, std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam) {
  if (window != 0) system_.post(window, message, wParam, lParam);
}

void HookState::reset() {
  table_.releaseAll();
  wheelAccumulator_ = 0;
  // Stopping look posts the show message, so the cursor hider does not stay up after a reset.
  if (lookActive_) stopLook();
  exchange_.motion.exchange(0);
  exchange_.heldModifiers.exchange(0);
}

void HookState::beginCapture(std::uint32_t window, std::uint32_t message) {
  captureWindow_ = window;
  captureMessage_ = message;
  tracker_.clear();
}

void HookState::endCapture() {
  captureWindow_ = 0;
  tracker_.clear();
}

void HookState::checkGeneration() {
  const std::uint32_t generation = exchange_.generation.load();
  if (generation == lastGeneration_) return;
  lastGeneration_ = generation;
  reset();
}

std::uint16_t HookState::currentModifiers(std::uint16_t key) {
  // The pressed key's own bit from modifierBitOfKey is cleared, so a modifier key is never counted
  // as a modifier of itself.
  const std::uint16_t modifiers = system_.asyncModifiers() | table_.matchedModifiers();
  return modifiers & ~modifierBitOfKey(key);
}

bool HookState::inCapture(std::uint16_t key) {
  // A key counts as captured while the capture window is in the foreground, or while it is a key
  // that went down during the capture. This routes its release to capturePath even after the focus
  // has left.
  return (captureWindow_ != 0 && system_.isForeground(captureWindow_)) ||
         (key < kKeyStateCount && captureDown_[key]);
}

bool HookState::onKeyboard(const KeyboardEvent& event) {
  checkGeneration();
  const std::uint16_t key = canonicalKeyCode(event.virtualKey, event.flags & kFlagExtended);
  if (key == 0) return false;
  const bool up = (event.flags & kFlagUp) != 0;
  if (inCapture(key)) return capturePath(key, up, static_cast<std::uint16_t>(event.virtualKey & 0xFF));
  const bool matched = keyEvent(key, up, true, nullptr);
  return matched && exchange_.swallowKeys.load() != 0;
}

bool HookState::keyEvent(std::uint16_t key, bool up, bool allowed, const ScreenPoint* point) {
  if (up) {
    const bool matched = table_.release(key);
    if (matched) publish(point);
    return matched;
  }
  // A press that is not allowed resolves with kModeOff. Releases reach the table whatever allowed
  // says, so whatever a key held is always let go.
  const std::uint32_t mode = allowed ? exchange_.resolutionMode() : kModeOff;
  const TriggerResult result = table_.press(key, currentModifiers(key), mode);
  if (result.matched) {
    publish(point);
    postFired(result);
  }
  return result.matched;
}

void HookState::publish(const ScreenPoint* point) {
  const std::uint32_t motionWord = table_.motionWord();
  // Look starts at the event's point, or at the cursor position for keyboard events. It stops only
  // when neither the table nor a controller holds look.
  if ((motionWord & motion::kMouseLook) && !lookActive_)
    startLook(point ? *point : system_.cursorPosition());
  if (!(motionWord & motion::kMouseLook) && exchange_.lookFromController.load() == 0 && lookActive_)
    stopLook();
  exchange_.motion.exchange(motionWord);
  exchange_.heldModifiers.exchange(table_.matchedModifiers());
}

void HookState::postFired(const TriggerResult& result) {
  const std::uint32_t window = exchange_.mainWindow.load();
  for (unsigned id = 0; id < kCommandCount; ++id)
    if (result.oneShotCommands & commandBit(id))
      postTo(window, exchange_.commandMessage.load(), id, 0);
  for (std::uint32_t viewpoint : result.viewpoints)
    postTo(window, exchange_.viewpointMessage.load(), viewpoint, 0);
}

// A key held since before the capture (or its auto-repeat) is passed on until it is released;
// every key that went down during the capture is swallowed, its release included.
bool HookState::capturePath(std::uint16_t key, bool up, std::uint16_t systemKey) {
  bool& down = captureDown_[key];
  const bool wasDown = down;
  if (!up) {
    // A key already down before the capture is passed on and left marked up, so its auto-repeats
    // and its release are passed on as well.
    if (!wasDown && system_.asyncKeyDown(systemKey)) return false;
    down = true;
    if (!wasDown && captureWindow_ != 0 && system_.isForeground(captureWindow_))
      postCaptured(tracker_.press(key, system_.asyncModifiers()));
    return true;
  }
  down = false;
  if (wasDown && captureWindow_ != 0 && system_.isForeground(captureWindow_))
    postCaptured(tracker_.release(key, system_.asyncModifiers()));
  return wasDown;
}

void HookState::postCaptured(const std::optional<KeyBinding>& trigger) {
  if (trigger) postTo(captureWindow_, captureMessage_, trigger->key, trigger->modifiers);
}

bool HookState::onMouse(const MouseEvent& event) {
  checkGeneration();
  switch (event.action) {
    case MouseAction::Move:
      return mouseMove(event.point);
    case MouseAction::MiddleDown:
    case MouseAction::MiddleUp:
      return mouseButton(kKeyMiddleButton, event.action == MouseAction::MiddleUp, event.point);
    case MouseAction::SideDown:
    case MouseAction::SideUp: {
      const std::uint32_t button = event.mouseData >> 16;
      if (button != 1 && button != 2) return false;
      const std::uint16_t key = button == 1 ? kKeySideButton1 : kKeySideButton2;
      return mouseButton(key, event.action == MouseAction::SideUp, event.point);
    }
    case MouseAction::Wheel: {
      const std::int16_t delta = static_cast<std::int16_t>(event.mouseData >> 16);
      if (delta == 0) return false;
      const std::uint16_t key = delta > 0 ? kKeyWheelUp : kKeyWheelDown;
      // During a capture the wheel records a press only, because a wheel sends no release.
      if (captureWindow_ != 0 && system_.isForeground(captureWindow_)) {
        postCaptured(tracker_.press(key, system_.asyncModifiers()));
        return true;
      }
      return wheel(key, static_cast<std::uint32_t>(std::abs(delta)), event.point);
    }
    case MouseAction::Other:
      break;
  }
  return false;
}

// Mouse buttons are swallowed whenever they match, whoever has the focus.
bool HookState::mouseButton(std::uint16_t key, bool up, ScreenPoint point) {
  if (inCapture(key)) return capturePath(key, up, key);
  return keyEvent(key, up, !up && pointerOverSim(point), &point);
}

bool HookState::pointerOverSim(ScreenPoint point) {
  const std::uint32_t window = exchange_.simWindow.load();
  return window != 0 && system_.pointerOver(point, window, cursorHider_);
}

// A bound wheel fires its one-shot commands once per full notch turned in one direction.
bool HookState::wheel(std::uint16_t key, std::uint32_t amount, ScreenPoint point) {
  // The wheel acts only over the sim window while the cursor is the arrow or hidden; anywhere else
  // it resolves with kModeOff.
  const bool over = pointerOverSim(point) && system_.cursorIsArrowOrHidden();
  const std::uint32_t mode = over ? exchange_.resolutionMode() : kModeOff;
  const std::int32_t signedAmount = key == kKeyWheelUp ? static_cast<std::int32_t>(amount)
                                                        : -static_cast<std::int32_t>(amount);
  const TriggerResult result = table_.resolve(key, currentModifiers(key), mode);
  if (!result.matched) {
    wheelAccumulator_ = 0;
    // An unbound wheel is swallowed as a zoom by its signed delta only when zoomWithWheel is set
    // and the mode is kModeAll.
    if (!settings_.zoomWithWheel || mode != kModeAll) return false;
    exchange_.zoom.fetch_add(signedAmount);
    return true;
  }
  if (result.heldCommands & commandBit(kZoomIn)) exchange_.zoom.fetch_add(static_cast<std::int32_t>(amount));
  if (result.heldCommands & commandBit(kZoomOut)) exchange_.zoom.fetch_sub(static_cast<std::int32_t>(amount));
  // Turning the other way restarts the count. With kWheelNotch at 120, deltas of 60, 60 and 180
  // fire once on the second event and once on the third, leaving 60.
  if (key != lastWheelCode_) {
    lastWheelCode_ = key;
    wheelAccumulator_ = 0;
  }
  wheelAccumulator_ += static_cast<std::int32_t>(amount);
  while (wheelAccumulator_ >= kWheelNotch) {
    postFired(result);
    wheelAccumulator_ -= kWheelNotch;
  }
  return true;
}

// Every move during mouse look is swallowed, so the pointer stays at the origin and each move
// reports the origin plus the mouse's motion; a pointer that reports positions is followed from
// its last position instead.
bool HookState::mouseMove(ScreenPoint point) {
  const bool wanted = (table_.motionWord() & motion::kMouseLook) ||
                      (exchange_.lookFromController.load() != 0 &&
                       exchange_.cameraCommands.load() != 0);
  if (!wanted) {
    if (lookActive_) stopLook();
    return false;
  }
  if (!lookActive_) {
    // The first wanted move only starts look and records the origin; it adds no delta.
    startLook(point);
    return true;
  }
  // For a mouse, the swallowed moves leave the pointer at the origin. With the origin at (500,
  // 300), a move reported at (507, 296) adds 7 to lookX and -4 to lookY. Absolute pointers are
  // measured from their previous point instead.
  const ScreenPoint base = absolutePointer_ ? last_ : origin_;
  std::int32_t dx = point.x - base.x;
  std::int32_t dy = point.y - base.y;
  last_ = point;
  if (settings_.invertPanY) dy = -dy;
  if (settings_.invertPanX) dx = -dx;
  exchange_.lookX.fetch_add(dx);
  exchange_.lookY.fetch_add(dy);
  return true;
}

void HookState::startLook(ScreenPoint point) {
  lookActive_ = true;
  origin_ = last_ = point;
  if (settings_.hideCursorWhenPanning) postTo(cursorHider_, kHideCursorMessage, 0, pointParam(point));
  postTo(exchange_.mainWindow.load(), exchange_.lookStartMessage.load(), 0, 0);
}

void HookState::stopLook() {
  lookActive_ = false;
  postTo(cursorHider_, kShowCursorMessage, 0, 0);
}

void HookState::onRawMouse(bool absolute, bool moved) {
  // A record that is neither absolute nor moved tells nothing about the pointer and is ignored.
  // The mode is switched and logged only when it changes.
  if (!absolute && !moved) return;
  if (absolute == absolutePointer_) return;
  absolutePointer_ = absolute;
  logf(absolute ? "The pointer reports positions (a virtual machine, remote desktop or tablet): "
                  "mouse look follows them"
                : "The pointer reports motion (a mouse)");
}

}  // namespace zelto::input

/*
 * Carries out the exchange's focus publishing and per-tick taking, and the rule that picks whose
 * window drives the camera.
 */
#include "input/input_exchange.h"

namespace zelto::input {

void InputExchange::publish(std::uint32_t window, bool cameraCommandsOn, bool swallow) {
  // Both flags are forced to 0 without a window, so clearing the window clears them too.
  const std::uint32_t commandsWord = window != 0 && cameraCommandsOn ? 1 : 0;
  const std::uint32_t swallowWord = window != 0 && swallow ? 1 : 0;
  const std::uint32_t previousWindow = simWindow.exchange(window);
  const std::uint32_t previousCommands = cameraCommands.exchange(commandsWord);
  const std::uint32_t previousSwallow = swallowKeys.exchange(swallowWord);
  // An unchanged triple returns early, so held keys and gathered look deltas survive ordinary
  // ticks.
  if (previousWindow == window && previousCommands == commandsWord && previousSwallow == swallowWord)
    return;
  // Example: going from 0 to a window does not bump `generation`; going from a window to 0 or to
  // another window does.
  if (previousWindow != 0) generation.fetch_add(1);
  motion.exchange(0);
  lookX.exchange(0);
  lookY.exchange(0);
  zoom.exchange(0);
}

InputExchange::Taken InputExchange::take() {
  Taken taken;
  // `motion` is only read, because it describes keys still held; the look and zoom words are
  // consumed.
  taken.motion = motion.load();
  taken.lookX = lookX.exchange(0);
  taken.lookY = lookY.exchange(0);
  taken.zoom = zoom.exchange(0);
  return taken;
}

std::uint32_t InputExchange::resolutionMode() const {
  if (simWindow.load() == 0) return kModeOff;
  return cameraCommands.load() != 0 ? kModeAll : kModeSwitchingOnly;
}

FocusDecision decideInputFocus(const FocusFacts& facts, bool needFsFocus) {
  if (facts.simWindow == 0) return {};
  if (facts.simIsForeground) return {facts.simWindow, true};
  // With "need FS focus" off, an outside application in front still drives the simulator's camera,
  // but keys are not swallowed.
  if (!needFsFocus && facts.foregroundIsOutsider) return {facts.simWindow, false};
  return {};
}

}  // namespace zelto::input

/*
 * Passes the key bindings page's requests to the hooks' binding table, the controller thread and
 * keys.bind, and starts the hooks' key capture for the dialogs' window.
 */
#include "app/keybinds_host_win32.h"

#include "app/log.h"
#include "input/hooks_win32.h"
#include "input/keys_bind.h"

namespace zelto {

void HookCaptureInput::beginKeyCapture() {
  // No capture starts before setWindow has given a window.
  if (window_) hooks_.beginCapture(input::wordOfWindow(window_), input::kCaptureMessage);
}

void KeybindsHost::setBindings(const input::BindingLists& lists) {
  hooks_.table().setLists(lists);
  // Without a viewpoints function the controller thread gets the lists alone, with an empty second
  // part.
  controllers_.updateBindings(viewpoints_.controllerBindings ? viewpoints_.controllerBindings(lists)
                                                             : input::ControllerBindings{lists, {}});
  if (!keysBindPath_) return;
  // A failed save keeps the previous file; the change holds for this run.
  if (!input::saveKeysBind(*keysBindPath_, lists)) logf("keys.bind could not be saved");
}

std::vector<ui::ViewpointTriggerUse> KeybindsHost::viewpointTriggers() const {
  return viewpoints_.triggers ? viewpoints_.triggers() : std::vector<ui::ViewpointTriggerUse>{};
}

}  // namespace zelto

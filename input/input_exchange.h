// The words where the camera thread, the keyboard and mouse hooks, the controller thread and the
// main window meet. Each word is read and written whole with one atomic operation; no lock.
//
// Window handles are carried as 32-bit words (the program is a 32-bit process).
#pragma once

#include <atomic>
#include <cstdint>

#include "input/commands.h"

namespace zelto::input {

struct InputExchange {
  // Written by the camera thread each tick.
  std::atomic<std::uint32_t> simWindow{0};       // the simulator's window while it drives the camera
  std::atomic<std::uint32_t> cameraCommands{0};  // non-zero: resolution mode 2, else 1
  std::atomic<std::uint32_t> swallowKeys{0};     // the simulator itself has the focus
  std::atomic<std::uint32_t> generation{0};      // changes tell the hooks to forget held keys

  // Written by the hooks.
  std::atomic<std::uint32_t> motion{0};         // motion word of held keys and mouse buttons
  std::atomic<std::int32_t> lookX{0};           // mouse-look pixels since the camera took them
  std::atomic<std::int32_t> lookY{0};
  std::atomic<std::int32_t> zoom{0};            // wheel units (120 a notch, positive zooms in)
  std::atomic<std::uint32_t> heldModifiers{0};  // modifier keys down and swallowed

  // Written by the controller thread.
  std::atomic<std::uint32_t> lookFromController{0};

  // Written by the main window: where one-shot commands and viewpoint bindings go.
  std::atomic<std::uint32_t> mainWindow{0};
  std::atomic<std::uint32_t> commandMessage{kCommandMessage};
  std::atomic<std::uint32_t> viewpointMessage{kViewpointMessage};
  std::atomic<std::uint32_t> lookStartMessage{kLookStartMessage};

  // Camera thread: stores the three focus words; on any change bumps `generation` (when the
  // previous window was set) and clears the motion and mouse words.
  void publish(std::uint32_t window, bool cameraCommandsOn, bool swallow);

  struct Taken {
    std::uint32_t motion = 0;
    std::int32_t lookX = 0;
    std::int32_t lookY = 0;
    std::int32_t zoom = 0;
  };
  // Camera thread: the motion word, and the mouse movement and wheel since the last take.
  Taken take();

  // The resolution mode of an event now: off without a simulator window, else all or
  // switching only by `cameraCommands`.
  std::uint32_t resolutionMode() const;
};

// Facts about the foreground at one moment, gathered by the camera thread.
struct FocusFacts {
  std::uint32_t simWindow = 0;        // the simulator's main window, 0 when there is none
  bool simIsForeground = false;       // and its thread is in no move/size or menu mode
  bool foregroundIsOutsider = false;  // the foreground belongs to neither the simulator nor us
};

struct FocusDecision {
  std::uint32_t window = 0;  // `simWindow` to publish
  bool swallowKeys = false;
};

// Whose input drives the camera: the simulator in front (keys swallowed); with "need FS focus"
// off, a third application in front (keys shared); otherwise nobody.
FocusDecision decideInputFocus(const FocusFacts& facts, bool needFsFocus);

}  // namespace zelto::input

// The dialogs that wait for the user's input to bind: "Set a key" (a key, a mouse button, the
// wheel or a controller button) and "Add an axis" (a controller axis moved from its rest). Each
// shows its prompt with Cancel and closes by itself once something was captured.
//
// Keys, mouse buttons and the wheel arrive through the keyboard and mouse hooks' capture, which
// posts the trigger to the window (WM_APP+16, the top layer's message 0: wParam the key code,
// lParam the modifiers); every key counts then, Esc too, so only Cancel stops. Controllers are
// read from the published device list on the toolkit's timer while the window is in front.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/controller_capture.h"
#include "input/controller_device.h"
#include "ui/dialogs.h"
#include "viewpoints/viewpoint_ports.h"

namespace zelto::ui {

// What the capture dialogs ask of the input side.
class CaptureInput {
 public:
  // From now on the hooks send every key, mouse button and wheel turn to the window.
  virtual void beginKeyCapture() = 0;
  virtual void endKeyCapture() = 0;
  // The connected controllers now.
  virtual std::vector<input::ControllerDevice> controllers() = 0;
  // Shift (1), Ctrl (2), Alt (4) held now, those the hooks swallowed included.
  virtual std::uint16_t heldModifiers() = 0;
  // The dialog's window is the foreground window: controllers count only then.
  virtual bool windowInFront() = 0;

 protected:
  ~CaptureInput() = default;
};

// A prompt and Cancel; a refresh on each step of the toolkit's timer until it ends.
class CaptureDialog : public ModalDialog {
 public:
  bool animate(double seconds) override;
  void hostChanged() override;
  // Keys reach the window only when the hooks let them by: a key held since before the dialog
  // opened, repeating (Return on the table's row, say). Only Escape answers, as Cancel.
  bool keyDown(int virtualKey) override;

 protected:
  CaptureDialog(unsigned titleId, std::wstring prompt, CaptureInput& input);
  // Runs the dialog around the hooks' capture; true when something was captured.
  bool runCapture(WidgetHost& host, bool withKeys);
  // The controllers as the dialog opens.
  virtual void begin(const std::vector<input::ControllerDevice>& devices) = 0;
  // One refresh while the window is in front; true when it captured something.
  virtual bool refresh(const std::vector<input::ControllerDevice>& devices) = 0;
  int designHeight(int designWidth) const override;
  void paintContent(Painter& painter, const Rect& rect) override;
  CaptureInput& input() { return input_; }

 private:
  std::wstring prompt_;
  CaptureInput& input_;
  bool running_ = false;
};

// "Set a key" for the command or viewpoint named `name`.
class KeyCaptureDialog : public CaptureDialog {
 public:
  KeyCaptureDialog(const std::wstring& name, CaptureInput& input);
  // The trigger the user pressed, with its display name; nothing when cancelled.
  std::optional<ViewpointTrigger> ask(WidgetHost& host);
  bool appMessage(int index, std::uintptr_t wParam, std::intptr_t lParam) override;

 protected:
  void begin(const std::vector<input::ControllerDevice>& devices) override;
  bool refresh(const std::vector<input::ControllerDevice>& devices) override;

 private:
  input::ButtonCapture buttons_;
  std::optional<ViewpointTrigger> trigger_;
};

// "Add an axis" for the axis `axisId`.
class AxisCaptureDialog : public CaptureDialog {
 public:
  AxisCaptureDialog(unsigned axisId, CaptureInput& input);
  // The device axis the user moved, with the captured defaults; nothing when cancelled.
  std::optional<input::AxisBinding> ask(WidgetHost& host);

 protected:
  void begin(const std::vector<input::ControllerDevice>& devices) override;
  bool refresh(const std::vector<input::ControllerDevice>& devices) override;

 private:
  input::AxisCapture axes_;
  std::optional<input::AxisBinding> binding_;
};

}  // namespace zelto::ui

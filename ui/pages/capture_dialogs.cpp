/*
 * Waits for the user's input in a modal dialog with only a Cancel button. CaptureDialog brackets
 * run() with the subclass's controller baseline and, if asked, the hooks' key capture. It then
 * polls the controllers on each animation step while the window is in front. KeyCaptureDialog also
 * accepts triggers posted by the hooks through appMessage, while AxisCaptureDialog watches only
 * controllers. Whichever path captures something stores the result and ends the dialog with Ok,
 * and ask() returns that result.
 */
#include "ui/pages/capture_dialogs.h"

#include <algorithm>

#include "input/display_names.h"
#include "resources/strings.h"
#include "ui/keys.h"
#include "ui/theme.h"

namespace zelto::ui {
namespace {

constexpr unsigned kKeyPrompt = 963, kAxisPrompt = 3062, kKeyTitle = 4007, kAxisTitle = 4008;
constexpr int kCaptureMessageIndex = 0;  // WM_APP+16, the hooks' capture message
constexpr int kTitleHeight = 100;
constexpr int kPromptLines = 4;
constexpr int kTextLineHeight = 42;

std::vector<DialogButton> cancelOnly() {
  return {{dialogButtonText(DialogResult::Cancel), DialogResult::Cancel}};
}

}  // namespace

CaptureDialog::CaptureDialog(unsigned titleId, std::wstring prompt, CaptureInput& input)
    : ModalDialog(std::wstring(stringText(titleId)), cancelOnly(), DialogResult::Cancel),
      prompt_(std::move(prompt)),
      input_(input) {}

bool CaptureDialog::runCapture(WidgetHost& host, bool withKeys) {
  // The controller baseline is taken before the dialog runs, so that refresh has something to
  // compare against.
  begin(input_.controllers());
  if (withKeys) input_.beginKeyCapture();
  running_ = true;
  const DialogResult result = run(host);
  // running_ is true only while run() is active, so that animate and hostChanged act only during a
  // capture.
  running_ = false;
  // Key capture is switched off whatever the result, including Cancel.
  if (withKeys) input_.endKeyCapture();
  return result == DialogResult::Ok;
}

void CaptureDialog::hostChanged() {
  ModalDialog::hostChanged();
  if (running_ && host()) host()->startAnimation(*this);
  // Clears focus so that a key which gets through cannot activate Cancel.
  if (host() && host()->topLayer() == this) host()->setFocus(nullptr);  // no key presses Cancel
}

bool CaptureDialog::keyDown(int virtualKey) {
  if (virtualKey == keys::kEscape) return ModalDialog::keyDown(virtualKey);
  // Every key except Escape is swallowed here.
  return true;
}

bool CaptureDialog::animate(double) {
  if (ended() || !running_) return false;
  // Controllers are read only while the window is in front; a capture ends the dialog with Ok.
  if (input_.windowInFront() && refresh(input_.controllers())) end(static_cast<int>(DialogResult::Ok));
  // Returning false after the end stops the animation.
  return !ended();
}

int CaptureDialog::designHeight(int) const {
  return 2 * theme::kMargin + kTitleHeight + kPromptLines * kTextLineHeight + theme::kGroupGap + theme::kButtonHeight;
}

void CaptureDialog::paintContent(Painter& painter, const Rect& rect) {
  painter.drawText(rect, prompt_, {theme::kBodyFont, theme::kText, TextAlign::Left, true});
}

KeyCaptureDialog::KeyCaptureDialog(const std::wstring& name, CaptureInput& input)
    : CaptureDialog(kKeyTitle, formatString(kKeyPrompt, name.c_str()), input) {}

std::optional<ViewpointTrigger> KeyCaptureDialog::ask(WidgetHost& host) {
  // Clears the trigger so a result from an earlier run is never returned.
  trigger_.reset();
  if (!runCapture(host, true)) return std::nullopt;
  return trigger_;
}

void KeyCaptureDialog::begin(const std::vector<input::ControllerDevice>& devices) { buttons_.begin(devices); }

bool KeyCaptureDialog::appMessage(int index, std::uintptr_t wParam, std::intptr_t lParam) {
  // Returning false leaves other message indexes to other handlers.
  if (index != kCaptureMessageIndex) return false;
  const input::KeyBinding key{static_cast<std::uint16_t>(wParam),
                              static_cast<std::uint16_t>(lParam & (input::kModifierLimit - 1))};
  // The hooks post only valid triggers; anything else is not from them.
  if (ended() || wParam > 0xFFFF || !input::isValidKeyBinding(key)) return true;
  // The leading flag is false for a key trigger; refresh below sets it to true for a controller
  // button.
  trigger_ = ViewpointTrigger{false, key, {}, input::keyBindingName(key)};
  end(static_cast<int>(DialogResult::Ok));
  return true;
}

bool KeyCaptureDialog::refresh(const std::vector<input::ControllerDevice>& devices) {
  // Passes the held keyboard modifiers so that a controller button can be captured together with
  // them.
  const std::optional<input::ButtonBinding> button = buttons_.refresh(devices, input().heldModifiers());
  if (!button) return false;
  trigger_ = ViewpointTrigger{true, {}, *button, input::buttonBindingName(*button, input::controllerNamesOf(devices))};
  return true;
}

AxisCaptureDialog::AxisCaptureDialog(unsigned axisId, CaptureInput& input)
    : CaptureDialog(kAxisTitle, formatString(kAxisPrompt, std::wstring(stringText(input::axisNameString(axisId))).c_str()),
                    input) {}

std::optional<input::AxisBinding> AxisCaptureDialog::ask(WidgetHost& host) {
  // Clears the binding so a result from an earlier run is never returned.
  binding_.reset();
  if (!runCapture(host, false)) return std::nullopt;
  return binding_;
}

void AxisCaptureDialog::begin(const std::vector<input::ControllerDevice>& devices) { axes_.begin(devices); }

bool AxisCaptureDialog::refresh(const std::vector<input::ControllerDevice>& devices) {
  // Overwritten on every step, so the binding stays empty until an axis is actually captured.
  binding_ = axes_.refresh(devices, input().heldModifiers());
  return binding_.has_value();
}

}  // namespace zelto::ui

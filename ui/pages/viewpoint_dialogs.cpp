/*
 * Implements ViewpointDialogs with the toolkit's modal dialogs, each run over the host window.
 * Messages and yes/no questions share one message dialog titled with the program's name, the other
 * questions each build their own dialog, and file paths are passed through to FileDialogs.
 */
#include "ui/pages/viewpoint_dialogs.h"

#include "resources/strings.h"
#include "ui/pages/curves_dialog.h"
#include "ui/pages/import_mode_dialog.h"
#include "ui/pages/name_dialog.h"

namespace zelto::ui {
namespace {

// String id of the message dialogs' title.
constexpr unsigned kProgramTitle = 103;

DialogResult runMessage(WidgetHost& host, MessageKind kind, const std::wstring& text) {
  MessageDialog dialog(kind, text, std::wstring(stringText(kProgramTitle)));
  return dialog.run(host);
}

}  // namespace

// For example, one filter with text "Text" and pattern "*.x" gives "Text\0*.x\0\0".
std::wstring systemFileFilter(const std::vector<FileFilter>& filters) {
  std::wstring out;
  for (const FileFilter& f : filters) {
    out += f.text;
    out += L'\0';
    out += f.pattern;
    out += L'\0';
  }
  out += L'\0';
  return out;
}

void ToolkitViewpointDialogs::show(const std::wstring& text) { runMessage(host_, MessageKind::Information, text); }

bool ToolkitViewpointDialogs::askYesNo(const std::wstring& question) {
  // Any answer other than Yes, including closing the dialog, counts as no.
  return runMessage(host_, MessageKind::Question, question) == DialogResult::Yes;
}

std::optional<std::wstring> ToolkitViewpointDialogs::askName(unsigned titleId, const std::wstring& current) {
  NameDialog dialog(titleId, current);
  return dialog.ask(host_);
}

std::optional<ViewpointTrigger> ToolkitViewpointDialogs::askTrigger(const std::wstring& viewpointName) {
  // The dialog receives the capture input used to read the key.
  KeyCaptureDialog dialog(viewpointName, capture_);
  return dialog.ask(host_);
}

std::optional<ViewpointGlide> ToolkitViewpointDialogs::askGlide(const Viewpoint& viewpoint) {
  // The viewpoint's current curve, easing and transition time fill the dialog in advance.
  CurvesDialog dialog(viewpoint.name, {viewpoint.curve, viewpoint.easing, viewpoint.transitionMs});
  return dialog.ask(host_);
}

// The dialog carries the question's text itself.
ImportMode ToolkitViewpointDialogs::askImportMode(const std::wstring&) {
  ImportModeDialog dialog;
  return dialog.ask(host_);
}

}  // namespace zelto::ui

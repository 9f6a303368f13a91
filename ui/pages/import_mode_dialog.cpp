/*
 * Asks whether an import should add to the existing viewpoints or replace them, using Add and
 * Replace buttons, and turns the dialog's result into an ImportMode.
 */
#include "ui/pages/import_mode_dialog.h"

#include "resources/strings.h"
#include "ui/theme.h"

namespace zelto::ui {
namespace {

constexpr unsigned kProgramTitle = 103, kAdd = 4402, kReplace = 4403, kQuestion = 4411;
// The buttons' results: Add answers as Yes, Replace as No; Escape cancels.
constexpr DialogResult kAddResult = DialogResult::Yes, kReplaceResult = DialogResult::No;
constexpr int kTextHeight = 180;

}  // namespace

ImportModeDialog::ImportModeDialog()
    : ModalDialog(std::wstring(stringText(kProgramTitle)),
                  {{std::wstring(stringText(kAdd)), kAddResult}, {std::wstring(stringText(kReplace)), kReplaceResult}},
                  DialogResult::Cancel) {}

ImportMode ImportModeDialog::ask(WidgetHost& host) {
  // Any result other than the Add or Replace result, including the default Cancel, gives
  // ImportMode::Cancel.
  switch (run(host)) {
    case kAddResult: return ImportMode::Add;
    case kReplaceResult: return ImportMode::Replace;
    default: return ImportMode::Cancel;
  }
}

int ImportModeDialog::designHeight(int) const {
  // Leaves room for the margins, a fixed 100 design units, the question text, one gap and the
  // button row.
  return 2 * theme::kMargin + 100 + kTextHeight + theme::kRowGap + theme::kButtonHeight;
}

void ImportModeDialog::paintContent(Painter& painter, const Rect& rect) {
  painter.drawText(rect, stringText(kQuestion), {theme::kBodyFont, theme::kText, TextAlign::Left, true});
}

}  // namespace zelto::ui

/*
 * Runs the viewpoint name dialog: a text field and OK/Cancel buttons on `ModalDialog`. Both OK and
 * Return go through `accept`, which ends the dialog only when the normalised name is not empty.
 * Otherwise it shows a warning and returns the focus to the field while the dialog stays open.
 * `ask` returns the normalised name after OK and nothing otherwise.
 */
#include "ui/pages/name_dialog.h"

#include "resources/strings.h"
#include "ui/keys.h"
#include "ui/theme.h"
#include "viewpoints/viewpoint.h"

namespace zelto::ui {
namespace {

constexpr unsigned kNameLabel = 4005, kNameRefused = 715, kProgramTitle = 103;
constexpr int kLabelWidth = 180;

std::vector<DialogButton> okCancel() {
  return {{dialogButtonText(DialogResult::Ok), DialogResult::Ok},
          {dialogButtonText(DialogResult::Cancel), DialogResult::Cancel}};
}

}  // namespace

NameDialog::NameDialog(unsigned titleId, const std::wstring& current)
    : ModalDialog(std::wstring(stringText(titleId)), okCancel(), DialogResult::Cancel), field_(add<TextInput>()) {
  field_.setText(current);
}

std::optional<std::wstring> NameDialog::ask(WidgetHost& host) {
  if (run(host) != DialogResult::Ok) return std::nullopt;
  return normaliseViewpointName(field_.text());
}

void NameDialog::setHost(WidgetHost* host) {
  ModalDialog::setHost(host);
  // The focus is taken only when this dialog is the host's top layer.
  if (host && host->topLayer() == this) host->setFocus(&field_);  // the user types at once
}

void NameDialog::accept() {
  if (!normaliseViewpointName(field_.text()).empty()) {
    end(static_cast<int>(DialogResult::Ok));
    return;
  }
  MessageDialog refusal(MessageKind::Warning, std::wstring(stringText(kNameRefused)),
                        std::wstring(stringText(kProgramTitle)));
  refusal.run(*host());
  // The warning dialog took the focus, so it is given back to the field for another try.
  host()->setFocus(&field_);
}

void NameDialog::clicked(Widget& widget) {
  // `button(0)` is OK, following the order in `okCancel`; every other button goes to the base
  // behaviour.
  if (&widget == &button(0)) {
    accept();
  } else {
    ModalDialog::clicked(widget);
  }
}

bool NameDialog::keyDown(int virtualKey) {
  if (virtualKey == keys::kReturn) {
    accept();
    return true;
  }
  return ModalDialog::keyDown(virtualKey);
}

void NameDialog::layoutContent(const Rect& rect) {
  const Scale s = scale();
  const int labelWidth = s.px(kLabelWidth);
  const int height = s.px(theme::kRowHeight);
  // The field fills the row to the right of the label's strip, which `paintContent` draws into.
  field_.setBounds({rect.x + labelWidth, rect.y, rect.width - labelWidth, height});
}

void NameDialog::paintContent(Painter& painter, const Rect& rect) {
  const Scale s = scale();
  painter.drawText({rect.x, rect.y, s.px(kLabelWidth), s.px(theme::kRowHeight)}, stringText(kNameLabel),
                   {theme::kBodyFont, theme::kText, TextAlign::Left});
}

}  // namespace zelto::ui

/*
 * Builds the key bindings page from a hint, a table and four buttons, and keeps the table and the
 * buttons' enabled state in step with the model. Each button or row activation is handed to the
 * owner with the selected row, then `refresh` reads the model again. The page also answers the
 * editor's dialog calls by running the toolkit's dialogs on its host. The Remove and Axis settings
 * clicks record `menuAnchor_` before the request, so a menu the editor opens during it appears at
 * that button.
 */
#include "ui/pages/keybinds_page.h"

#include "resources/strings.h"
#include "ui/dialogs.h"
#include "ui/pages/axis_settings_dialog.h"
#include "ui/popup.h"
#include "ui/theme.h"

namespace zelto::ui {
namespace {

constexpr unsigned kHintText = 969, kCommandTitle = 960, kKeysTitle = 961, kSharedTitle = 962, kButtonsTitle = 3060,
                   kAxisTitle = 3061, kAddText = 4015, kRemoveText = 4016, kAxisSettingsText = 4017,
                   kResetText = 4018, kProgramTitle = 103;
constexpr int kHintHeight = 100;
constexpr int kButtonWidth = 320;
constexpr int kResetWidth = 400;

std::vector<TableColumn> columns() {
  return {{std::wstring(stringText(kCommandTitle)), 29},
          {std::wstring(stringText(kKeysTitle)), 20},
          {std::wstring(stringText(kButtonsTitle)), 21},
          {std::wstring(stringText(kAxisTitle)), 15},
          {std::wstring(stringText(kSharedTitle)), 15}};
}

std::wstring text(unsigned id) { return std::wstring(stringText(id)); }

}  // namespace

KeybindsPage::KeybindsPage(KeybindsModel& model, KeyBindingsOwner& owner, CaptureInput& input)
    : model_(model),
      owner_(owner),
      input_(input),
      hint_(add<Label>(text(kHintText), TextStyle{theme::kSecondaryFont, theme::kSecondaryText, TextAlign::Left, true})),
      table_(add<TableView>(columns(), listener())),
      add_(add<TextButton>(text(kAddText), listener(), true)),
      remove_(add<TextButton>(text(kRemoveText), listener())),
      axisSettings_(add<TextButton>(text(kAxisSettingsText), listener())),
      reset_(add<TextButton>(text(kResetText), listener())) {
  // Fills the table before the page is first shown, and sets the buttons for the table's initial
  // selection.
  refresh();
}

void KeybindsPage::refresh() {
  std::vector<std::vector<std::wstring>> rows = keybindRows(model_);
  // The rows are compared with what is shown, so the periodic refresh while the page is visible
  // leaves the table untouched when no cell changed.
  if (rows != shownRows_) {
    shownRows_ = rows;
    table_.setRows(std::move(rows));
  }
  // Runs even when the rows are the same, because the selection or a row's binding count may have
  // changed.
  updateButtons();
}

void KeybindsPage::updateButtons() {
  // A negative value means no row is selected.
  const int row = table_.selected();
  add_.setEnabled(row >= 0);
  // `keybindCount` returns 0 for a row that does not exist, so a negative row needs no separate
  // check here.
  remove_.setEnabled(keybindCount(model_, row) > 0);
  // Only axis rows with at least one binding qualify. Rows from `kCommandCount` up are axes, so
  // row 23 is axis 0.
  axisSettings_.setEnabled(row >= 0 && isAxisRow(row) && keybindCount(model_, row) > 0);
}

void KeybindsPage::boundsChanged() {
  const Scale s = scale();
  const Rect area = bounds();
  const int margin = s.px(theme::kMargin), gap = s.px(theme::kRowGap), button = s.px(theme::kButtonHeight);
  hint_.setBounds({area.x + margin, area.y, area.width - 2 * margin, s.px(kHintHeight)});
  // The buttons sit on one row at the bottom, and the table fills the space between the hint and
  // that row, leaving a group gap above the buttons.
  const int buttonsY = area.bottom() - margin - button;
  const int tableY = hint_.bounds().bottom() + gap;
  table_.setBounds({area.x + margin, tableY, area.width - 2 * margin, buttonsY - s.px(theme::kGroupGap) - tableY});
  int x = area.x + margin;
  // The three row buttons run left to right. At scale 1 they start at margin, margin+320+gap and
  // margin+640+2·gap.
  for (TextButton* b : {&add_, &remove_, &axisSettings_}) {
    b->setBounds({x, buttonsY, s.px(kButtonWidth), button});
    x += s.px(kButtonWidth) + gap;
  }
  // Reset is right-aligned in the same row.
  reset_.setBounds({area.right() - margin - s.px(kResetWidth), buttonsY, s.px(kResetWidth), button});
}

// The three row requests share this path through a member pointer. The row passed may be negative
// when nothing is selected, and the owner decides what that means.
void KeybindsPage::act(void (KeyBindingsOwner::*request)(int)) {
  (owner_.*request)(table_.selected());
  refresh();
}

void KeybindsPage::clicked(Widget& widget) {
  if (&widget == &add_) {
    act(&KeyBindingsOwner::addBinding);
  } else if (&widget == &remove_) {
    menuAnchor_ = &remove_;
    act(&KeyBindingsOwner::removeBinding);
  } else if (&widget == &axisSettings_) {
    menuAnchor_ = &axisSettings_;
    act(&KeyBindingsOwner::editAxisSettings);
  } else if (&widget == &reset_) {
    // Reset concerns the whole table, so it takes no row.
    owner_.resetBindingsToDefaults();
    refresh();
  }
}

void KeybindsPage::valueChanged(Widget& widget) {
  if (&widget == &table_) updateButtons();
}

void KeybindsPage::rowActivated(Widget& widget, int row) {
  // Only the table's activations count; a negative row has no binding to add to.
  if (&widget != &table_ || row < 0) return;
  owner_.addBinding(row);
  refresh();
}

std::optional<ViewpointTrigger> KeybindsPage::askTrigger(const std::wstring& name) {
  // Without a host, every question behaves as cancelled, and `askYesNo` answers no.
  if (!host()) return std::nullopt;
  KeyCaptureDialog dialog(name, input_);
  return dialog.ask(*host());
}

std::optional<input::AxisBinding> KeybindsPage::askAxis(unsigned axisId) {
  if (!host()) return std::nullopt;
  AxisCaptureDialog dialog(axisId, input_);
  return dialog.ask(*host());
}

std::optional<input::AxisBinding> KeybindsPage::askAxisSettings(unsigned axisId, const input::AxisBinding& binding,
                                                                const std::wstring& name) {
  if (!host()) return std::nullopt;
  AxisSettingsDialog dialog(axisId, binding, name, input_);
  return dialog.ask(*host());
}

std::optional<std::size_t> KeybindsPage::chooseFromMenu(const std::vector<std::wstring>& items) {
  if (!host()) return std::nullopt;
  // The menu opens at the button that last set the anchor, or at the table when none has.
  PopupMenu menu(items, menuAnchor_ ? menuAnchor_->bounds() : table_.bounds());
  const int chosen = menu.run(*host());
  // A negative result from the menu means it was dismissed.
  if (chosen < 0) return std::nullopt;
  return static_cast<std::size_t>(chosen);
}

void KeybindsPage::inform(const std::wstring& message) {
  if (!host()) return;
  MessageDialog dialog(MessageKind::Information, message, text(kProgramTitle));
  dialog.run(*host());
}

bool KeybindsPage::askYesNo(const std::wstring& question) {
  if (!host()) return false;
  MessageDialog dialog(MessageKind::Question, question, text(kProgramTitle));
  return dialog.run(*host()) == DialogResult::Yes;
}

}  // namespace zelto::ui

/*
 * Builds the viewpoints page from two panels that only show a ViewportsView and forward user
 * actions to the model. ViewportsPage reads one view from the model and passes it to PresetPanel
 * and AirportPanel. Each panel turns clicks, menu choices and the menu key, reported by its
 * ActionLists, into model calls, then runs its acted callback, which the page sets to refresh
 * itself. showRows keeps each list's selection stable between refreshes by remembering the last
 * current row the model named.
 */
#include "ui/pages/viewpoints_page.h"

#include <algorithm>
#include <array>

#include "resources/strings.h"
#include "ui/keys.h"
#include "ui/popup.h"
#include "ui/theme.h"

namespace zelto::ui {
namespace {

// Heading string ids, one for each kind in kKinds' order.
constexpr unsigned kKindNames[kViewKindCount] = {702, 703, 704};
constexpr unsigned kAirportCamerasHeading = 724, kExport = 4400, kImport = 4401;
// Column k of PresetPanel acts on kKinds[k], both for the view's lists and for the model calls.
constexpr ViewKind kKinds[kViewKindCount] = {ViewKind::Interior, ViewKind::Exterior, ViewKind::Static};

// The row menu: its items in order, with the action each asks for.
struct MenuItem {
  unsigned textId;
  ViewpointAction action;
};
// Add comes first because a menu over empty space offers only the first item.
constexpr MenuItem kRowMenu[] = {
    {707, ViewpointAction::Add},       {705, ViewpointAction::Rename},   {706, ViewpointAction::Delete},
    {3069, ViewpointAction::SetKey},   {3070, ViewpointAction::RemoveKey}, {720, ViewpointAction::EditCurves},
};

// Design lengths of the page.
constexpr int kHeadingHeight = 60;
constexpr int kSaveWidth = 520;
constexpr int kTransferWidth = 220;
// For example, a 1000 px page gives the lists 560 px and the airport panel 440 px.
constexpr int kPresetShare = 56;  // per cent of the page's height for the viewpoint lists

TextStyle headingStyle() { return {theme::kHeadingFont, theme::kText, TextAlign::Left}; }

// Keeps a list's selection where the user clicked until the model names another current row.
// Unchanged rows are left alone: a status tick that changes nothing repaints nothing.
void showRows(ActionList& list, std::vector<std::wstring> rows, int current, int& shownCurrent) {
  // Comparing with the list's current items avoids replacing them when nothing changed.
  const bool sameRows = rows == list.items();
  if (!sameRows) list.setItems(std::move(rows));
  // The selection is reset only when the rows or the model's current row change. A row the user
  // clicked therefore stays selected through refreshes that name the same current row.
  if (!sameRows || current != shownCurrent) list.setSelected(current);
  shownCurrent = current;
}

}  // namespace

// ---- ActionList ----

void ActionList::mouseDown(Point point, MouseButton button, bool doubleClick) {
  const int row = rowAt(point);
  // Focus moves to the list on any press, so the menu key and Return then act on it.
  if (host()) host()->setFocus(this);
  if (button == MouseButton::Right) {
    // A right click over a row selects it first, so the menu acts on the highlighted row. Over no
    // row the owner gets -1.
    if (row >= 0) setSelected(row);
    owner_.menuRequested(*this, row, point);
    return;
  }
  // A left click outside the rows does nothing.
  if (row < 0) return;
  ItemList::mouseDown(point, button, doubleClick);
  // The owner is told after the base list has selected the row, even if that row was already
  // selected.
  owner_.rowClicked(*this, row);
}

bool ActionList::keyDown(int virtualKey) {
  if (virtualKey == keys::kApps) {
    const Rect area = rowsArea();
    const int row = selected();
    // The menu opens under the selected row's bottom edge, allowing for scrolling. For row 2, row
    // height 40 and scroll 0, y is area.y + 120. With no selection it opens at the top of the rows
    // area.
    const int y = row >= 0 ? area.y + (row + 1) * rowHeight() - scrollTop() : area.y;
    // The menu opens a quarter of the way across, and never below the rows area.
    owner_.menuRequested(*this, row, {area.x + area.width / 4, std::min(y, area.bottom())});
    return true;
  }
  // Return acts like a click on the selected row.
  if (virtualKey == keys::kReturn && selected() >= 0) {
    owner_.rowClicked(*this, selected());
    return true;
  }
  return ItemList::keyDown(virtualKey);
}

// ---- PresetPanel ----

PresetPanel::PresetPanel(ViewportsModel& model, std::function<void()> acted)
    : model_(model), acted_(std::move(acted)) {
  // Made in reading order, which is the order of the focus under Tab.
  aircraftLine_ = &add<Label>(std::wstring(), TextStyle{theme::kBodyFont, theme::kText, TextAlign::Left});
  // Save stays hidden until show receives a non-empty label.
  save_ = &add<TextButton>(std::wstring(), static_cast<WidgetListener*>(this), true);
  save_->setVisible(false);
  export_ = &add<TextButton>(std::wstring(stringText(kExport)), static_cast<WidgetListener*>(this));
  import_ = &add<TextButton>(std::wstring(stringText(kImport)), static_cast<WidgetListener*>(this));
  for (int k = 0; k < kViewKindCount; ++k) {
    headings_[k] = &add<Label>(std::wstring(stringText(kKindNames[k])), headingStyle());
    lists_[k] = &add<ActionList>(static_cast<ActionList::Owner&>(*this));
    // Each kind's heading, list and + button are added together, so Tab moves through them column
    // by column.
    addButtons_[k] = &add<ImageButton>(ImageId::Plus, static_cast<WidgetListener*>(this));
  }
}

void PresetPanel::show(const ViewportsView& view) {
  aircraftLine_->setText(view.aircraftLine);
  for (int k = 0; k < kViewKindCount; ++k) {
    lists_[k]->setEmptyText(view.lists[k].emptyText);
    // The rows are passed by copy because showRows moves them into the list.
    showRows(*lists_[k], view.lists[k].rows, view.lists[k].current, shownCurrent_[k]);
    addButtons_[k]->setEnabled(view.lists[k].addable);
  }
  save_->setText(view.saveLabel);
  // An empty save label hides the button.
  save_->setVisible(!view.saveLabel.empty());
  export_->setEnabled(view.transferAllowed);
  import_->setEnabled(view.transferAllowed);
}

// The aircraft line with Save, Export and Import at its right; under it the three lists side by
// side, each under its heading with its + button beneath.
void PresetPanel::boundsChanged() {
  const Scale s = scale();
  const Rect b = bounds();
  const int margin = s.px(theme::kMargin), gap = s.px(theme::kGroupGap), rowGap = s.px(theme::kRowGap);
  const int button = s.px(theme::kButtonHeight);
  // Buttons are placed from the right edge inward: Import, then Export, then Save. The aircraft
  // line takes whatever width is left.
  int right = b.right() - margin;
  for (TextButton* t : {import_, export_}) {
    t->setBounds({right - s.px(kTransferWidth), b.y + margin, s.px(kTransferWidth), button});
    right -= s.px(kTransferWidth) + rowGap;
  }
  save_->setBounds({right - s.px(kSaveWidth), b.y + margin, s.px(kSaveWidth), button});
  right -= s.px(kSaveWidth) + gap;
  aircraftLine_->setBounds({b.x + margin, b.y + margin, right - b.x - margin, button});

  const int top = b.y + margin + button + gap;
  // Three equal columns separated by two group gaps.
  const int width = (b.width - 2 * margin - 2 * gap) / kViewKindCount;
  const int listTop = top + s.px(kHeadingHeight) + rowGap;
  // Room is left at the bottom for the + buttons and one row gap.
  const int listBottom = b.bottom() - button - rowGap;
  for (int k = 0; k < kViewKindCount; ++k) {
    const int x = b.x + margin + k * (width + gap);
    headings_[k]->setBounds({x, top, width, s.px(kHeadingHeight)});
    // The list height is clamped at 0 when the panel is too short.
    lists_[k]->setBounds({x, listTop, width, std::max(0, listBottom - listTop)});
    // Each + button is square, button-high, and centered under its list.
    addButtons_[k]->setBounds({x + (width - button) / 2, listBottom + rowGap, button, button});
  }
}

ViewKind PresetPanel::kindOf(const ActionList& list) const {
  for (int k = 0; k < kViewKindCount; ++k) {
    if (lists_[k] == &list) return kKinds[k];
  }
  // A list that does not belong to this panel maps to None.
  return ViewKind::None;
}

void PresetPanel::act(const std::function<void()>& operation) {
  operation();
  // acted_ runs after every operation. ViewportsPage passes refresh, so the page shows the
  // outcome.
  if (acted_) acted_();
}

void PresetPanel::clicked(Widget& widget) {
  if (&widget == save_) return act([this] { model_.saveCurrentPose(); });
  if (&widget == export_) return act([this] { model_.exportViewpoints(); });
  if (&widget == import_) return act([this] { model_.importViewpoints(); });
  for (int k = 0; k < kViewKindCount; ++k) {
    // Add ignores the row, so 0 is passed.
    if (&widget == addButtons_[k]) return act([this, k] { model_.viewpointAction(ViewpointAction::Add, kKinds[k], 0); });
  }
}

void PresetPanel::rowClicked(ActionList& list, int row) {
  const ViewKind kind = kindOf(list);
  // The row is never -1 here, because ActionList reports clicks only on rows.
  act([&] { model_.viewpointAction(ViewpointAction::GoTo, kind, static_cast<std::size_t>(row)); });
}

// Over a row the menu offers everything; over the empty part of a list only adding.
void PresetPanel::menuRequested(ActionList& list, int row, Point where) {
  if (!host()) return;
  const ViewKind kind = kindOf(list);
  // Over a row the menu offers every item. Over empty space it offers only the first item, Add.
  const std::size_t count = row >= 0 ? std::size(kRowMenu) : 1;
  std::vector<std::wstring> items;
  for (std::size_t i = 0; i < count; ++i) items.emplace_back(stringText(kRowMenu[i].textId));
  PopupMenu menu(std::move(items), {where.x, where.y, 1, 1});
  const int chosen = menu.run(*host());
  // A negative result means the menu was dismissed, so no action is taken.
  if (chosen < 0) return;
  // A row of -1 becomes 0. That happens only for Add, which ignores the row.
  act([&] { model_.viewpointAction(kRowMenu[chosen].action, kind, static_cast<std::size_t>(std::max(row, 0))); });
}

// ---- AirportPanel ----

AirportPanel::AirportPanel(ViewportsModel& model, std::function<void()> acted)
    : model_(model), acted_(std::move(acted)) {
  heading_ = &add<Label>(std::wstring(stringText(kAirportCamerasHeading)), headingStyle());
  airports_ = &add<ActionList>(static_cast<ActionList::Owner&>(*this));
  cameras_ = &add<ActionList>(static_cast<ActionList::Owner&>(*this));
}

void AirportPanel::show(const AirportPanelView& view) {
  // The status text stands in the airport list's place while there is one.
  airports_->setEmptyText(view.statusText);
  // While there is a status text, both lists are emptied with no current row. The airport list
  // shows the status text as its empty text.
  if (!view.statusText.empty()) {
    showRows(*airports_, {}, -1, shownAirport_);
    showRows(*cameras_, {}, -1, shownCamera_);
    return;
  }
  showRows(*airports_, view.airports, view.selectedAirport, shownAirport_);
  showRows(*cameras_, view.cameras, view.currentCamera, shownCamera_);
}

void AirportPanel::boundsChanged() {
  const Scale s = scale();
  const Rect b = bounds();
  const int margin = s.px(theme::kMargin), gap = s.px(theme::kGroupGap), rowGap = s.px(theme::kRowGap);
  heading_->setBounds({b.x + margin, b.y + gap, b.width - 2 * margin, s.px(kHeadingHeight)});
  const int top = b.y + gap + s.px(kHeadingHeight) + rowGap;
  // The list height is clamped at 0 when the panel is too short.
  const int height = std::max(0, b.bottom() - margin - top);
  // The airport and camera lists split the width into two equal halves, separated by one group
  // gap.
  const int width = (b.width - 2 * margin - gap) / 2;
  airports_->setBounds({b.x + margin, top, width, height});
  cameras_->setBounds({b.x + margin + width + gap, top, width, height});
}

void AirportPanel::rowClicked(ActionList& list, int row) {
  if (&list == airports_) {
    // Rows reach here only from clicks on existing rows, never -1.
    model_.selectAirport(static_cast<std::size_t>(row));
  } else {
    model_.goToAirportCamera(static_cast<std::size_t>(row));
  }
  if (acted_) acted_();
}

// ---- ViewportsPage ----

ViewportsPage::ViewportsPage(ViewportsModel& model) : model_(model) {
  // Both panels refresh the whole page after they act, so an operation in one panel also updates
  // the other.
  presets_ = &add<PresetPanel>(model, [this] { refresh(); });
  airports_ = &add<AirportPanel>(model, [this] { refresh(); });
  // Fills both panels once at construction, before any status tick arrives.
  refresh();
}

void ViewportsPage::refresh() {
  // One view is read per refresh, so both panels show the same state.
  const ViewportsView view = model_.view();
  presets_->show(view);
  airports_->show(view.airports);
}

void ViewportsPage::boundsChanged() {
  const Rect b = bounds();
  // The viewpoint panel gets kPresetShare per cent of the height. The airport panel gets the rest,
  // with no gap between them.
  const int presetHeight = b.height * kPresetShare / 100;
  presets_->setBounds({b.x, b.y, b.width, presetHeight});
  airports_->setBounds({b.x, b.y + presetHeight, b.width, b.height - presetHeight});
}

}  // namespace zelto::ui

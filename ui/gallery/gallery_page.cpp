/*
 * Builds the gallery page's widgets in its constructor. Each widget is made with add<>() and then
 * handed to place(), which records its address and its rectangle in design units. boundsChanged
 * later turns every recorded rectangle into pixels through the page's scale and shifts it by the
 * page's origin, so the whole layout follows any move or resize. The state grid makes one control
 * per row and column through a maker lambda for each row, then gives it that column's look. The
 * page also listens to its live controls: clicked and valueChanged match the sender against stored
 * pointers and append a line to reports_.
 */
#include "ui/gallery/gallery_page.h"

#include <functional>

#include "ui/theme.h"

namespace zelto::ui::gallery {
namespace {

// Five columns, matching the five names in kStateNames and the cases 0 to 4 that applyState
// handles.
constexpr int kStates = 5;
constexpr int kGridTop = 150;
constexpr int kRowPitch = 110;
constexpr int kLabelWidth = 300;
constexpr int kColumnLeft = 360;
constexpr int kColumnPitch = 404;
constexpr int kColumnWidth = 364;
// The last grid row starts at 150 + 50 + 6 * 110 = 860 and ends at 950, so the lower area at 1000
// starts below it.
constexpr int kLowerTop = 1000;
// The lower area ends at 1000 + 70 + 470 = 1540, and the dialogs end at 1620 + 640 = 2260, inside
// the design height of 2300.
constexpr int kDialogTop = 1620;

const wchar_t* const kStateNames[kStates] = {L"Normal", L"Hover", L"Pressed", L"Focused", L"Disabled"};

TextStyle heading() { return {theme::kHeadingFont, theme::kText, TextAlign::Left}; }
TextStyle secondary() { return {theme::kSecondaryFont, theme::kSecondaryText, TextAlign::Left}; }

// Gives a control the look of the grid column it stands in.
void applyState(Widget& widget, int state) {
  // Column 0 keeps the control's own look and column 4 disables it. The pressed column also sets
  // the first flag, so it carries the hover flag as well.
  if (state == 4) widget.setEnabled(false);
  else if (state > 0) widget.pinLook({state == 1 || state == 2, state == 2, state == 3});
}

std::vector<std::wstring> viewKinds() { return {L"Interior", L"Exterior", L"Static"}; }

}  // namespace

// Returns the same reference it was given, so a caller can add, place and keep a typed pointer in
// one expression, as liveList_ does.
template <class T>
T& GalleryPage::place(T& widget, const Rect& design) {
  placed_.push_back({&widget, design});
  return widget;
}

GalleryPage::GalleryPage() {
  place(add<Label>(L"Zelto widget gallery", TextStyle{theme::kTitleFont, theme::kText}), {40, 30, 1200, 70});
  addStateGrid();
  addLowerArea();
  addDialogs();
}

void GalleryPage::addStateGrid() {
  for (int s = 0; s < kStates; ++s)
    place(add<Label>(kStateNames[s], secondary()), {kColumnLeft + s * kColumnPitch, kGridTop, kColumnWidth, 40});
  using Maker = std::function<Widget&(GalleryPage&, int)>;
  // Each maker is called once per column with the column index, so the column can decide the
  // checked state, the value or the selection.
  const std::pair<const wchar_t*, Maker> rows[] = {
      {L"Primary button", [](GalleryPage& p, int) -> Widget& { return p.add<TextButton>(L"Save", &p, true); }},
      {L"Button", [](GalleryPage& p, int) -> Widget& { return p.add<TextButton>(L"Export", &p); }},
      {L"Check box", [](GalleryPage& p, int s) -> Widget& {
         auto& box = p.add<CheckBox>(L"Reverse", &p);
         // Columns 0, 2 and 4 are checked; columns 1 and 3 are not.
         box.setChecked(s % 2 == 0);
         return box;
       }},
      {L"Switch", [](GalleryPage& p, int s) -> Widget& {
         auto& toggle = p.add<ToggleSwitch>(s % 2 == 0 ? L"On" : L"Off", &p);
         toggle.setOn(s % 2 == 0);
         return toggle;
       }},
      {L"Slider", [](GalleryPage& p, int s) -> Widget& {
         auto& slider = p.add<Slider>(SliderRange{0, 100, 1}, &p);
         // Gives 20, 35, 50, 65 and 80 across the five columns.
         slider.setValue(20 + 15 * s);
         return slider;
       }},
      {L"Segments", [](GalleryPage& p, int s) -> Widget& {
         auto& segments = p.add<SegmentedControl>(viewKinds(), &p);
         // Selects segments 0, 1, 2, 0 and 1 across the columns.
         segments.setSelected(s % 3);
         return segments;
       }},
      {L"Dropdown", [](GalleryPage& p, int) -> Widget& {
         return p.add<Dropdown>(std::vector<std::wstring>{L"Smooth", L"Linear", L"Sharp"}, &p);
       }},
  };
  int row = 0;
  for (const auto& [name, make] : rows) {
    // Row 0 sits at y 200 and row 6, the dropdown, at 860.
    const int y = kGridTop + 50 + row * kRowPitch;
    place(add<Label>(name, TextStyle{theme::kBodyFont, theme::kSecondaryText}), {40, y, kLabelWidth, 90});
    for (int s = 0; s < kStates; ++s) {
      Widget& widget = make(*this, s);
      applyState(widget, s);
      // Rows 2 and 3 are the check box and the switch. Their cells are 40 units narrower, 324
      // instead of 364.
      const bool square = row == 2 || row == 3;
      place(widget, {kColumnLeft + s * kColumnPitch, y, square ? kColumnWidth - 40 : kColumnWidth, 90});
    }
    ++row;
  }
}

void GalleryPage::addLowerArea() {
  place(add<Label>(L"Lists", heading()), {40, kLowerTop, 500, 60});
  // The list is kept so liveList() can reach it. Its items are set after it is placed.
  liveList_ = &place(add<ItemList>(this), {40, kLowerTop + 70, 520, 470});
  std::vector<std::wstring> items;
  const wchar_t* names[] = {L"Captain's seat", L"First officer", L"Overhead panel", L"Pedestal",
                            L"Wing view left", L"Wing view right", L"Tail", L"Gear bay", L"Cabin"};
  for (const wchar_t* n : names) items.emplace_back(n);
  liveList_->setItems(items);
  liveList_->setSelected(1);
  auto& table = place(add<TableView>(std::vector<TableColumn>{{L"Command", 40}, {L"Keys", 30}, {L"Shared with", 30}}, this),
                      {600, kLowerTop + 70, 760, 470});
  table.setRows({{L"Pan left", L"Left", L"(none)"}, {L"Pan right", L"Right", L"(none)"},
                 {L"Zoom in", L"Num +", L"Wheel up"}, {L"Zoom out", L"Num -", L"Wheel down"},
                 {L"Next viewpoint", L"Tab", L"(none)"}});
  table.setSelected(2);
  // The table is pinned to the focused look, so its frame is drawn in the accent colour.
  table.pinLook({false, false, true});

  place(add<Label>(L"Open dropdown", heading()), {1400, kLowerTop, 440, 60});
  auto& open = place(add<Dropdown>(viewKinds(), this), {1400, kLowerTop + 70, 440, 90});
  open.pinLook({false, false, true});
  auto& menu = place(add<MenuList>(viewKinds(), 1), {1400, kLowerTop + 168, 440, 260});
  (void)menu;
  // clicked recognises this button by its address; clicks on any other control are ignored.
  questionButton_ = &place(add<TextButton>(L"Ask a question", this), {1400, kLowerTop + 450, 440, 90});

  place(add<Label>(L"Text and live controls", heading()), {1880, kLowerTop, 480, 60});
  liveInput_ = &place(add<TextInput>(this), {1880, kLowerTop + 70, 480, 90});
  liveInput_->setText(L"Final approach");
  liveSwitch_ = &place(add<ToggleSwitch>(L"Live switch", this), {1880, kLowerTop + 180, 480, 90});
  liveSlider_ = &place(add<Slider>(SliderRange{0, 10, 1}, this), {1880, kLowerTop + 290, 480, 90});
  liveSlider_->setValue(5);
  auto& image = place(add<ImageButton>(ImageId::Plus, this), {1880, kLowerTop + 400, 90, 90});
  (void)image;
  place(add<ImageButton>(ImageId::Gear, this), {1990, kLowerTop + 400, 90, 90});
  // place returns the widget itself, so the third image button is disabled in the same statement.
  place(add<ImageButton>(ImageId::Minus, this), {2100, kLowerTop + 400, 90, 90}).setEnabled(false);
}

void GalleryPage::addDialogs() {
  struct Kind {
    MessageKind kind;
    const wchar_t* text;
  };
  const Kind kinds[] = {
      {MessageKind::Information, L"The viewpoints were saved."},
      {MessageKind::Warning, L"The aircraft has no viewpoints yet."},
      {MessageKind::Question, L"Reset every key binding to its default?"},
      {MessageKind::Error, L"The file could not be read."},
  };
  // Four dialogs side by side at x 40, 630, 1220 and 1810; the last one ends at 2380, inside the
  // design width of 2400.
  for (int i = 0; i < 4; ++i)
    place(add<MessageDialog>(kinds[i].kind, kinds[i].text, L"Zelto"), {40 + i * 590, kDialogTop, 570, 640});
}

void GalleryPage::boundsChanged() {
  const Scale s = scale();
  // Design rectangles are scaled first and then shifted by the page's own origin, so the layout
  // stays right wherever the host puts the page.
  for (const Placed& p : placed_) p.widget->setBounds(s.px(p.design).offset(bounds().x, bounds().y));
}

void GalleryPage::clicked(Widget& widget) {
  // Does nothing without a host, because the dialog needs one to run.
  if (&widget != questionButton_ || !host()) return;
  MessageDialog question(MessageKind::Question, L"Keep this viewpoint?", L"Zelto");
  lastAnswer_ = question.run(*host());
  // Any result other than Yes is recorded as "answer no".
  reports_.push_back(lastAnswer_ == DialogResult::Yes ? L"answer yes" : L"answer no");
}

void GalleryPage::valueChanged(Widget& widget) {
  if (&widget == liveSwitch_) {
    reports_.push_back(liveSwitch_->on() ? L"switch on" : L"switch off");
  } else if (&widget == liveSlider_) {
    reports_.push_back(L"slider " + std::to_wstring(static_cast<int>(liveSlider_->value())));
  } else if (&widget == liveInput_) {
    // Typing only updates typedText_ and adds no line to reports_.
    typedText_ = liveInput_->text();
  }
}

}  // namespace zelto::ui::gallery

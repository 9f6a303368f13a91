/*
 * Lets the user pick a view kind and an input group with two segmented controls, then shows the
 * six camera parameters for that pair as slider rows. Positions are given in design units through
 * a DesignLayout, which maps them to pixels on every placement and resize. showChoice is the
 * central step: it sets each row's range and visibility, packs the visible rows into two columns,
 * resizes the two lower cards and reloads the values, in that order. Slider moves are snapped and
 * written back through the model, and the row shows what was actually stored.
 */
#include "ui/pages/camera_page.h"

#include <string>

#include "resources/strings.h"
#include "ui/pages/page_cards.h"
#include "ui/theme.h"

namespace zelto::ui {
namespace {

constexpr unsigned kCameraHeading = 4019;
constexpr unsigned kInputHeading = 4020;
constexpr unsigned kSpeedColumn = 4021;
constexpr unsigned kWeightColumn = 4022;
constexpr unsigned kFirstRowName = 4023;
constexpr unsigned kFirstViewKindName = 702;
constexpr unsigned kFirstInputGroupName = 4029;

constexpr unsigned kMetresPerSecond = 400;
constexpr unsigned kDegreesPerPixel = 401;
constexpr unsigned kZoomPerSecond = 402;
constexpr unsigned kWeight = 403;
constexpr unsigned kDegreesPerSecond = 404;
constexpr unsigned kZoomPerNotch = 405;

constexpr int kSelectorCardTop = 40;
constexpr int kSelectorCardHeight = 250;
constexpr int kRowsCardTop = 330;
// Top of the first slider row in design units: the rows card's top plus the card's inner offset.
constexpr int kFirstRowTop = kRowsCardTop + kCardFirstRowTop;

std::wstring text(unsigned id) { return std::wstring(stringText(id)); }

// Reads consecutive string ids, so names(first, 3) gives the texts of first, first + 1 and first +
// 2.
std::vector<std::wstring> names(unsigned first, int count) {
  std::vector<std::wstring> out;
  for (int i = 0; i < count; ++i) out.push_back(text(first + i));
  return out;
}

TextStyle headingStyle() { return {theme::kHeadingFont, theme::kText, TextAlign::Left}; }
TextStyle columnStyle() { return {FontId::Heading, theme::kSecondaryText, TextAlign::Left}; }

// Relies on the enum order: the first three parameters are the speeds, and the rest are weights.
bool isSpeed(CameraParameter parameter) { return static_cast<int>(parameter) < 3; }

// For the mouse group, pan and zoom use per-pixel and per-notch formats instead of per-second
// ones. Any parameter not listed uses the weight format.
unsigned formatOf(CameraParameter parameter, InputGroup group) {
  const bool mouse = group == InputGroup::Mouse;
  switch (parameter) {
    case CameraParameter::TranslationSpeed: return kMetresPerSecond;
    case CameraParameter::PanSpeed: return mouse ? kDegreesPerPixel : kDegreesPerSecond;
    case CameraParameter::ZoomSpeed: return mouse ? kZoomPerNotch : kZoomPerSecond;
    default: return kWeight;
  }
}

}  // namespace

CameraPage::CameraPage(CameraPageModel& model) : model_(model) {
  layout_.place(add<Label>(text(kCameraHeading), headingStyle()),
                {kLeftColumn + kCardPadding, kSelectorCardTop + kCardHeadingTop, kCardInner, 60});
  // The pointer is kept so that valueChanged can tell a selector change apart from a slider move.
  viewKinds_ = &layout_.place(add<SegmentedControl>(names(kFirstViewKindName, kViewKindCount), listener()),
                              {kLeftColumn + kCardPadding, kSelectorCardTop + 110, kCardInner, theme::kSegmentHeight});
  layout_.place(add<Label>(text(kInputHeading), headingStyle()),
                {kRightColumn + kCardPadding, kSelectorCardTop + kCardHeadingTop, kCardInner, 60});
  inputGroups_ = &layout_.place(add<SegmentedControl>(names(kFirstInputGroupName, kInputGroupCount), listener()),
                                {kRightColumn + kCardPadding, kSelectorCardTop + 110, kCardInner, theme::kSegmentHeight});
  // Speeds down the left column, weights down the right, each under its column heading.
  for (int column = 0; column < 2; ++column) {
    const int left = column == 0 ? kLeftColumn : kRightColumn;
    layout_.place(add<Label>(text(column == 0 ? kSpeedColumn : kWeightColumn), columnStyle()),
                  {left + kCardPadding, kRowsCardTop + kCardHeadingTop, kCardInner, 60});
    for (int i = 0; i < 3; ++i) {
      // Parameters 0 to 2 go to the speed column and 3 to 5 to the weight column. The rows are
      // created here but placed later, in placeRows.
      const int p = column * 3 + i;
      rows_[p] = &add<SliderRow>(text(kFirstRowName + p), listener());
    }
  }
  // Without this call the rows would have no range, no visibility, no position and no value.
  showChoice();
}

ViewKind CameraPage::viewKind() const { return viewKindOfIndex(viewKinds_->selected()); }

// Casts the segment index straight to the enum, so the segment names must follow InputGroup's
// order.
InputGroup CameraPage::inputGroup() const { return static_cast<InputGroup>(inputGroups_->selected()); }

void CameraPage::choose(ViewKind kind, InputGroup group) {
  viewKinds_->setSelected(viewKindIndex(kind));
  inputGroups_->setSelected(static_cast<int>(group));
  // Calls showChoice directly rather than relying on setSelected to notify the listener.
  showChoice();
}

void CameraPage::refresh() {
  // Takes one snapshot of the settings so that all rows show the same state.
  const CameraSettings settings = model_.cameraSettings();
  for (int p = 0; p < kCameraParameterCount; ++p) showValue(static_cast<CameraParameter>(p), settings);
}

void CameraPage::showValue(CameraParameter parameter, const CameraSettings& settings) {
  const double value = settings.forKind(viewKind())[inputGroup()][parameter];
  // The slider takes the raw value, and the formatted text uses the unit chosen for this parameter
  // and group.
  row(parameter).show(value, formatString(formatOf(parameter, inputGroup()), value));
}

void CameraPage::showChoice() {
  for (int p = 0; p < kCameraParameterCount; ++p) {
    const auto parameter = static_cast<CameraParameter>(p);
    const SnapRange grid = cameraParameterRange(viewKind(), inputGroup(), parameter);
    row(parameter).slider().setRange({grid.min, grid.max, grid.step});
    // A row is shown only when the chosen input group stores that parameter.
    row(parameter).setVisible(isStoredCameraParameter(inputGroup(), parameter));
  }
  placeRows();
  refresh();
}

// The rows offered close up under their column headings.
void CameraPage::placeRows() {
  // Counts the visible rows per column so they close up without gaps. For example, two visible
  // speed rows sit at kFirstRowTop and kFirstRowTop + kPitch.
  int shown[2] = {0, 0};
  for (int p = 0; p < kCameraParameterCount; ++p) {
    const auto parameter = static_cast<CameraParameter>(p);
    if (!row(parameter).visible()) continue;
    const int column = isSpeed(parameter) ? 0 : 1;
    const int left = column == 0 ? kLeftColumn : kRightColumn;
    layout_.place(row(parameter), {left + kCardPadding, kFirstRowTop + shown[column]++ * SliderRow::kPitch, kCardInner,
                                   SliderRow::kHeight});
  }
  const int rows = std::max(shown[0], shown[1]);
  // Both cards take the height of the taller column. For three rows this is kCardFirstRowTop + 3 *
  // kPitch, minus one row gap, plus kCardPadding.
  const int height = kFirstRowTop - kRowsCardTop + rows * SliderRow::kPitch - theme::kRowGap + kCardPadding;
  speedCard_ = {kLeftColumn, kRowsCardTop, kCardWidth, height};
  weightCard_ = {kRightColumn, kRowsCardTop, kCardWidth, height};
  // Re-maps every placed widget, since rows may have moved or changed visibility.
  layout_.apply(bounds(), scale());
  invalidate();
}

void CameraPage::boundsChanged() { layout_.apply(bounds(), scale()); }

void CameraPage::paintSelf(Painter& painter) {
  const Scale s = scale();
  // The card rects are in design units; bounds and scale let paintCard map them to pixels as the
  // layout does.
  paintCard(painter, {kLeftColumn, kSelectorCardTop, kCardWidth, kSelectorCardHeight}, bounds(), s);
  paintCard(painter, {kRightColumn, kSelectorCardTop, kCardWidth, kSelectorCardHeight}, bounds(), s);
  paintCard(painter, speedCard_, bounds(), s);
  paintCard(painter, weightCard_, bounds(), s);
}

// A moved slider's value is snapped onto its grid and stored; the row shows what was stored.
void CameraPage::valueChanged(Widget& widget) {
  // A selector change rebuilds the ranges, visibility and positions of every row, not just the
  // values.
  if (&widget == viewKinds_ || &widget == inputGroups_) {
    showChoice();
    return;
  }
  for (int p = 0; p < kCameraParameterCount; ++p) {
    const auto parameter = static_cast<CameraParameter>(p);
    if (&widget != &row(parameter).slider()) continue;
    // Works on a fresh copy from the model and stores it only when setCameraParameter reports a
    // change. Either way the row is redrawn from those settings, so it shows the snapped value.
    CameraSettings settings = model_.cameraSettings();
    if (setCameraParameter(settings, viewKind(), inputGroup(), parameter, row(parameter).slider().value()))
      model_.storeCameraSettings(settings);
    showValue(parameter, settings);
  }
}

}  // namespace zelto::ui

/*
 * Lets the user choose a viewpoint glide's curve, easing form and transition time, with a preview
 * that draws the eased curve. The constructor creates the dropdown, segmented control and slider,
 * then loads them from the given glide. glide() reads all three controls back on every call, so
 * the controls hold the only state. Any change invalidates the dialog, and paintContent redraws
 * the caption, preview and time text from the current choice. It uses rectangles that
 * layoutContent must have set first.
 */
#include "ui/pages/curves_dialog.h"

#include <cmath>
#include <vector>

#include "camera/transitions.h"
#include "resources/strings.h"
#include "ui/theme.h"

namespace zelto::ui {
namespace {

constexpr unsigned kFirstCurveName = 800, kFirstFormName = 810, kTransitionText = 813, kTitle = 814,
                   kTimeFormat = 815, kTimeLabel = 4006;
constexpr int kPreviewHeight = 300;
constexpr int kLabelWidth = 300;
constexpr int kValueWidth = 200;
constexpr int kPreviewSegments = 48;

// Loads count consecutive string resources starting at first, so item i of the list names enum
// value i.
std::vector<std::wstring> names(unsigned first, std::uint32_t count) {
  std::vector<std::wstring> out;
  for (std::uint32_t i = 0; i < count; ++i) out.emplace_back(stringText(first + i));
  return out;
}

std::vector<DialogButton> okCancel() {
  return {{dialogButtonText(DialogResult::Ok), DialogResult::Ok},
          {dialogButtonText(DialogResult::Cancel), DialogResult::Cancel}};
}

}  // namespace

CurvesDialog::CurvesDialog(const std::wstring& viewpointName, const ViewpointGlide& glide)
    : ModalDialog(formatString(kTitle, viewpointName.c_str()), okCancel(), DialogResult::Cancel),
      curves_(add<Dropdown>(names(kFirstCurveName, camera::kCurveCount), listener())),
      forms_(add<SegmentedControl>(names(kFirstFormName, camera::kEasingCount), listener())),
      time_(add<Slider>(SliderRange{kTransitionMsRange.min, kTransitionMsRange.max, kTransitionMsRange.step}, listener())) {
  // Enum values serve as list indices, which matches the name lists built from consecutive string
  // ids.
  curves_.setSelected(static_cast<int>(glide.curve));
  forms_.setSelected(static_cast<int>(glide.easing));
  time_.setValue(glide.transitionMs);
}

std::optional<ViewpointGlide> CurvesDialog::ask(WidgetHost& host) {
  // Any result other than Ok yields nothing; otherwise the glide is read from the controls as the
  // user left them.
  if (run(host) != DialogResult::Ok) return std::nullopt;
  return glide();
}

ViewpointGlide CurvesDialog::glide() const {
  return {static_cast<std::uint32_t>(curves_.selected()), static_cast<std::uint32_t>(forms_.selected()),
          time_.value()};
}

void CurvesDialog::valueChanged(Widget&) { invalidate(); }

int CurvesDialog::designHeight(int) const {
  return 2 * theme::kMargin + 100 + 3 * theme::kRowHeight + kPreviewHeight + 4 * theme::kRowGap +
         theme::kButtonHeight;
}

void CurvesDialog::layoutContent(const Rect& rect) {
  const Scale s = scale();
  const int row = s.px(theme::kRowHeight), gap = s.px(theme::kRowGap);
  // With width 1001 and gap 20, half is 490. The dropdown is 490 wide, and the forms start at x +
  // 510 with a width of 491, taking the odd pixel.
  const int half = (rect.width - gap) / 2;
  curves_.setBounds({rect.x, rect.y, half, row});
  forms_.setBounds({rect.x + half + gap, rect.y, rect.width - half - gap, s.px(theme::kSegmentHeight)});
  caption_ = {rect.x, rect.y + row + gap, rect.width, row};
  // The preview follows the caption directly, and the time row comes one gap below the preview.
  preview_ = {rect.x, caption_.bottom(), rect.width, s.px(kPreviewHeight)};
  const int timeY = preview_.bottom() + gap;
  const int labelWidth = s.px(kLabelWidth), valueWidth = s.px(kValueWidth);
  timeLabel_ = {rect.x, timeY, labelWidth, row};
  time_.setBounds({rect.x + labelWidth, timeY, rect.width - labelWidth - valueWidth, row});
  timeValue_ = {rect.right() - valueWidth, timeY, valueWidth, row};
}

void CurvesDialog::paintContent(Painter& painter, const Rect&) {
  const ViewpointGlide g = glide();
  const std::wstring curve(stringText(kFirstCurveName + g.curve)), form(stringText(kFirstFormName + g.easing));
  painter.drawText(caption_, formatString(kTransitionText, curve.c_str(), form.c_str()),
                   {theme::kBodyFont, theme::kText, TextAlign::Left});
  paintCurve(painter);
  painter.drawText(timeLabel_, stringText(kTimeLabel), {theme::kBodyFont, theme::kText, TextAlign::Left});
  painter.drawText(timeValue_, formatString(kTimeFormat, g.transitionMs), {theme::kBodyFont, theme::kText, TextAlign::Right});
}

// The eased progress over time: time runs to the right, progress upwards.
void CurvesDialog::paintCurve(Painter& painter) const {
  const Scale s = scale();
  const int corner = s.px(theme::kCorner);
  painter.fillRoundRect(preview_, corner, theme::kCard);
  painter.strokeRoundRect(preview_, corner, std::max(1, s.px(theme::kOutlineWidth)), theme::kOutline);
  const Rect area = preview_.inset(s.px(theme::kControlPadding), s.px(theme::kControlPadding));
  const ViewpointGlide g = glide();
  // Screen y grows downwards, so the eased value is measured up from the area's bottom: f = 0 lies
  // on the bottom edge and f = 1 on the top. For i = 24, t = 0.5 and x = area.x + round(0.5 *
  // width).
  auto pointAt = [&](int i) {
    const double t = static_cast<double>(i) / kPreviewSegments;
    const double f = camera::ease(g.curve, g.easing, t);
    return Point{area.x + static_cast<int>(std::lround(t * area.width)),
                 area.bottom() - static_cast<int>(std::lround(f * area.height))};
  };
  Point from = pointAt(0);
  for (int i = 1; i <= kPreviewSegments; ++i) {
    const Point to = pointAt(i);
    // The stroke is 3 scaled pixels wide and never thinner than one pixel.
    painter.drawLine(from, to, std::max(1, s.px(3)), theme::kAccent);
    from = to;
  }
}

}  // namespace zelto::ui

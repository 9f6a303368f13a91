/*
 * Edits one axis binding in a modal dialog with three check boxes for its flags and two sliders
 * for deadzone and high zone, all filled from the binding in the constructor. edited() builds a
 * new binding from the controls as they stand, and ask() returns it only when the dialog closes
 * with Ok. While the dialog is the host's top layer it runs an animation that recomputes the live
 * line from the current controllers and the edited binding on each step. Labels, percent values,
 * the explanation and the live line are painted into rectangles that layoutContent computes.
 */
#include "ui/pages/axis_settings_dialog.h"

#include <cmath>

#include "input/controller_capture.h"
#include "resources/strings.h"
#include "ui/theme.h"

namespace zelto::ui {
namespace {

constexpr unsigned kTitle = 3073, kPercentFormat = 3066, kSliderText = 4009, kIdlesLowText = 4010,
                   kReverseText = 4011, kDeadzoneLabel = 4012, kHighZoneLabel = 4013, kExplanation = 4014;
constexpr int kWidth = 1500;
constexpr int kTitleHeight = 100;
constexpr int kCheckRow = 70;
constexpr int kLabelWidth = 260;
constexpr int kValueWidth = 140;
constexpr int kTextLineHeight = 42;
constexpr int kExplanationLines = 2;

std::vector<DialogButton> okCancel() {
  return {{dialogButtonText(DialogResult::Ok), DialogResult::Ok},
          {dialogButtonText(DialogResult::Cancel), DialogResult::Cancel}};
}

// Rounds to the nearest whole percent, e.g. 12.6 becomes 13, so the painted value and the stored
// value agree.
std::uint8_t percentOf(const Slider& slider) { return static_cast<std::uint8_t>(std::lround(slider.value())); }

}  // namespace

// Members initialise in declaration order, so the references below bind to the children that add()
// creates, one after another.
AxisSettingsDialog::AxisSettingsDialog(unsigned axisId, const input::AxisBinding& binding, const std::wstring& name,
                                       CaptureInput& input)
    : ModalDialog(formatString(kTitle, name.c_str()), okCancel(), DialogResult::Cancel),
      axisId_(axisId),
      binding_(binding),
      input_(input),
      slider_(add<CheckBox>(std::wstring(stringText(kSliderText)), listener())),
      idlesLow_(add<CheckBox>(std::wstring(stringText(kIdlesLowText)), listener())),
      reverse_(add<CheckBox>(std::wstring(stringText(kReverseText)), listener())),
      deadzone_(add<Slider>(SliderRange{0, input::kMaxZonePercent, 1}, listener())),
      highZone_(add<Slider>(SliderRange{0, input::kMaxZonePercent, 1}, listener())) {
  slider_.setChecked(binding.flags & input::kAxisSlider);
  idlesLow_.setChecked(binding.flags & input::kAxisIdlesLow);
  reverse_.setChecked(binding.flags & input::kAxisReverse);
  // Idles low applies only to a slider axis, so the box is enabled only while Slider is checked;
  // valueChanged keeps this in step afterwards.
  idlesLow_.setEnabled(slider_.checked());
  deadzone_.setValue(binding.deadzone);
  highZone_.setValue(binding.highZone);
  // Fills the live line before the first paint rather than waiting for the first animation step.
  updateLiveLine();
}

std::optional<input::AxisBinding> AxisSettingsDialog::ask(WidgetHost& host) {
  // Any result other than Ok, including the default Cancel, yields nothing.
  if (run(host) != DialogResult::Ok) return std::nullopt;
  return edited();
}

input::AxisBinding AxisSettingsDialog::edited() const {
  // Starts from the original so every field the dialog does not show is carried over unchanged.
  input::AxisBinding out = binding_;
  // Flags are rebuilt only from the three boxes, so other bits in the original flags are dropped.
  // A disabled but checked Idles low box still sets its bit.
  out.flags = static_cast<std::uint8_t>((slider_.checked() ? input::kAxisSlider : 0) |
                                        (reverse_.checked() ? input::kAxisReverse : 0) |
                                        (idlesLow_.checked() ? input::kAxisIdlesLow : 0));
  out.deadzone = percentOf(deadzone_);
  out.highZone = percentOf(highZone_);
  return out;
}

void AxisSettingsDialog::hostChanged() {
  ModalDialog::hostChanged();
  // Animates only while this dialog is the top layer; a null host starts nothing.
  if (host() && host()->topLayer() == this) host()->startAnimation(*this);
}

bool AxisSettingsDialog::animate(double) {
  // Returning false stops the animation once the dialog has ended.
  if (ended()) return false;
  updateLiveLine();
  return true;
}

void AxisSettingsDialog::updateLiveLine() {
  std::wstring line = input::axisLiveLine(input_.controllers(), edited(), axisId_);
  // Skips the repaint when the text is unchanged, which is the usual case on most timer steps.
  if (line == liveLine_) return;
  liveLine_ = std::move(line);
  invalidate();
}

void AxisSettingsDialog::valueChanged(Widget& widget) {
  if (&widget == &slider_) idlesLow_.setEnabled(slider_.checked());
  updateLiveLine();
  // Repaints even when the live line is the same, because the percent values painted beside the
  // sliders have changed.
  invalidate();
}

int AxisSettingsDialog::designWidth() const { return kWidth; }

int AxisSettingsDialog::designHeight(int) const {
  // Sums the stack that layoutContent builds: three check rows, two slider rows, the explanation
  // lines plus the live line, and the gaps, with margins, the title and the button row around
  // them.
  return 2 * theme::kMargin + kTitleHeight + 3 * kCheckRow + 2 * theme::kRowHeight +
         (kExplanationLines + 1) * kTextLineHeight + 5 * theme::kRowGap + theme::kGroupGap + theme::kButtonHeight;
}

void AxisSettingsDialog::layoutContent(const Rect& rect) {
  const Scale s = scale();
  const int check = s.px(kCheckRow), row = s.px(theme::kRowHeight), gap = s.px(theme::kRowGap);
  const int line = s.px(kTextLineHeight);
  int y = rect.y;
  for (CheckBox* box : {&slider_, &idlesLow_, &reverse_}) {
    box->setBounds({rect.x, y, rect.width, check});
    y += check;
  }
  y += gap;
  const int labelWidth = s.px(kLabelWidth), valueWidth = s.px(kValueWidth);
  // Puts a fixed-width label on the left and the value on the right, with the slider filling the
  // space between. For example, a 1400 px wide rect at scale 1 gives a slider 1400 - 260 - 140 =
  // 1000 px wide.
  auto sliderRow = [&](Slider& slider, Rect& label, Rect& value) {
    label = {rect.x, y, labelWidth, row};
    slider.setBounds({rect.x + labelWidth, y, rect.width - labelWidth - valueWidth, row});
    value = {rect.right() - valueWidth, y, valueWidth, row};
    y += row + gap;
  };
  sliderRow(deadzone_, deadzoneLabel_, deadzoneValue_);
  sliderRow(highZone_, highZoneLabel_, highZoneValue_);
  // The explanation is given two lines' height because it is drawn with wrapping enabled.
  explanation_ = {rect.x, y, rect.width, kExplanationLines * line};
  y += explanation_.height + gap;
  live_ = {rect.x, y, rect.width, line};
}

// Only the text is drawn here; the check boxes and sliders paint themselves as children.
void AxisSettingsDialog::paintContent(Painter& painter, const Rect&) {
  const TextStyle label{theme::kBodyFont, theme::kText, TextAlign::Left};
  const TextStyle value{theme::kBodyFont, theme::kText, TextAlign::Right};
  painter.drawText(deadzoneLabel_, stringText(kDeadzoneLabel), label);
  painter.drawText(deadzoneValue_, formatString(kPercentFormat, static_cast<int>(percentOf(deadzone_))), value);
  painter.drawText(highZoneLabel_, stringText(kHighZoneLabel), label);
  painter.drawText(highZoneValue_, formatString(kPercentFormat, static_cast<int>(percentOf(highZone_))), value);
  painter.drawText(explanation_, stringText(kExplanation),
                   {theme::kSecondaryFont, theme::kSecondaryText, TextAlign::Left, true});
  painter.drawText(live_, liveLine_, {theme::kBodyFont, theme::kAccent, TextAlign::Left});
}

}  // namespace zelto::ui

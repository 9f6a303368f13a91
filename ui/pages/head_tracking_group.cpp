/*
 * Builds the head-tracking controls on a panel and keeps shown_ as the settings they display. show
 * loads settings into the controls without calling the owner. valueChanged copies shown_, applies
 * the one control that fired and, if anything differs, passes the result through change to the
 * changed_ callback. The port field is handled apart: its text is parsed and committed only on
 * Return or when focus leaves it, through commitPort. The layout is recomputed from design units
 * on every bounds change.
 */
#include "ui/pages/head_tracking_group.h"

#include <charconv>
#include <optional>
#include <string>

#include "resources/strings.h"
#include "ui/keys.h"
#include "ui/pages/page_area.h"
#include "ui/theme.h"

namespace zelto::ui {
namespace {

using headtrack::HeadTrackSettings;
using headtrack::kAxisCount;

constexpr unsigned kHeadingText = 4240, kOnText = 4241, kExteriorText = 4242, kPortText = 4243,
                   kAllAddressesText = 4244, kFollowText = 4245, kInvertText = 4246, kFirstAxisText = 4247,
                   kSmoothingText = 4253, kMillisecondsText = 4254, kOffText = 4255;
// The smoothing slider steps in 10 ms from 0 up to the maximum, so its values stay on that grid.
constexpr int kSmoothingStepMs = 10;

// Design units from the group's top-left corner: the heading, then rows on a pitch of their own.
constexpr int kHeadingHeight = 60;
constexpr int kRowPitch = theme::kRowHeight + theme::kRowGap;
constexpr int kFirstRowTop = kHeadingHeight + theme::kRowGap;
constexpr int kColumnWidth = kPageColumnWidth;
constexpr int kRowLabelWidth = 140;  // "Follow", "Invert": the axes get the room
constexpr int kPortLabelWidth = 300;
constexpr int kPortFieldWidth = 240;
// On the 10-unit grid, so that neighbours meet without overlapping at any scale.
constexpr int kAxisWidth =
    (kPageDesignSize.width - 2 * theme::kMargin - kRowLabelWidth) / kAxisCount / theme::kGrid * theme::kGrid;

// The two columns sit side by side, separated by the group gap; column 1 starts one column width
// plus a gap to the right of column 0.
int columnLeft(int column) { return theme::kMargin + column * (kColumnWidth + theme::kGroupGap); }
int rowTop(int row) { return kFirstRowTop + row * kRowPitch; }
Rect cell(int column, int row) { return {columnLeft(column), rowTop(row), kColumnWidth, theme::kRowHeight}; }
// The axis boxes start right of the 140-unit row label, each kAxisWidth wide and on the same rows
// as their labels.
Rect axisCell(int row, int axis) {
  return {theme::kMargin + kRowLabelWidth + axis * kAxisWidth, rowTop(row), kAxisWidth, theme::kRowHeight};
}

std::wstring text(unsigned id) { return std::wstring(stringText(id)); }

// Accepts only a non-empty run of ASCII digits whose value is between 1 and 65535. For example,
// "08080" gives 8080, while "70000", "", "-1" and "80 " give nothing.
std::optional<std::uint16_t> portOf(const std::wstring& typed) {
  std::string digits;
  for (wchar_t c : typed) {
    if (c < L'0' || c > L'9') return std::nullopt;
    digits += static_cast<char>(c);
  }
  unsigned value = 0;
  // Each character is already known to be a digit, so it fits in a char. from_chars reports values
  // too large for unsigned, and those are rejected with the rest.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value < 1 || value > 65535)
    return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

void HeadTrackingGroup::PortField::focusLost() {
  // The base class handles the focus loss first, then the group commits whatever was typed.
  TextInput::focusLost();
  group_.commitPort();
}

HeadTrackingGroup::HeadTrackingGroup(Changed changed)
    : changed_(std::move(changed)),
      heading_(add<Label>(text(kHeadingText), TextStyle{theme::kHeadingFont, theme::kText, TextAlign::Left})),
      on_(add<ToggleSwitch>(text(kOnText), static_cast<WidgetListener*>(this))),
      exterior_(add<ToggleSwitch>(text(kExteriorText), static_cast<WidgetListener*>(this))),
      portLabel_(add<Label>(text(kPortText), TextStyle{theme::kBodyFont, theme::kText, TextAlign::Left})),
      port_(add<PortField>(*this)),
      allAddresses_(add<ToggleSwitch>(text(kAllAddressesText), static_cast<WidgetListener*>(this))),
      followLabel_(add<Label>(text(kFollowText), TextStyle{theme::kBodyFont, theme::kText, TextAlign::Left})),
      invertLabel_(add<Label>(text(kInvertText), TextStyle{theme::kBodyFont, theme::kText, TextAlign::Left})) {
  // Reading order for Tab: the follow row's boxes, then the invert row's.
  for (int axis = 0; axis < kAxisCount; ++axis)
    follow_[axis] = &add<CheckBox>(text(kFirstAxisText + axis), static_cast<WidgetListener*>(this));
  for (int axis = 0; axis < kAxisCount; ++axis)
    invert_[axis] = &add<CheckBox>(text(kFirstAxisText + axis), static_cast<WidgetListener*>(this));
  smoothing_ = &add<SliderRow>(text(kSmoothingText), static_cast<WidgetListener*>(this));
  smoothing_->slider().setRange({0, headtrack::kMaxSmoothingMs, kSmoothingStepMs});
  show(shown_);
}

void HeadTrackingGroup::show(const HeadTrackSettings& settings) {
  shown_ = settings;
  // A switch is set only when it differs from the settings, so a matching switch is left
  // untouched. The port text, boxes and slider are always reset, which discards any uncommitted
  // typing.
  if (on_.on() != settings.on) on_.setOn(settings.on);
  if (exterior_.on() != settings.exterior) exterior_.setOn(settings.exterior);
  if (allAddresses_.on() != settings.allAddresses) allAddresses_.setOn(settings.allAddresses);
  port_.setText(std::to_wstring(settings.port));
  for (int axis = 0; axis < kAxisCount; ++axis) {
    follow_[axis]->setChecked(settings.axisOn[axis]);
    invert_[axis]->setChecked(settings.inverted[axis]);
  }
  showSmoothing(settings.smoothingMs);
}

void HeadTrackingGroup::showSmoothing(int ms) {
  // A value of 0 shows the off text; any other value goes into the milliseconds format.
  smoothing_->show(ms, ms == 0 ? text(kOffText) : formatString(kMillisecondsText, ms));
}

void HeadTrackingGroup::boundsChanged() {
  const Scale s = scale();
  // Every rectangle is given in design units from the group's top-left corner and is scaled and
  // moved with the group's bounds.
  const auto place = [&](Widget& widget, const Rect& design) { widget.setBounds(pageRect(bounds(), s, design)); };
  place(heading_, {theme::kMargin, 0, kPageDesignSize.width - 2 * theme::kMargin, kHeadingHeight});
  place(on_, cell(0, 0));
  place(exterior_, cell(1, 0));
  place(portLabel_, {columnLeft(0), rowTop(1), kPortLabelWidth, theme::kRowHeight});
  place(port_, {columnLeft(0) + kPortLabelWidth, rowTop(1), kPortFieldWidth, theme::kRowHeight});
  place(allAddresses_, cell(1, 1));
  place(followLabel_, {theme::kMargin, rowTop(2), kRowLabelWidth, theme::kRowHeight});
  place(invertLabel_, {theme::kMargin, rowTop(3), kRowLabelWidth, theme::kRowHeight});
  for (int axis = 0; axis < kAxisCount; ++axis) {
    place(*follow_[axis], axisCell(2, axis));
    place(*invert_[axis], axisCell(3, axis));
  }
  place(*smoothing_, {columnLeft(0), rowTop(4), kColumnWidth, SliderRow::kHeight});
}

bool HeadTrackingGroup::keyDown(int virtualKey) {
  // Return is handled only while the port field has focus and the group has a host. Any other key
  // returns false, leaving it unhandled.
  if (virtualKey != keys::kReturn || !host() || host()->focus() != &port_) return false;
  commitPort();
  return true;
}

void HeadTrackingGroup::commitPort() {
  const std::optional<std::uint16_t> port = portOf(port_.text());
  // An invalid or unchanged port puts the port in force back into the field and tells nobody. For
  // example, typing 0 while 4242 is in force shows 4242 again.
  if (!port || *port == shown_.port) {
    port_.setText(std::to_wstring(shown_.port));
    return;
  }
  HeadTrackSettings next = shown_;
  next.port = *port;
  change(next);
}

void HeadTrackingGroup::valueChanged(Widget& widget) {
  // Starts from the shown settings and copies only the control that fired, so one call changes at
  // most one field.
  HeadTrackSettings next = shown_;
  if (&widget == &on_) next.on = on_.on();
  if (&widget == &exterior_) next.exterior = exterior_.on();
  if (&widget == &allAddresses_) next.allAddresses = allAddresses_.on();
  for (int axis = 0; axis < kAxisCount; ++axis) {
    if (&widget == follow_[axis]) next.axisOn[axis] = follow_[axis]->checked();
    if (&widget == invert_[axis]) next.inverted[axis] = invert_[axis]->checked();
  }
  if (&widget == &smoothing_->slider()) {
    // The slider value is converted to whole milliseconds, and the label is updated at once,
    // before the owner is told.
    next.smoothingMs = static_cast<int>(smoothing_->slider().value());
    showSmoothing(next.smoothingMs);
  }
  if (next == shown_) return;  // the port field's typing waits to be confirmed
  change(next);
}

void HeadTrackingGroup::change(const HeadTrackSettings& next) {
  // shown_ is updated before the callback, so the next change builds on this one even if the owner
  // never calls show.
  shown_ = next;
  changed_(next);
}

}  // namespace zelto::ui

/*
 * Shows and edits the per-effect levels of the target the model names, as slider rows in two cards
 * below a caption card. The constructor places every control through layout_ in design units and
 * fills the rows from the model; boundsChanged reapplies that layout. target_ holds what is on
 * screen. refresh redraws only when the model's whole target differs, and a slider change is
 * written through the model and then shown.
 */
#include "ui/pages/effects_page.h"

#include <cmath>

#include "resources/strings.h"
#include "ui/pages/page_cards.h"
#include "ui/theme.h"

namespace zelto::ui {
namespace {

constexpr unsigned kViewpointCaption = 4130;
constexpr unsigned kAircraftCaption = 4131;
constexpr unsigned kOtherViewCaption = 4132;
constexpr unsigned kBodyGroup = 4133;
constexpr unsigned kAircraftGroup = 4134;
constexpr unsigned kOff = 4135;
constexpr unsigned kLevel = 4136;
constexpr unsigned kFirstEffectName = 4120;
constexpr unsigned kFirstViewKindName = 702;

// The names follow the effects' own order: Inertia 4120 ... Engine vibration 4129.
unsigned nameOf(Effect effect) { return kFirstEffectName + static_cast<unsigned>(effect); }

constexpr int kBodyRows = 4;
constexpr Rect kCaptionCard{kLeftColumn, 40, 1890, 150};
constexpr int kGroupTop = 230;
constexpr int kFirstRowTop = kGroupTop + kCardFirstRowTop;
// Both group cards get the height of six rows, the right column's count: from the group top to the
// first row, then six pitches less the last gap, plus padding.
constexpr int kGroupHeight = kFirstRowTop - kGroupTop + 6 * SliderRow::kPitch - theme::kRowGap + kCardPadding;

std::wstring captionOf(const EffectsTarget& target) {
  if (!effectsApplyTo(target.kind)) return std::wstring(stringText(kOtherViewCaption));
  const std::wstring kind(stringText(kFirstViewKindName + viewKindIndex(target.kind)));
  // A viewpoint id of 0 means the aircraft's own levels for that view kind.
  if (target.viewpointId != 0) return formatString(kViewpointCaption, kind.c_str(), target.viewpointName.c_str());
  return formatString(kAircraftCaption, kind.c_str());
}

}  // namespace

std::wstring effectLevelText(unsigned level) {
  return level == 0 ? std::wstring(stringText(kOff)) : formatString(kLevel, level);
}

EffectsPage::EffectsPage(EffectsPageModel& model)
    : model_(model),
      caption_(layout_.place(add<Label>(std::wstring(), TextStyle{theme::kBodyFont, theme::kSecondaryText,
                                                                  TextAlign::Left, true}),
                             {kLeftColumn + kCardPadding, kCaptionCard.y + 25, kCaptionCard.width - 2 * kCardPadding, 100})) {
  const TextStyle heading{theme::kHeadingFont, theme::kText, TextAlign::Left};
  for (int i = 0; i < kEffectCount; ++i) {
    const bool body = i < kBodyRows;
    const int left = (body ? kLeftColumn : kRightColumn) + kCardPadding;
    // Each card's heading is placed once, before its first row: at i = 0 for the body card and at
    // i = 4 for the aircraft card.
    if (i == 0 || i == kBodyRows)
      layout_.place(add<Label>(std::wstring(stringText(body ? kBodyGroup : kAircraftGroup)), heading),
                    {left, kGroupTop + kCardHeadingTop, kCardInner, 60});
    const Effect effect = kEffectsPageOrder[i];
    // For example, i = 6 is the right column's third row: rowIndex is 2 and its top is
    // kFirstRowTop + 2 * kPitch.
    const int rowIndex = body ? i : i - kBodyRows;
    auto& row = layout_.place(add<SliderRow>(std::wstring(stringText(nameOf(effect))), listener()),
                              {left, kFirstRowTop + rowIndex * SliderRow::kPitch, kCardInner, SliderRow::kHeight});
    row.slider().setRange({0, kMaxEffectLevel, 1});
    // rows_ is indexed by Effect value, not by page order, so row e pairs with levels[e].
    rows_[static_cast<int>(effect)] = &row;
  }
  show(model_.effectsTarget());
}

void EffectsPage::refresh() {
  EffectsTarget target = model_.effectsTarget();
  // The comparison covers kind, id, name and levels, so levels changed elsewhere also cause a
  // redraw.
  if (target != target_) show(target);
}

void EffectsPage::show(const EffectsTarget& target) {
  target_ = target;
  caption_.setText(captionOf(target));
  const bool apply = effectsApplyTo(target.kind);
  for (int e = 0; e < kEffectCount; ++e) {
    const unsigned level = apply ? target.levels.levels[e] : 0;
    rows_[e]->show(level, effectLevelText(level));
    rows_[e]->setEnabled(apply);
    rows_[e]->slider().setEnabled(apply);  // a focused slider takes keys whatever its row says
  }
}

// The change goes to what the page shows; when that is gone meanwhile, the page shows what is there.
void EffectsPage::valueChanged(Widget& widget) {
  for (int e = 0; e < kEffectCount; ++e) {
    if (&widget != &rows_[e]->slider()) continue;
    EffectsTarget now = model_.effectsTarget();
    // Only kind and id are compared. When the target has moved or no longer carries effects, the
    // edit is dropped and the model's current state is shown.
    if (now.kind != target_.kind || now.viewpointId != target_.viewpointId || !effectsApplyTo(now.kind)) {
      show(now);
      return;
    }
    // The slider value is rounded to a whole level. Showing the stored target afterwards keeps
    // target_ equal to what the model holds.
    now.levels.levels[e] = static_cast<std::uint8_t>(std::lround(rows_[e]->slider().value()));
    model_.storeEffectLevels(now);
    show(now);
  }
}

void EffectsPage::boundsChanged() { layout_.apply(bounds(), scale()); }

void EffectsPage::paintSelf(Painter& painter) {
  const Scale s = scale();
  paintCard(painter, kCaptionCard, bounds(), s);
  paintCard(painter, {kLeftColumn, kGroupTop, kCardWidth, kGroupHeight}, bounds(), s);
  paintCard(painter, {kRightColumn, kGroupTop, kCardWidth, kGroupHeight}, bounds(), s);
}

}  // namespace zelto::ui

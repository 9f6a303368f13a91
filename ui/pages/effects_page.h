// The effects page: the levels of the ten camera effects that the camera uses now, those of the
// selected interior or exterior viewpoint or, with none selected, the aircraft's for that view.
// A caption says which; in any other view the sliders rest, disabled.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/buttons.h"
#include "ui/pages/design_layout.h"
#include "ui/pages/slider_row.h"
#include "ui/widget.h"
#include "viewpoints/effect_levels.h"

namespace zelto::ui {

// Only the interior and exterior views carry effects.
constexpr bool effectsApplyTo(ViewKind kind) { return kind == ViewKind::Interior || kind == ViewKind::Exterior; }

// Whose levels the page edits.
struct EffectsTarget {
  ViewKind kind = ViewKind::None;  // Interior or Exterior; any other: the effects do not apply
  std::uint32_t viewpointId = 0;   // the selected viewpoint; 0: the aircraft's levels of the kind
  std::wstring viewpointName;
  EffectLevels levels;
  friend bool operator==(const EffectsTarget&, const EffectsTarget&) = default;
};

// What the page reads and changes. The program stores the levels in the viewpoint or the aircraft
// that effectsTarget() names, saves them with the aircraft and hands them to the camera.
class EffectsPageModel {
 public:
  virtual EffectsTarget effectsTarget() const = 0;
  virtual void storeEffectLevels(const EffectsTarget& target) = 0;

 protected:
  ~EffectsPageModel() = default;
};

// The sliders in the page's order: body and eyes first, then the aircraft.
inline constexpr std::array<Effect, kEffectCount> kEffectsPageOrder = {
    Effect::Inertia,    Effect::Stiffness,    Effect::GazeHold,        Effect::HorizonHold,
    Effect::Touchdown,  Effect::GroundRumble, Effect::EngineVibration, Effect::Turbulence,
    Effect::StallBuffet, Effect::StallJolt};

class EffectsPage : public Panel, private WidgetListener {
 public:
  explicit EffectsPage(EffectsPageModel& model);

  // Reads the target again: the view, the selected viewpoint or the aircraft may have changed.
  void refresh();

  const std::wstring& caption() const { return caption_.text(); }
  SliderRow& row(Effect effect) { return *rows_[static_cast<int>(effect)]; }
  const EffectsTarget& target() const { return target_; }

 protected:
  void boundsChanged() override;
  void paintSelf(Painter& painter) override;

 private:
  void valueChanged(Widget& widget) override;
  WidgetListener* listener() { return this; }
  void show(const EffectsTarget& target);

  EffectsPageModel& model_;
  DesignLayout layout_;
  Label& caption_;
  std::array<SliderRow*, kEffectCount> rows_{};  // by Effect
  EffectsTarget target_;
};

// "Off" at 0, else the level.
std::wstring effectLevelText(unsigned level);

}  // namespace zelto::ui

// Easing curves of the glides between viewpoints, and their text labels.
//
// A glide's progress f = ease(curve, easing, t) runs from 0 at t = 0 to 1 at t = 1. The same
// functions draw the curve previews of the user interface, and the labels ("CubicOut") are the
// older text viewpoint format's names of a transition.
//
// Dependency-free, so that the viewpoint files and the user interface can use it beside the
// camera engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelto::camera {

// A glide's curve; the values are those the viewpoint files store.
enum class Curve : std::uint32_t { Instant = 0, Sinusoidal, Quadratic, Cubic, Quartic, Quintic,
                                   Exponential, Circular };
inline constexpr std::uint32_t kCurveCount = 8;
// Which end of the curve is eased.
enum class Easing : std::uint32_t { In = 0, InOut, Out };
inline constexpr std::uint32_t kEasingCount = 3;

// The In form of a curve for t in [0, 1]; a value outside the curve table is the straight line t.
double curveValue(std::uint32_t curve, double t);

// The eased progress in [0, 1] for a progress t (clamped to [0, 1]). Instant is 1 whatever t;
// an easing outside the table is the straight line.
double ease(std::uint32_t curve, std::uint32_t easing, double t);
inline double ease(Curve curve, Easing easing, double t) {
  return ease(static_cast<std::uint32_t>(curve), static_cast<std::uint32_t>(easing), t);
}

struct Transition {
  Curve curve = Curve::Cubic;
  Easing easing = Easing::Out;
  bool operator==(const Transition&) const = default;
};

// "Instant" for the Instant curve, else the curve's name run together with the easing's
// ("CubicOut"). Values outside the tables give an empty label.
std::wstring transitionLabel(std::uint32_t curve, std::uint32_t easing);
// The first curve and easing (in table order) whose label equals `text` without regard to case;
// nothing when none does, and the caller keeps its defaults.
std::optional<Transition> parseTransitionLabel(std::wstring_view text);

}  // namespace zelto::camera

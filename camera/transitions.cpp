/*
 * Evaluates the glide curves and their eased forms, and converts a curve and easing pair to and
 * from its label. ease clamps the progress and builds the Out and InOut forms from curveValue's In
 * form. parseTransitionLabel tries every pair's transitionLabel in table order.
 */
#include "camera/transitions.h"

#include <algorithm>
#include <cmath>

namespace zelto::camera {

namespace {

constexpr double kHalfPi = 1.57079632679489661923;

// Table order; the parser's first match follows it.
constexpr const wchar_t* kCurveNames[kCurveCount] = {L"Instant",   L"Sinusoidal",  L"Quadratic",
                                                     L"Cubic",     L"Quartic",     L"Quintic",
                                                     L"Exponential", L"Circular"};
constexpr const wchar_t* kEasingNames[kEasingCount] = {L"In", L"InOut", L"Out"};

wchar_t asciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool equalIgnoringCase(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return asciiLower(x) == asciiLower(y); });
}

}  // namespace

double curveValue(std::uint32_t curve, double t) {
  switch (static_cast<Curve>(curve)) {
    case Curve::Instant: return 1.0;
    // At t = 0.5 this gives about 0.293.
    case Curve::Sinusoidal: return 1.0 - std::cos(t * kHalfPi);
    case Curve::Quadratic: return t * t;
    case Curve::Cubic: return t * t * t;
    case Curve::Quartic: return (t * t) * (t * t);
    case Curve::Quintic: return (t * t) * (t * t) * t;
    // Jumps from 0 to 2^-10 just after t = 0: the classic curve, not smoothed.
    case Curve::Exponential: return t <= 0 ? 0.0 : std::exp2(10.0 * (t - 1.0));
    // The max keeps the square root defined when t slips above 1.
    case Curve::Circular: return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t));
  }
  return t;
}

double ease(std::uint32_t curve, std::uint32_t easing, double t) {
  // This is checked before clamping, so Instant is 1 even for a NaN or negative t.
  if (curve == static_cast<std::uint32_t>(Curve::Instant)) return 1.0;
  // NaN counts as the start, so that a broken progress never moves the camera anywhere odd.
  t = t > 0 ? std::min(t, 1.0) : 0.0;
  switch (static_cast<Easing>(easing)) {
    case Easing::In: return curveValue(curve, t);
    case Easing::InOut:
      // Each half uses the curve squeezed into half the range: Quadratic at t = 0.25 gives 0.25 /
      // 2 = 0.125, and at t = 0.75 gives 1 - 0.125 = 0.875.
      return t < 0.5 ? curveValue(curve, 2 * t) / 2 : 1.0 - curveValue(curve, 2 - 2 * t) / 2;
    // Cubic Out at t = 0.5 gives 1 - 0.125 = 0.875.
    case Easing::Out: return 1.0 - curveValue(curve, 1.0 - t);
  }
  return t;
}

std::wstring transitionLabel(std::uint32_t curve, std::uint32_t easing) {
  if (curve >= kCurveCount || easing >= kEasingCount) return {};
  // The easing is ignored, so all three Instant pairs share one label.
  if (curve == static_cast<std::uint32_t>(Curve::Instant)) return kCurveNames[curve];
  return std::wstring(kCurveNames[curve]) + kEasingNames[easing];
}

std::optional<Transition> parseTransitionLabel(std::wstring_view text) {
  for (std::uint32_t curve = 0; curve < kCurveCount; ++curve) {
    for (std::uint32_t easing = 0; easing < kEasingCount; ++easing) {
      // Because Instant's easings share a label, parsing "instant" gives Instant with In; case
      // folding covers ASCII letters only.
      if (equalIgnoringCase(transitionLabel(curve, easing), text)) {
        return Transition{static_cast<Curve>(curve), static_cast<Easing>(easing)};
      }
    }
  }
  return std::nullopt;
}

}  // namespace zelto::camera

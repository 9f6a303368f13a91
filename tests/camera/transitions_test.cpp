#include "camera/transitions.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace zelto::camera {
namespace {

constexpr std::uint32_t kInstant = static_cast<std::uint32_t>(Curve::Instant);

// The project's copy, else the shared test data beside a checkout (or beside its worktrees).
std::filesystem::path referenceTable() {
  const std::filesystem::path name = "easing/penner_reference_values.csv";
  const std::filesystem::path source = ZELTO_SOURCE_DIR;
  if (std::filesystem::exists(source / "testdata" / name)) return source / "testdata" / name;
  for (std::filesystem::path up = source.parent_path(); !up.empty() && up != up.parent_path();
       up = up.parent_path()) {
    if (std::filesystem::exists(up / "shared" / "testdata" / name)) return up / "shared" / "testdata" / name;
  }
  return source / "testdata" / name;
}

// Columns of the reference table: function (Penner's name), t, the value from npm `eases` 1.0.8,
// the value from jquery.easing 1.4.1. Penner's curve names map onto ours: sine = Sinusoidal,
// quad = Quadratic, cubic = Cubic, quart = Quartic, quint = Quintic, expo = Exponential,
// circ = Circular; his suffixes In, Out and InOut are our forms of the same names. Both
// libraries special-case expo at t = 0 (and 1) exactly as our Exponential does.
TEST(EaseTest, MatchesTheIndependentReferenceValues) {
  const std::map<std::string, Curve> curves = {
      {"sine", Curve::Sinusoidal}, {"quad", Curve::Quadratic},     {"cubic", Curve::Cubic},
      {"quart", Curve::Quartic},   {"quint", Curve::Quintic},      {"expo", Curve::Exponential},
      {"circ", Curve::Circular}};
  const std::map<std::string, Easing> forms = {{"In", Easing::In}, {"InOut", Easing::InOut}, {"Out", Easing::Out}};

  std::ifstream file(referenceTable());
  ASSERT_TRUE(file) << referenceTable();
  std::string line;
  std::getline(file, line);
  ASSERT_EQ(line.rfind("function,t,eases_1_0_8,jquery_easing_1_4_1", 0), 0u);
  std::map<std::string, int> rowsPerFunction;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string function, t, eases, jquery;
    std::getline(fields, function, ',');
    std::getline(fields, t, ',');
    std::getline(fields, eases, ',');
    std::getline(fields, jquery, ',');
    const std::size_t split = function.find_first_of("IO");
    ASSERT_NE(split, std::string::npos) << line;
    ASSERT_TRUE(curves.count(function.substr(0, split)) && forms.count(function.substr(split))) << line;
    const double value = ease(curves.at(function.substr(0, split)), forms.at(function.substr(split)), std::stod(t));
    EXPECT_NEAR(value, std::stod(eases), 1e-12) << line;
    EXPECT_NEAR(value, std::stod(jquery), 1e-12) << line;
    ++rowsPerFunction[function];
  }
  EXPECT_EQ(rowsPerFunction.size(), 21u) << "seven curves in three forms";
  for (const auto& [function, rows] : rowsPerFunction) EXPECT_EQ(rows, 41) << function;
}

TEST(EaseTest, EdgeCases) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (std::uint32_t curve = 1; curve < kCurveCount; ++curve) {
    for (std::uint32_t easing = 0; easing < kEasingCount; ++easing) {
      SCOPED_TRACE(testing::Message() << "curve " << curve << " easing " << easing);
      EXPECT_NEAR(ease(curve, easing, 0), 0, 1e-15);
      EXPECT_NEAR(ease(curve, easing, 1), 1, 1e-15);
      // Outside [0, 1] the value of the nearest end; a NaN progress stays at the start.
      EXPECT_EQ(ease(curve, easing, -0.3), ease(curve, easing, 0));
      EXPECT_EQ(ease(curve, easing, -1e300), ease(curve, easing, 0));
      EXPECT_EQ(ease(curve, easing, 1.7), ease(curve, easing, 1));
      EXPECT_EQ(ease(curve, easing, nan), ease(curve, easing, 0));
      // Monotonic: a glide never turns back.
      for (int i = 1; i <= 200; ++i) EXPECT_GE(ease(curve, easing, i / 200.0), ease(curve, easing, (i - 1) / 200.0));
    }
    // In-out is continuous at half time and is half way there (the circle stands vertical there,
    // so one step of t below half moves it by 1e-8).
    EXPECT_NEAR(ease(curve, 1, 0.5), 0.5, 1e-15) << curve;
    EXPECT_NEAR(ease(curve, 1, std::nextafter(0.5, 0.0)), 0.5, 1e-7) << curve;
  }
  for (double t : {-1.0, 0.0, 0.3, 1.0, 2.0, nan}) {
    for (std::uint32_t easing : {0u, 1u, 2u, 9u}) EXPECT_EQ(ease(kInstant, easing, t), 1.0) << t;
  }
  // The classic exponential is not smoothed at its start.
  EXPECT_EQ(ease(Curve::Exponential, Easing::In, 0), 0.0);
  EXPECT_NEAR(ease(Curve::Exponential, Easing::In, 0.01), 0.00105, 0.000005);
  // Values outside the tables fall back to the straight line (clamped).
  EXPECT_DOUBLE_EQ(curveValue(8, 0.3), 0.3);
  EXPECT_DOUBLE_EQ(ease(99, 2, 0.3), 0.3);
  EXPECT_DOUBLE_EQ(ease(3, 3, 0.3), 0.3);
  EXPECT_EQ(ease(3, 7, 1.5), 1.0);
  EXPECT_EQ(ease(3, 7, -0.5), 0.0);
}

TEST(TransitionLabelTest, LabelsAndTheirParsing) {
  struct Case {
    std::uint32_t curve, easing;
    const wchar_t* label;
  };
  for (const Case& c : {Case{3, 2, L"CubicOut"}, Case{0, 0, L"Instant"}, Case{0, 2, L"Instant"},
                        Case{1, 1, L"SinusoidalInOut"}, Case{6, 0, L"ExponentialIn"},
                        Case{7, 2, L"CircularOut"}, Case{8, 0, L""}, Case{3, 3, L""}}) {
    EXPECT_EQ(transitionLabel(c.curve, c.easing), c.label) << c.curve << "," << c.easing;
  }
  // Every label reads back as itself, except Instant, which is always (Instant, In).
  for (std::uint32_t curve = 0; curve < kCurveCount; ++curve) {
    for (std::uint32_t easing = 0; easing < kEasingCount; ++easing) {
      const std::optional<Transition> parsed = parseTransitionLabel(transitionLabel(curve, easing));
      ASSERT_TRUE(parsed);
      EXPECT_EQ(static_cast<std::uint32_t>(parsed->curve), curve);
      EXPECT_EQ(static_cast<std::uint32_t>(parsed->easing), curve == kInstant ? 0u : easing);
    }
  }
  EXPECT_EQ(parseTransitionLabel(L"cUBICoUT"), (Transition{Curve::Cubic, Easing::Out}));
  EXPECT_EQ(parseTransitionLabel(L"QUADRATICINOUT"), (Transition{Curve::Quadratic, Easing::InOut}));
  EXPECT_EQ(parseTransitionLabel(L"instant"), (Transition{Curve::Instant, Easing::In}));
  for (const wchar_t* bad : {L"", L"Cubic", L"CubicOutX", L" CubicOut", L"Cubic Out", L"InstantIn",
                             L"Linear", L"Cubic\u0130n"}) {
    EXPECT_FALSE(parseTransitionLabel(bad)) << "'" << std::wstring_view(bad).size() << "'";
  }
}

}  // namespace
}  // namespace zelto::camera

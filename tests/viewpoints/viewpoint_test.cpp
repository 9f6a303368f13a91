/*
 * Checks the viewpoint defaults and name clean-up. normaliseViewpointName turns control characters
 * into spaces and trims the ends. defaultEffectLevels depends on the view kind, and a new
 * Viewpoint or ViewpointFile starts from those defaults.
 */
#include "viewpoints/viewpoint.h"

#include <gtest/gtest.h>

#include "common/utf8.h"

namespace zelto {
namespace {

// Each control character becomes one space, so a CR LF pair gives two spaces. Only the ends are
// trimmed, so inner runs of spaces stay. A name made only of whitespace ends up empty, and
// accented letters pass through unchanged.
TEST(ViewpointName, ControlCharactersBecomeSpacesAndEndsAreCut) {
  const struct {
    std::wstring in;
    std::wstring out;
  } cases[] = {
      {L"  Pilot seat  ", L"Pilot seat"},
      {L"Left\twing\r\nview", L"Left wing  view"},
      {L" \t ", L""},
      {L"", L""},
      {L"\x1f" L"Tail\x01", L"Tail"},
      {L"Cockpit \u00e9t\u00e9", L"Cockpit \u00e9t\u00e9"},
  };
  // Streaming the input as UTF-8 puts the failing case into the failure message.
  for (const auto& c : cases) EXPECT_EQ(normaliseViewpointName(c.in), c.out) << toUtf8(c.in);
}

TEST(EffectLevels, DefaultsFollowTheViewKind) {
  const EffectLevels interior = defaultEffectLevels(ViewKind::Interior);
  EXPECT_EQ(interior[Effect::GroundRumble], 15);
  EXPECT_EQ(interior[Effect::GazeHold], 75);
  EXPECT_EQ(interior[Effect::EngineVibration], 5);
  EXPECT_EQ(defaultEffectLevels(ViewKind::Exterior)[Effect::Stiffness], 50);
  EXPECT_EQ(defaultEffectLevels(ViewKind::Exterior)[Effect::Inertia], 0);
  // Static and None kinds get no kind-specific levels, only a default-constructed EffectLevels.
  EXPECT_EQ(defaultEffectLevels(ViewKind::Static), EffectLevels{});
  EXPECT_EQ(defaultEffectLevels(ViewKind::None), EffectLevels{});
  EXPECT_EQ(clampEffectLevel(200), 100);
}

TEST(Viewpoint, NewRecordTakesItsKindsLevelsAndTheDefaultGlide) {
  const Viewpoint v = makeViewpoint(ViewKind::Exterior);
  EXPECT_EQ(v.effects, defaultEffectLevels(ViewKind::Exterior));
  EXPECT_EQ(v.curve, 3u);
  EXPECT_EQ(v.easing, 2u);
  EXPECT_EQ(v.transitionMs, 1000);
  EXPECT_FALSE(v.hasKey || v.hasButton);
  EXPECT_EQ(v.id, 0u);
  const ViewpointFile fresh;
  // The file's second levels entry must match the Exterior defaults.
  EXPECT_EQ(fresh.levels[1], defaultEffectLevels(ViewKind::Exterior));
  EXPECT_EQ(fresh.settings, defaultCameraSettings());
}

}  // namespace
}  // namespace zelto

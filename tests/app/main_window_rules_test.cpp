// The main window's decisions: the settings-change log lines, when a close is asked about, and
// the missing-module rule over sequences of status ticks.
#include <gtest/gtest.h>

#include "app/main_window_rules.h"
#include "resources/strings.h"

namespace zelto {
namespace {

TEST(SettingChangeLines, NameEachChangedSettingInOrderWithItsNewValue) {
  SettingsFlags before = defaultSettings();
  SettingsFlags after = before;
  EXPECT_TRUE(settingChangeLines(before, after).empty());
  after[Setting::NeedFsFocus] = !before[Setting::NeedFsFocus];
  after[Setting::LaunchWithFs] = !before[Setting::LaunchWithFs];
  const std::vector<std::string> lines = settingChangeLines(before, after);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string("Setting 'launch with FS' ") + (after[Setting::LaunchWithFs] ? "on" : "off"));
  EXPECT_EQ(lines[1], std::string("Setting 'need FS focus' ") + (after[Setting::NeedFsFocus] ? "on" : "off"));
}

TEST(ClosesWithoutAsking, AsksOnlyWhileTheSimulatorRunsAndNothingDecidedTheClose) {
  const struct {
    CloseState state;
    bool atOnce;
  } cases[] = {
      {{false, false, true, true}, false},
      {{true, false, true, true}, true},   // confirmed before (the update flow, or a Yes)
      {{false, true, true, true}, true},   // the missing-module rule fired
      {{false, false, false, true}, true},  // "ask before closing" off
      {{false, false, true, false}, true},  // no simulator
  };
  for (const auto& c : cases) {
    const CloseState& s = c.state;
    EXPECT_EQ(closesWithoutAsking(s), c.atOnce)
        << s.closeConfirmed << s.closingForMissingModule << s.askBeforeClosing << s.simulatorRunning;
  }
}

constexpr LinkReport kFlyingWithout{4, 0};
constexpr LinkReport kFlyingWithOther{4, 1};
constexpr LinkReport kFlyingActive{4, 4};
constexpr LinkReport kWaitingWithout{3, 0};
constexpr LinkReport kNotRunning{0, 0};

struct Tick {
  LinkReport link;
  std::uint32_t at;
  bool fires;
};

void run(const char* name, std::initializer_list<Tick> ticks) {
  MissingModuleRule rule;
  int n = 0;
  for (const Tick& t : ticks) EXPECT_EQ(rule.tick(t.link, t.at), t.fires) << name << ", tick " << n++;
}

TEST(MissingModuleRule, FiresOnceAfterThreeSecondsOfFlyingWithoutTheModule) {
  run("plain", {{kFlyingWithout, 1000, false}, {kFlyingWithout, 3999, false}, {kFlyingWithout, 4000, true},
                {kFlyingWithout, 9000, false}});
  run("another Zelto's module", {{kFlyingWithOther, 0, false}, {kFlyingWithOther, 3000, true}});
  run("across the tick count's wrap",
      {{kFlyingWithout, 0xFFFFFF00u, false}, {kFlyingWithout, 2000, false}, {kFlyingWithout, 2900, true}});
  run("the timing restarts after a pause in flying",
      {{kFlyingWithout, 0, false}, {kWaitingWithout, 2000, false}, {kFlyingWithout, 2500, false},
       {kFlyingWithout, 5400, false}, {kFlyingWithout, 5500, true}});
  run("not while the simulator is not flying", {{kWaitingWithout, 0, false}, {kWaitingWithout, 10000, false},
                                                {kNotRunning, 20000, false}});
}

TEST(MissingModuleRule, AModuleSeenOnceIsNeverHeldMissing) {
  MissingModuleRule rule;
  EXPECT_FALSE(rule.tick(kFlyingWithout, 0));
  EXPECT_FALSE(rule.tick(kFlyingWithout, 2900));
  EXPECT_FALSE(rule.tick(kFlyingActive, 3000));
  EXPECT_TRUE(rule.moduleSeen());
  for (std::uint32_t t = 3250; t < 20000; t += 250) EXPECT_FALSE(rule.tick(kFlyingWithout, t)) << t;
  EXPECT_FALSE(rule.fired());
}

// Each step: 'r' a message asks for a refresh, 'f' the timer fires, 's' the status tick shows the
// page; the expected answers of 'r' (the timer started) and 'f' (the page refreshed), in order.
TEST(DeferredViewpointRefresh, ABurstStartsOneTimerAndIsShownOnce) {
  const struct {
    const char* steps;
    std::vector<bool> answers;
  } cases[] = {
      {"rf", {true, true}},
      {"rrrf", {true, false, false, true}},   // a wheel turned three notches: one timer, one refresh
      {"rff", {true, true, false}},           // a stray second firing refreshes nothing
      {"f", {false}},                         // nothing asked
      {"rsf", {true, false}},                 // the status tick came first and showed it
      {"rfrf", {true, true, true, true}},     // the next burst starts its own timer
      {"rsrf", {true, true, true}},           // and so does one after a status tick
  };
  for (const auto& c : cases) {
    DeferredViewpointRefresh refresh;
    std::vector<bool> answers;
    for (const char* step = c.steps; *step; ++step) {
      if (*step == 'r') answers.push_back(refresh.request());
      if (*step == 'f') answers.push_back(refresh.fire());
      if (*step == 's') refresh.shown();
    }
    EXPECT_EQ(c.answers, answers) << c.steps;
  }
}

TEST(MissingModuleNotice, NamesTheIncompatibleModulesOrSaysTheModuleIsMissing) {
  const MissingModuleNotice missing = missingModuleNotice(L"");
  EXPECT_EQ(missing.messageId, 301u);
  EXPECT_EQ(missing.logLine, "FS runs without ZeltoFS9.dll (or with another Zelto's): Zelto closes");
  EXPECT_EQ(missing.text, std::wstring(stringText(301)));

  const MissingModuleNotice beside = missingModuleNotice(L"F1_view.dll, ActiveCamera2004.dll");
  EXPECT_EQ(beside.messageId, 302u);
  EXPECT_EQ(beside.logLine, "FS runs without ZeltoFS9.dll, beside F1_view.dll, ActiveCamera2004.dll: Zelto closes");
  EXPECT_NE(beside.text.find(L"folder: F1_view.dll, ActiveCamera2004.dll. These"), std::wstring::npos) << "the names, in 302";
}

}  // namespace
}  // namespace zelto

/*
 * Decides, without touching any window, what the main window logs for a settings change, whether a
 * close request is asked about, when the missing-module rule fires and what notice it gives.
 * MissingModuleRule and DeferredViewpointRefresh hold the only state here, and both are driven by
 * the window's timer ticks and messages.
 */
#include "app/main_window_rules.h"

#include "common/utf8.h"
#include "resources/strings.h"

namespace zelto {
namespace {

constexpr std::uint32_t kSimulatorFlying = 4;
constexpr std::uint32_t kModuleMissing = 0;
constexpr std::uint32_t kModuleOtherZeltos = 1;
constexpr unsigned kModuleMissingText = 301;
constexpr unsigned kIncompatibleModulesText = 302;

}  // namespace

std::vector<std::string> settingChangeLines(const SettingsFlags& before, const SettingsFlags& after) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    // Settings are compared index by index, so the lines come in the settings' order; unchanged
    // ones give nothing.
    if (before.on[i] == after.on[i]) continue;
    lines.push_back(std::string("Setting '") + settingInfo(static_cast<Setting>(i)).name + "' " +
                    (after.on[i] ? "on" : "off"));
  }
  return lines;
}

// Only the first request after a fire or a shown returns true. For a burst of three messages this
// returns true, false, false, so one timer is started.
bool DeferredViewpointRefresh::request() {
  const bool start = !pending_;
  pending_ = true;
  return start;
}

// Clears the flag either way; false when the status tick already showed the page between the
// request and the timer.
bool DeferredViewpointRefresh::fire() {
  const bool due = pending_;
  pending_ = false;
  return due;
}

bool closesWithoutAsking(const CloseState& state) {
  // The user is asked only when the close is unconfirmed, not caused by the missing module, asking
  // is switched on and the simulator runs.
  return state.closeConfirmed || state.closingForMissingModule || !state.askBeforeClosing || !state.simulatorRunning;
}

bool MissingModuleRule::tick(const LinkReport& link, std::uint32_t nowMs) {
  if (fired_) return false;
  const bool moduleAbsent = link.moduleState == kModuleMissing || link.moduleState == kModuleOtherZeltos;
  // Any tick that is not "flying without the module" stops the timing, so the grace period must
  // pass in one unbroken stretch. A tick that finds the module present while flying sets
  // moduleSeen_ for good, and the rule can then never fire.
  if (link.simState != kSimulatorFlying || !moduleAbsent || moduleSeen_) {
    if (link.simState == kSimulatorFlying && !moduleAbsent) moduleSeen_ = true;
    timing_ = false;
    return false;
  }
  if (!timing_) {
    timing_ = true;
    since_ = nowMs;
  }
  // Unsigned subtraction survives the count wrapping. For example, since_ 0xFFFFF000 and nowMs
  // 0x00000800 give 0x1800 = 6144 ms, which is at least 3000, so it fires.
  if (nowMs - since_ < kMissingModuleGraceMs) return false;
  fired_ = true;
  return true;
}

MissingModuleNotice missingModuleNotice(const std::wstring& present) {
  // With nothing named, message 301 is shown as it stands; otherwise message 302 is formatted with
  // the list.
  if (present.empty())
    return {"FS runs without ZeltoFS9.dll (or with another Zelto's): Zelto closes", kModuleMissingText,
            std::wstring(stringText(kModuleMissingText))};
  return {"FS runs without ZeltoFS9.dll, beside " + toUtf8(present) + ": Zelto closes", kIncompatibleModulesText,
          formatString(kIncompatibleModulesText, present.c_str())};
}

}  // namespace zelto

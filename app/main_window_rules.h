// The main window's decisions that need no window: the log lines of a settings change, whether a
// close request is asked about, and the missing-module rule.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/status_line.h"

namespace zelto {

// "Setting '%s' %s" for each setting whose value differs, in the settings' order.
std::vector<std::string> settingChangeLines(const SettingsFlags& before, const SettingsFlags& after);

struct CloseState {
  bool closeConfirmed = false;
  bool closingForMissingModule = false;
  bool askBeforeClosing = false;
  bool simulatorRunning = false;
};

// True when a close request closes at once; false when the user is asked first.
bool closesWithoutAsking(const CloseState& state);

inline constexpr std::uint32_t kMissingModuleGraceMs = 3000;

// The simulator flying without the module (or with another Zelto's) for kMissingModuleGraceMs
// closes the program, unless the module has worked once during this run.
class MissingModuleRule {
 public:
  // One status tick at `nowMs` (a wrapping millisecond count); true on the tick that fires.
  // Once fired it never fires again.
  bool tick(const LinkReport& link, std::uint32_t nowMs);
  bool fired() const { return fired_; }
  bool moduleSeen() const { return moduleSeen_; }

 private:
  bool moduleSeen_ = false;
  bool timing_ = false;
  bool fired_ = false;
  std::uint32_t since_ = 0;
};

// The viewpoints page shown again after the one-shot commands and viewpoint keys (WM_APP+1 and
// WM_APP+2) changed what it shows. The messages of one burst (a wheel turned several notches, a
// trigger bound to several viewpoints) are queued together and a timer fires only once the
// queue is empty, so a short one-shot timer started by the first of them shows the whole burst
// once, at once rather than at the next status tick.
class DeferredViewpointRefresh {
 public:
  // A message changed what the page shows. True when the timer is to be started: none waits yet.
  bool request();
  // The timer fired (and is killed by the caller). True when the page still waits to be shown.
  bool fire();
  // The status tick showed the page whole: nothing waits any more.
  void shown() { pending_ = false; }

 private:
  bool pending_ = false;
};

// What the program says when the rule fires: the log line, and message 302 naming the
// incompatible modules found beside it (`present`, joined with ", ") or else 301.
struct MissingModuleNotice {
  std::string logLine;
  unsigned messageId;
  std::wstring text;
};
MissingModuleNotice missingModuleNotice(const std::wstring& present);

}  // namespace zelto

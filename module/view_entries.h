// The module's three entries of the simulator's view menu, and the names it builds for them.
//
// Each row ties one of Zelto's views to the simulator's menu item, string and view mode. The
// `ViewNames` hold the simulator's own texts (read from its language.dll at start) beside
// Zelto's, and the menu command identifiers seen for the row.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelto::module {

struct ViewEntry {
  const char* ownName;        // returned by the row's name hook
  std::uint32_t menuItemId;   // item in menu resource 102 of language.dll
  std::uint32_t stringId;     // string resource of language.dll
  std::uint32_t viewMode;     // the simulator's view mode; the code of a menu pick
  std::uint32_t siteSelector; // byte offset of the row's routine in a view-name routine table
};

inline constexpr int kViewEntryCount = 3;
extern const ViewEntry kViewEntries[kViewEntryCount];

inline constexpr int kMaxCommandIds = 4;
inline constexpr std::uint32_t kInvalidCommandId = 0xFFFFFFFFu;
inline constexpr std::size_t kMaxMenuTextChars = 127;

struct ViewNamesRow {
  std::wstring menuText;       // the simulator's menu item text, or empty
  std::wstring ownName;        // the row's own name
  std::wstring stringText;     // the simulator's string resource, or empty
  std::wstring ownStringText;  // "&" + ownName
  std::uint32_t commandIds[kMaxCommandIds] = {};
  int commandCount = 0;
};

struct ViewNames {
  ViewNamesRow rows[kViewEntryCount];
};

// Fills ownName and ownStringText of every row; clears the simulator's texts and identifiers.
ViewNames makeViewNames();
// True when any row found a simulator text, so that relabelling has something to work on.
bool anyRowFound(const ViewNames& names);

// The decision for one item of a menu that pops up: which row it belongs to and the text it
// should show now (Zelto's name while the program's pose is fresh, the simulator's otherwise).
struct RelabelDecision {
  int row;
  const std::wstring* wantedText;
};
std::optional<RelabelDecision> relabelItem(const ViewNames& names, std::wstring_view itemText,
                                           bool poseFresh);

// Remembers a command identifier for a row: valid, not yet known, and room left.
bool addCommandId(ViewNamesRow& row, std::uint32_t commandId);

// The view mode of the row whose identifiers hold `commandId`, rows searched in order.
std::optional<std::uint32_t> viewModeForCommand(const ViewNames& names, std::uint32_t commandId);

// Menu picks as the two window hooks see them (WM_COMMAND from a menu, no control handle).
inline constexpr std::uint32_t kCommandMessage = 0x0111;
std::optional<std::uint32_t> pickFromReturnedCall(std::uint32_t message, std::uintptr_t wParam,
                                                  std::intptr_t lParam);
std::optional<std::uint32_t> pickFromRetrievedMessage(bool removed, std::uint32_t message,
                                                      std::uintptr_t wParam, std::intptr_t lParam);

// The menus whose entries carry Zelto's names, given their own names back when the module stops.
// Bounded: a simulator that makes a new pop-up menu for each opening would otherwise grow it for
// the whole flight. Menus that no longer exist are dropped first, then the oldest.
class RelabelledMenus {
 public:
  static constexpr std::size_t kCapacity = 16;

  void remember(std::uintptr_t menu, const std::function<bool(std::uintptr_t)>& stillAMenu);
  void forget(std::uintptr_t menu);
  const std::vector<std::uintptr_t>& menus() const { return menus_; }
  void clear() { menus_.clear(); }

 private:
  std::vector<std::uintptr_t> menus_;
};

}  // namespace zelto::module

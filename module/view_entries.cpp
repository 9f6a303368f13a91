/*
 * Holds the three view entries with their Zelto names and maps between the simulator's menu texts,
 * string-table texts and command ids. makeViewNames fills only the own names. relabelItem compares
 * an item against menuText and stringText to choose the text it should show, depending on whether
 * the pose is fresh. Command ids added to a row let viewModeForCommand turn a user's pick back
 * into a view mode, and RelabelledMenus remembers the menus that were changed.
 */
#include "module/view_entries.h"

#include <algorithm>

#include "common/sim_layout.h"

namespace zelto::module {

// The row order here is the index used by ViewNames rows and returned in RelabelDecision.
const ViewEntry kViewEntries[kViewEntryCount] = {
    {"Interior (Zelto)", sim::kMenuItemInterior, sim::kStringInterior, sim::kModeCockpit, 4},
    {"Exterior (Zelto)", sim::kMenuItemExterior, sim::kStringExterior, sim::kModeSpot, 12},
    {"Static (Zelto)", sim::kMenuItemStatic, sim::kStringStatic, sim::kModeTower, 8},
};

ViewNames makeViewNames() {
  ViewNames names;
  for (int i = 0; i < kViewEntryCount; ++i) {
    ViewNamesRow& row = names.rows[i];
    // Each char of the ASCII names shown is widened to wchar_t.
    for (const char* c = kViewEntries[i].ownName; *c; ++c) row.ownName.push_back(wchar_t(*c));
    // The string-table form puts an ampersand before the name, as in "&Static (Zelto)", which
    // menus show as an access key.
    row.ownStringText = L"&" + row.ownName;
  }
  return names;
}

bool anyRowFound(const ViewNames& names) {
  for (const ViewNamesRow& row : names.rows) {
    if (!row.menuText.empty() || !row.stringText.empty()) return true;
  }
  return false;
}

std::optional<RelabelDecision> relabelItem(const ViewNames& names, std::wstring_view itemText,
                                           bool poseFresh) {
  for (int i = 0; i < kViewEntryCount; ++i) {
    const ViewNamesRow& row = names.rows[i];
    // Either the simulator's text or the own name matches, so an item that was already relabelled
    // is still found and can be switched back once the pose goes stale; an empty text never
    // matches.
    if (!row.menuText.empty() && (itemText == row.menuText || itemText == row.ownName)) {
      // The decision points into names, which must outlive it.
      return RelabelDecision{i, poseFresh ? &row.ownName : &row.menuText};
    }
    if (!row.stringText.empty() && (itemText == row.stringText || itemText == row.ownStringText)) {
      return RelabelDecision{i, poseFresh ? &row.ownStringText : &row.stringText};
    }
  }
  return std::nullopt;
}

bool addCommandId(ViewNamesRow& row, std::uint32_t commandId) {
  // Invalid ids, a full row and ids the row already holds are refused, so each id appears at most
  // once per row.
  if (commandId == kInvalidCommandId || row.commandCount >= kMaxCommandIds) return false;
  for (int i = 0; i < row.commandCount; ++i) {
    if (row.commandIds[i] == commandId) return false;
  }
  row.commandIds[row.commandCount++] = commandId;
  return true;
}

std::optional<std::uint32_t> viewModeForCommand(const ViewNames& names, std::uint32_t commandId) {
  for (int i = 0; i < kViewEntryCount; ++i) {
    const ViewNamesRow& row = names.rows[i];
    for (int k = 0; k < row.commandCount; ++k) {
      // The first row that holds the id wins.
      if (row.commandIds[k] == commandId) return kViewEntries[i].viewMode;
    }
  }
  return std::nullopt;
}

static std::uint32_t highWord(std::uintptr_t value) { return std::uint32_t(value >> 16) & 0xFFFF; }

std::optional<std::uint32_t> pickFromReturnedCall(std::uint32_t message, std::uintptr_t wParam,
                                                  std::intptr_t lParam) {
  // Only the form with a zero high word in wParam and a zero lParam is taken as a pick.
  if (message != kCommandMessage || highWord(wParam) != 0 || lParam != 0) return std::nullopt;
  return std::uint32_t(wParam & 0xFFFF);
}

std::optional<std::uint32_t> pickFromRetrievedMessage(bool removed, std::uint32_t message,
                                                      std::uintptr_t wParam, std::intptr_t lParam) {
  // Only a message removed from the queue counts, so one that is merely peeked is not recorded
  // before it is actually retrieved.
  if (!removed || message != kCommandMessage || highWord(wParam) != 0 || lParam != 0) {
    return std::nullopt;
  }
  return std::uint32_t(wParam);
}

void RelabelledMenus::remember(std::uintptr_t menu,
                               const std::function<bool(std::uintptr_t)>& stillAMenu) {
  // A menu that is already remembered is not added again.
  if (std::find(menus_.begin(), menus_.end(), menu) != menus_.end()) return;
  if (menus_.size() >= kCapacity) {
    // When the list is full, menus that stillAMenu rejects are dropped first; if none are, the
    // oldest is dropped, so the list never grows past kCapacity.
    menus_.erase(std::remove_if(menus_.begin(), menus_.end(),
                                [&](std::uintptr_t m) { return !stillAMenu(m); }),
                 menus_.end());
  }
  if (menus_.size() >= kCapacity) menus_.erase(menus_.begin());
  menus_.push_back(menu);
}

void RelabelledMenus::forget(std::uintptr_t menu) {
  // Removes every copy of the menu, though remember keeps at most one.
  menus_.erase(std::remove(menus_.begin(), menus_.end(), menu), menus_.end());
}

}  // namespace zelto::module

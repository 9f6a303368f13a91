/*
 * Relabels the simulator's view menu entries while the pose is fresh and records which view entry
 * the user picks, through two Windows hooks on the installing thread. The entry names are read
 * from the simulator's language library beside its executable. WM_INITMENUPOPUP, seen after the
 * window procedure returns, triggers relabelling, while both hooks hand command messages to the
 * pick decoders. Each menu given the program's texts is remembered, so removal can restore the
 * simulator's texts before unhooking. All state lives in one static MenuHooks.
 */
#include "module/menu_hooks_win32.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/sim_layout.h"
#include "common/view_block_module.h"
#include "common/performance_counter_win32.h"
#include "module/launch_marker.h"
#include "module/pose_reader_win32.h"
#include "module/view_entries.h"

namespace zelto::module {
namespace {

// Shared by both hook procedures, which do nothing while block is null.
struct MenuHooks {
  ViewBlock* block = nullptr;
  double secondsPerTick = 0;
  bool namesBuilt = false;
  ViewNames names;
  HHOOK callReturnHook = nullptr;
  HHOOK messageHook = nullptr;
  RelabelledMenus relabelledMenus;  // given back their own texts when the hooks go
};
MenuHooks hooks;

HMENU asMenu(std::uintptr_t handle) { return reinterpret_cast<HMENU>(handle); }

std::wstring loadMenuText(HMENU menu, UINT commandId) {
  if (menu == nullptr) return {};
  // One extra element for the terminator, and the buffer starts zeroed.
  wchar_t text[kMaxMenuTextChars + 1] = {};
  const int length = GetMenuStringW(menu, commandId, text, kMaxMenuTextChars + 1, MF_BYCOMMAND);
  return length > 0 ? std::wstring(text, length) : std::wstring();
}

std::wstring loadStringText(HMODULE library, UINT stringId) {
  const wchar_t* text = nullptr;
  // A buffer length of zero makes LoadStringW return a read-only pointer to the resource text,
  // which is not terminated, so the returned length is used.
  const int length = LoadStringW(library, stringId, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
}

// The simulator's own texts of the three entries, from the language.dll beside its executable.
bool buildViewNames(ViewNames& names) {
  names = makeViewNames();
  wchar_t exePath[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, exePath, MAX_PATH);
  // A length of MAX_PATH means the path was truncated, so it is refused.
  if (length == 0 || length >= MAX_PATH) return false;
  // Both separators are accepted here, unlike folderOf's default.
  const auto folder = folderOf(std::wstring_view(exePath, length), L"\\/");
  if (!folder) return false;
  const std::wstring languagePath = *folder + sim::kLanguageLibrary;
  // Loaded as a data file: its resources are read and none of its code runs.
  HMODULE language = LoadLibraryExW(languagePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (language == nullptr) return false;
  // Without the menu, the string texts are still read; loadMenuText then gives empty text.
  HMENU menu = LoadMenuW(language, MAKEINTRESOURCEW(sim::kViewMenuResource));
  for (int i = 0; i < kViewEntryCount; ++i) {
    names.rows[i].menuText = loadMenuText(menu, kViewEntries[i].menuItemId);
    names.rows[i].stringText = loadStringText(language, kViewEntries[i].stringId);
  }
  if (menu != nullptr) DestroyMenu(menu);
  FreeLibrary(language);
  return anyRowFound(names);
}

// Gives the view entries Zelto's names while the pose is fresh, the simulator's own otherwise.
void relabelMenu(HMENU menu, bool fresh) {
  // Items are walked by position because relabelItem matches them by their current text.
  const int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    wchar_t text[129] = {};
    const int length = GetMenuStringW(menu, position, text, 129, MF_BYPOSITION);
    const auto decision = relabelItem(hooks.names, std::wstring_view(text, length > 0 ? length : 0),
                                      fresh);
    if (!decision) continue;
    // Writes only when the text differs, so reopening an already labelled menu changes nothing.
    if (*decision->wantedText != std::wstring_view(text, length > 0 ? length : 0)) {
      std::wstring wanted = *decision->wantedText;
      MENUITEMINFOW info = {};
      info.cbSize = sizeof(info);
      info.fMask = MIIM_STRING;
      // dwTypeData needs a non-const pointer, hence the copy into wanted.
      info.dwTypeData = wanted.data();
      SetMenuItemInfoW(menu, position, TRUE, &info);
      const auto handle = reinterpret_cast<std::uintptr_t>(menu);
      // Menus showing the program's texts are remembered for restoration at removal; a menu given
      // back the simulator's texts is forgotten.
      if (fresh) {
        hooks.relabelledMenus.remember(handle, [](std::uintptr_t m) { return IsMenu(asMenu(m)) != FALSE; });
      } else {
        hooks.relabelledMenus.forget(handle);
      }
    }
    // Command ids are collected even when the text was already right, so picks from this item are
    // recognised.
    addCommandId(hooks.names.rows[decision->row], GetMenuItemID(menu, position));
  }
}

void recordPick(std::uint32_t commandId) {
  if (const auto mode = viewModeForCommand(hooks.names, commandId)) {
    recordMenuPick(*hooks.block, *mode);
  }
}

LRESULT CALLBACK callReturnProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && hooks.block != nullptr) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (call->message == WM_INITMENUPOPUP) {
      // The pose's freshness when the popup opens decides which names it shows.
      relabelMenu(reinterpret_cast<HMENU>(call->wParam),
                  simulatorPoseReader().fresh(*hooks.block, counterNow(), hooks.secondsPerTick));
    } else if (const auto pick = pickFromReturnedCall(call->message, call->wParam, call->lParam)) {
      recordPick(*pick);
    }
  }
  // The chain is always continued, so other hooks on the thread still see the call.
  return CallNextHookEx(hooks.callReturnHook, code, wParam, lParam);
}

LRESULT CALLBACK messageProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && hooks.block != nullptr) {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    // The decoder is told whether the message is being removed from the queue or only peeked.
    if (const auto pick =
            pickFromRetrievedMessage(wParam == PM_REMOVE, msg->message, msg->wParam, msg->lParam)) {
      recordPick(*pick);
    }
  }
  return CallNextHookEx(hooks.messageHook, code, wParam, lParam);
}

}  // namespace

bool installMenuHooks(ViewBlock& block, double secondsPerTick) {
  // Either hook present counts as installed, so a repeated call changes nothing, not even the
  // block.
  if (hooks.callReturnHook != nullptr || hooks.messageHook != nullptr) return true;
  hooks.block = &block;
  hooks.secondsPerTick = secondsPerTick;
  // On failure namesBuilt stays false, so a later install tries to load the names again.
  if (!hooks.namesBuilt) {
    if (!buildViewNames(hooks.names)) return false;
    hooks.namesBuilt = true;
  }
  const DWORD thread = GetCurrentThreadId();
  // Both hooks watch only the calling thread.
  hooks.callReturnHook = SetWindowsHookExW(WH_CALLWNDPROCRET, &callReturnProc, nullptr, thread);
  hooks.messageHook = SetWindowsHookExW(WH_GETMESSAGE, &messageProc, nullptr, thread);
  return hooks.callReturnHook != nullptr && hooks.messageHook != nullptr;
}

void removeMenuHooks() {
  // The simulator keeps running without us: its menu shows its own names again.
  const std::vector<std::uintptr_t> menus = hooks.relabelledMenus.menus();
  for (std::uintptr_t menu : menus) {
    // Destroyed menus are skipped; live ones get the simulator's texts back.
    if (IsMenu(asMenu(menu))) relabelMenu(asMenu(menu), false);
  }
  hooks.relabelledMenus.clear();
  if (hooks.callReturnHook != nullptr) UnhookWindowsHookEx(hooks.callReturnHook);
  if (hooks.messageHook != nullptr) UnhookWindowsHookEx(hooks.messageHook);
  hooks.callReturnHook = nullptr;
  hooks.messageHook = nullptr;
  hooks.namesBuilt = false;  // the names and identifiers live until shutdown
}

}  // namespace zelto::module

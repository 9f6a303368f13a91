/*
 * Reads, for the simulator's window, whether it is really in front, or else whether an unrelated
 * process owns the foreground, and fills `FocusFacts` for the focus rule.
 */
#include "input/input_focus_win32.h"

#include "input/hooks_win32.h"

namespace zelto::input {

namespace {

// The simulator's thread is moving or sizing its window, or showing a menu.
bool inMoveOrMenuMode(DWORD threadId) {
  GUITHREADINFO info{sizeof info};
  // A thread whose GUI info cannot be read counts as not moving, sizing or in a menu.
  if (!GetGUIThreadInfo(threadId, &info)) return false;
  return (info.flags & (GUI_INMOVESIZE | GUI_INMENUMODE | GUI_SYSTEMMENUMODE | GUI_POPUPMENUMODE)) != 0;
}

}  // namespace

FocusFacts readFocusFacts(HWND simWindow) {
  FocusFacts facts;
  if (!simWindow || !IsWindow(simWindow)) return facts;
  facts.simWindow = wordOfWindow(simWindow);
  DWORD simProcess = 0;
  const DWORD simThread = GetWindowThreadProcessId(simWindow, &simProcess);
  const HWND foreground = GetForegroundWindow();
  if (foreground == simWindow) {
    facts.simIsForeground = !inMoveOrMenuMode(simThread);
    return facts;
  }
  DWORD foregroundProcess = 0;
  // With no foreground window, or no readable owner, `foregroundIsOutsider` stays false; this
  // process is never an outsider.
  if (foreground && GetWindowThreadProcessId(foreground, &foregroundProcess))
    facts.foregroundIsOutsider =
        foregroundProcess != simProcess && foregroundProcess != GetCurrentProcessId();
  return facts;
}

}  // namespace zelto::input

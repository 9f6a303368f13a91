/*
 * Runs the system's save or open dialog with the request's filters, title and proposed name, and
 * returns the chosen path, or nothing when no file is chosen.
 */
#include "ui/pages/file_dialogs_win32.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace zelto::ui {
namespace {

constexpr DWORD kPathCharacters = 32768;  // the longest path the system takes

std::optional<std::wstring> runFileDialog(HWND owner, const FileDialogRequest& request, bool saving) {
  const std::wstring filter = systemFileFilter(request.filters);
  std::vector<wchar_t> path(kPathCharacters, L'\0');
  // The buffer starts zeroed and at most 32767 characters are copied, so the proposed name stays
  // null-terminated.
  request.proposedName.copy(path.data(), std::min<std::size_t>(request.proposedName.size(), kPathCharacters - 1));
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = kPathCharacters;
  dialog.lpstrTitle = request.title.c_str();
  // The dialog appends this extension when the typed name has none.
  dialog.lpstrDefExt = L"cam";
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                 (saving ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL chosen = saving ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  // A cancel and an error both come back as nothing.
  if (!chosen) return std::nullopt;
  return std::wstring(path.data());
}

}  // namespace

std::optional<std::wstring> SystemFileDialogs::askSavePath(const FileDialogRequest& request) {
  return runFileDialog(owner_, request, true);
}

std::optional<std::wstring> SystemFileDialogs::askOpenPath(const FileDialogRequest& request) {
  return runFileDialog(owner_, request, false);
}

}  // namespace zelto::ui

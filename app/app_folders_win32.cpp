/*
 * Finds and creates the program's per-user folders and reads its own path. Every folder is created
 * with its parents and then checked to be a directory. The data folder may be replaced through
 * fault injection, and the logs folder is built on the data folder.
 */
#include <windows.h>
#include <shlobj.h>

#include "app/app_folders.h"
#include "app/fault_injection.h"
#include "common/path.h"

namespace zelto {
namespace {

constexpr wchar_t kVendorFolder[] = L"Divaza";
constexpr wchar_t kProgramFolder[] = L"zelto";

}  // namespace

bool createFolder(const std::wstring& path) {
  const int result = SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
  // The two "exists" results are accepted because the path may already be there; the attribute
  // check below then rejects a file of that name.
  if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS && result != ERROR_FILE_EXISTS)
    return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::wstring> dataFolder() {
  // An injected folder replaces the roaming one entirely and must also be creatable.
  if (std::optional<std::wstring> injected = injectedDataFolder())
    return createFolder(*injected) ? injected : std::nullopt;
  wchar_t appData[MAX_PATH];
  // The create flag makes the system create the application-data folder itself when it is missing.
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, appData)))
    return std::nullopt;
  std::wstring folder = joinPath(joinPath(appData, kVendorFolder), kProgramFolder);
  if (!createFolder(folder)) return std::nullopt;
  return folder;
}

std::optional<std::wstring> logsFolder() {
  std::optional<std::wstring> data = dataFolder();
  if (!data) return std::nullopt;
  std::wstring folder = joinPath(*data, L"logs");
  if (!createFolder(folder)) return std::nullopt;
  return folder;
}

std::wstring programPath() {
  // Long paths exceed MAX_PATH; grow until the name fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A result equal to the buffer size means the name was cut short, so the buffer is doubled:
    // 260, 520, ... up to 33280 characters, after which the call gives up.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

}  // namespace zelto

/*
 * Answers the fault-injection queries by reading the named environment variable anew on each call,
 * so nothing is cached between calls; without ZELTO_FAULT_INJECTION each query returns false or
 * nothing and the environment is never read.
 */
#include <windows.h>

#include "app/fault_injection.h"

#include "common/utf8.h"

namespace zelto {
namespace {

// A variable that is unset, empty or 1024 characters or longer reads as empty, because
// GetEnvironmentVariableW returns the size it needs, not a length, when the buffer is too small.
[[maybe_unused]] std::wstring environmentVariable(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD length = GetEnvironmentVariableW(name, value, static_cast<DWORD>(std::size(value)));
  if (length == 0 || length >= std::size(value)) return {};
  return std::wstring(value, length);
}

}  // namespace

bool faultInjected([[maybe_unused]] std::string_view point) {
#if defined(ZELTO_FAULT_INJECTION)
  const std::wstring fault = environmentVariable(L"ZELTO_FAULT");
  // The point's bytes are widened one by one, so the match is exact and case-sensitive: "gdiplus"
  // does not match "GDIPLUS".
  return !fault.empty() && std::wstring(point.begin(), point.end()) == fault;
#else
  return false;
#endif
}

std::optional<std::wstring> injectedDataFolder() {
#if defined(ZELTO_FAULT_INJECTION)
  std::wstring folder = environmentVariable(L"ZELTO_DATA_FOLDER");
  if (!folder.empty()) return folder;
#endif
  return std::nullopt;
}

std::optional<std::wstring> injectedLayoutFile() {
#if defined(ZELTO_FAULT_INJECTION)
  std::wstring file = environmentVariable(L"ZELTO_LAYOUT_FILE");
  if (!file.empty()) return file;
#endif
  return std::nullopt;
}

std::optional<int> injectedStartPage() {
#if defined(ZELTO_FAULT_INJECTION)
  const std::wstring value = environmentVariable(L"ZELTO_START_PAGE");
  // At most eight digits, so std::stoi can neither overflow nor throw; a sign, a space or nine
  // digits reads as no start page.
  if (!value.empty() && value.find_first_not_of(L"0123456789") == std::wstring::npos && value.size() < 9)
    return std::stoi(value);
#endif
  return std::nullopt;
}

void traceShownMessage([[maybe_unused]] int kind, [[maybe_unused]] const std::wstring& text) {
#if defined(ZELTO_FAULT_INJECTION)
  const std::wstring path = environmentVariable(L"ZELTO_MESSAGE_TRACE");
  if (path.empty()) return;
  std::string line = std::to_string(kind) + "\t";
  for (char c : toUtf8(text)) line += c == '\n' ? std::string("\\n") : std::string(1, c);
  line += "\n";
  // Each message opens, appends and closes the file; the shared access lets a test read the trace
  // while the program still runs.
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
#endif
}

}  // namespace zelto

#include <windows.h>

#include "app/fault_injection.h"

namespace zelto {
namespace {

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

}  // namespace zelto

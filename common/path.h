// Joining file names to folders with the separator of the system the build runs on.
#pragma once

#include <string>
#include <string_view>

namespace zelto {

#if defined(_WIN32)
inline constexpr wchar_t kPathSeparator = L'\\';
#else
inline constexpr wchar_t kPathSeparator = L'/';
#endif

inline std::wstring joinPath(std::wstring_view folder, std::wstring_view name) {
  std::wstring path(folder);
  if (!path.empty() && path.back() != kPathSeparator && path.back() != L'/') path += kPathSeparator;
  path += name;
  return path;
}

}  // namespace zelto

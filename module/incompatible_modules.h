// Add-on modules that take over the same camera code: the module refuses to load beside them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zelto::module {

inline constexpr const wchar_t* kIncompatibleModules[] = {
    L"F1_view.dll", L"FSRecorder_FS9.dll", L"ActiveCamera2004.dll"};

// The incompatible modules present in `folder` (which ends in "\"), joined with ", " in list
// order. `isFile` tells whether a path names an existing file that is not a directory.
std::wstring presentIncompatibleModules(std::wstring_view folder,
                                        const std::function<bool(const std::wstring&)>& isFile);

// The text of the message box shown before the module refuses to load.
std::wstring incompatibleModulesMessage(std::wstring_view presentList);

inline constexpr wchar_t kMessageCaption[] = L"Zelto";
// MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST | MB_SERVICE_NOTIFICATION
inline constexpr unsigned kIncompatibleMessageStyle = 0x00250010;

}  // namespace zelto::module

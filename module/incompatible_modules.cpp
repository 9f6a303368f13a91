/*
 * Builds the list of conflicting modules present in a folder and the message text that reports
 * them.
 */
#include "module/incompatible_modules.h"

namespace zelto::module {

std::wstring presentIncompatibleModules(std::wstring_view folder,
                                        const std::function<bool(const std::wstring&)>& isFile) {
  std::wstring list;
  for (const wchar_t* name : kIncompatibleModules) {
    // Names for which isFile is false are skipped, so an empty result means none is present.
    if (!isFile(std::wstring(folder) + name)) continue;
    // The separator goes only between names, never before the first.
    if (!list.empty()) list += L", ";
    list += name;
  }
  return list;
}

std::wstring incompatibleModulesMessage(std::wstring_view presentList) {
  return L"The following modules are present in FS9's modules folder: " + std::wstring(presentList) +
         L". These modules are incompatible with Zelto and must be uninstalled before using Zelto. "
         L"Zelto will now unload.";
}

}  // namespace zelto::module

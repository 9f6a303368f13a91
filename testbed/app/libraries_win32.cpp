/*
 * Loads the simulator libraries and add-on modules. Each one's Linkage record is registered in a
 * RecordDirectory by identifier, every import table is filled from that directory, and the init
 * and deinit entries are run. Calls go in order: loadLibraries, which also registers the
 * executable's own records, then loadModules, then start. shutDown undoes this, and the destructor
 * calls it too. coreCount_ marks the core libraries as the first entries of libraries_, so
 * libraryExport looks only at them.
 */
#include "testbed/app/libraries_win32.h"

#include <algorithm>

#include "common/path.h"
#include "common/sim_layout.h"
#include "common/utf8.h"
#include "testbed/app/event_log_win32.h"

namespace zelto::testbed {
namespace {

// Narrows a pointer to the 32-bit address that the record directory stores.
std::uint32_t address32(const void* p) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

const wchar_t* const kLibraryNames[] = {sim::kGlobalDll, sim::kWindowDll, sim::kG3dDll,
                                        sim::kSim1Dll,   sim::kPanelsDll, sim::kUtilDll};

}  // namespace

bool SimulatorLibraries::add(const std::wstring& path, const std::wstring& name, bool required) {
  HMODULE module = LoadLibraryW(path.c_str());
  if (module == nullptr) {
    log_.line("Could not load %s (error %lu)", toUtf8(name).c_str(), GetLastError());
    // A module that fails to load is logged and skipped; a core library that fails ends the load.
    return !required;
  }
  auto* linkage = reinterpret_cast<LinkageHead*>(GetProcAddress(module, sim::kLinkageExport));
  auto* imports = reinterpret_cast<ImportEntry*>(GetProcAddress(module, sim::kImportTableExport));
  if (linkage == nullptr || imports == nullptr) {
    log_.line("%s is not a module: no Linkage or ImportTable", toUtf8(name).c_str());
    FreeLibrary(module);
    return !required;
  }
  // An identifier already in the directory is only logged. The library is still kept and
  // initialised.
  if (!directory_.add(linkage->id, address32(linkage))) {
    log_.line("%s: record %u is already taken", toUtf8(name).c_str(), linkage->id);
  }
  libraries_.push_back({name, module, linkage, imports, false});
  log_.line("Loaded %s (record %u)", toUtf8(name).c_str(), linkage->id);
  return true;
}

bool SimulatorLibraries::loadLibraries(const std::wstring& folder,
                                       const std::vector<std::uint8_t*>& ownRecords) {
  for (std::uint8_t* record : ownRecords) {
    // The first 32-bit word of each own record is its identifier.
    directory_.add(*reinterpret_cast<const std::uint32_t*>(record), address32(record));
  }
  for (const wchar_t* name : kLibraryNames) {
    if (!add(joinPath(folder, name), name, true)) return false;
  }
  // Counted before any module is added, so indices below coreCount_ are always core libraries.
  coreCount_ = libraries_.size();
  return true;
}

void SimulatorLibraries::loadModules(const std::wstring& modulesFolder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(joinPath(modulesFolder, L"*.dll").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::wstring> names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  // Sorting makes modules load, initialise and shut down in file-name order, whatever order the
  // search returns them in.
  std::sort(names.begin(), names.end());
  for (const std::wstring& name : names) add(joinPath(modulesFolder, name), name, false);
}

void SimulatorLibraries::start() {
  for (LoadedLibrary& l : libraries_) {
    // All tables are filled before any init runs, so an init can call through its imports into
    // libraries later in the order.
    const int unresolved = directory_.resolve(l.imports, sim::kImportTableMaxEntries);
    if (unresolved > 0) log_.line("%s: %d imported records unknown", toUtf8(l.name).c_str(), unresolved);
  }
  for (LoadedLibrary& l : libraries_) {
    if (l.linkage->init != nullptr) l.linkage->init();
    // Marked even without an init entry, so that shutDown logs it and offers its deinit.
    l.initialised = true;
    log_.line("Initialised %s", toUtf8(l.name).c_str());
  }
}

void SimulatorLibraries::shutDown() {
  for (auto it = libraries_.rbegin(); it != libraries_.rend(); ++it) {
    if (it->initialised && it->linkage->deinit != nullptr) it->linkage->deinit();
    if (it->initialised) log_.line("Shut down %s", toUtf8(it->name).c_str());
    it->initialised = false;
  }
  // Released only after every deinit has run, so a deinit can still call into any library.
  for (auto it = libraries_.rbegin(); it != libraries_.rend(); ++it) FreeLibrary(it->module);
  libraries_.clear();
  coreCount_ = 0;
}

FARPROC SimulatorLibraries::libraryExport(const wchar_t* library, const char* name) const {
  // Exact, case-sensitive match against the name given to add, among core libraries only.
  for (std::size_t i = 0; i < coreCount_; ++i) {
    if (libraries_[i].name == library) return GetProcAddress(libraries_[i].module, name);
  }
  return nullptr;
}

}  // namespace zelto::testbed

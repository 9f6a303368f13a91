// The simulator's libraries and the add-on modules, loaded the way the simulator loads them:
// each exports `Linkage` and `ImportTable`; the records are collected by identifier, every
// import table is filled from them, and the init entries run in load order on the UI thread
// (the libraries first, then the modules). At exit the deinit entries run in reverse order.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "testbed/core/record_directory.h"
#include "testbed/libs/shared/library_record.h"

namespace zelto::testbed {

class EventLog;

struct LoadedLibrary {
  std::wstring name;
  HMODULE module = nullptr;
  LinkageHead* linkage = nullptr;
  ImportEntry* imports = nullptr;
  bool initialised = false;
};

class SimulatorLibraries {
 public:
  explicit SimulatorLibraries(EventLog& log) : log_(log) {}
  ~SimulatorLibraries() { shutDown(); }
  SimulatorLibraries(const SimulatorLibraries&) = delete;
  SimulatorLibraries& operator=(const SimulatorLibraries&) = delete;

  // GLOBAL, WINDOW, G3D, SIM1, PANELS and UTIL from `folder`, plus fs9.exe's own records
  // (`ownRecords`: identifier first). False when any library is missing or malformed.
  bool loadLibraries(const std::wstring& folder, const std::vector<std::uint8_t*>& ownRecords);
  // Every DLL in `modulesFolder` that exports both `Linkage` and `ImportTable`, by file name.
  void loadModules(const std::wstring& modulesFolder);
  // Fills all import tables, then runs the init entries.
  void start();
  // Deinit entries in reverse order, then the libraries are released.
  void shutDown();

  FARPROC libraryExport(const wchar_t* library, const char* name) const;
  std::size_t moduleCount() const { return libraries_.size() - coreCount_; }

 private:
  bool add(const std::wstring& path, const std::wstring& name, bool required);

  EventLog& log_;
  RecordDirectory directory_;
  std::vector<LoadedLibrary> libraries_;
  std::size_t coreCount_ = 0;
};

}  // namespace zelto::testbed

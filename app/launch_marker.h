// The launch marker: "ZeltoFS9.launch" in the simulator's Modules folder holds the program's
// full path, and its presence asks the module to start the program with the simulator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelto {

std::wstring launchMarkerPath(const std::wstring& simulatorFolder);

// The program's path as UTF-16LE code units, without byte-order mark or terminator.
std::vector<std::uint8_t> launchMarkerContent(const std::wstring& programPath);

// Writes the marker (only when its content differs) when `launchWithFs` is on, deletes it when
// off. An empty `programPath` (the program's own path could not be had) fails when on. Does
// nothing, successfully, while no simulator folder is known.
bool updateLaunchMarker(const std::wstring& simulatorFolder, bool launchWithFs,
                        const std::wstring& programPath);

// The main window's upkeep of the marker on its status tick: once the simulator's folder is
// known, the marker is brought in line whenever that folder or "launch with FS" changed since
// the last attempt, and the outcome is logged. A failed attempt is not repeated every tick.
//
// While held, the marker is left as it is: the settings in force are the defaults standing in for
// a settings.dat that could not be read, and the user's own file may still ask for the marker.
// The user's first change of a setting in this run (which saves them all) releases it.
class LaunchMarkerUpkeep {
 public:
  void tick(const std::wstring& simulatorFolder, bool launchWithFs, const std::wstring& programPath);
  void hold() { held_ = true; }
  void release() { held_ = false; }

 private:
  bool held_ = false;
  bool attempted_ = false;
  std::wstring lastFolder_;
  bool lastLaunchWithFs_ = false;
};

}  // namespace zelto

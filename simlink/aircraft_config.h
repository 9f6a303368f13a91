// The aircraft's configuration file (aircraft.cfg): the raw values Zelto reads from it, in feet
// and pounds as the file writes them, and the camera's traits derived from them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simlink/aircraft_traits.h"
#include "common/ini_file.h"

namespace zelto {

// Longitudinal (forward), lateral (right), vertical (up), in feet.
struct ConfigPoint {
  double longitudinal = 0, lateral = 0, vertical = 0;
};

struct ConfigWheelPoint {
  ConfigPoint position;
  double radius = 0;      // the point's 7th value, feet
  double eighthValue = 0; // nonzero for a steerable wheel
};

inline constexpr unsigned kMaxConfigEngines = 8;
inline constexpr unsigned kMaxContactPoints = 64;

struct AircraftConfig {
  std::optional<std::int64_t> engineType;
  std::vector<ConfigPoint> enginePositions;
  std::optional<std::int64_t> cylinders;
  std::optional<std::int64_t> propellerBlades;
  std::optional<double> gearReductionRatio;
  std::optional<double> maxGrossWeight;   // pounds
  std::optional<ConfigPoint> referenceDatum;
  std::optional<double> wingArea;  // ft²
  std::optional<double> wingSpan;  // ft
  std::vector<ConfigWheelPoint> wheelPoints;
};

// The values an aircraft.cfg holds; keys that are absent or unparsable stay unset.
AircraftConfig aircraftConfigOf(const IniFile& file);

// Reads `cfgPath`; nothing when the file is missing, a directory or unreadable.
std::optional<AircraftConfig> readAircraftConfig(const std::wstring& cfgPath);

// The defaults with every value of `config` that lies in its range put in its place.
AircraftTraits deriveTraits(const AircraftConfig& config);

// [airplane_geometry] htail_pos_lon of a file's text, feet.
std::optional<double> htailPosLonOf(const IniFile& file);

// Reads the file whole (large files are refused) for the reader.
std::optional<IniFile> readIniFile(const std::wstring& path);

}  // namespace zelto

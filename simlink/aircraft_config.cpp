/*
 * Reads an aircraft.cfg into raw values and turns them into camera traits. readIniFile loads the
 * whole file, up to 4 MiB, into an IniFile. aircraftConfigOf reads each key's number list, leaving
 * absent keys unset and skipping contact points that are not wheels. deriveTraits starts from
 * defaultTraits and replaces a value only when it lies in its range, converting feet and pounds to
 * metres and kilograms, with positions taken relative to the reference datum. The engine and wheel
 * steps change traits only when every value they use is usable, so a bad file leaves those
 * defaults in place.
 */
#include "simlink/aircraft_config.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/whole_file.h"
#include "simlink/number_list.h"

namespace zelto {
namespace {

// aircraft.cfg files are a few tens of kilobytes; a file beyond this is not one.
constexpr std::size_t kMaxConfigBytes = 4 * 1024 * 1024;
constexpr std::size_t kHtailValueMaxChars = 63;
// A wheel contact point needs 8 numbers: index 0 is the type, indices 1–3 the position, 6 the
// radius and 7 the eighth value.
constexpr std::size_t kWheelValues = 8;
constexpr double kWheelOnGroundType = 1;  // a contact point's first value for a wheel
constexpr double kMinWheelRadiusFeet = 0.1, kMaxWheelRadiusFeet = 5.0;
constexpr double kCentreLaneFeet = 1.0;      // |lateral| below this: a centre-line wheel
constexpr double kMinWheelSpreadFeet = 1.0;  // 0.3048 m between the wheels' places

// An absent key gives an empty list, so callers test only the list's size.
std::vector<double> numbersOf(const IniFile& file, const char* section, const std::string& key) {
  const std::optional<std::string_view> text = file.value(section, key);
  return text ? scanNumberList(*text) : std::vector<double>{};
}

std::optional<double> firstNumber(const IniFile& file, const char* section, const char* key) {
  const std::vector<double> n = numbersOf(file, section, key);
  if (n.empty()) return std::nullopt;
  return n.front();
}

// An integer field takes the first number's whole part, when it fits.
std::optional<std::int64_t> firstInteger(const IniFile& file, const char* section, const char* key) {
  const std::optional<double> n = firstNumber(file, section, key);
  // The negated test also rejects NaN and infinities, and the bound keeps the truncation within
  // int64. For example, 3.9 gives 3 and -2.5 gives -2.
  if (!n || !(std::fabs(*n) < 1e15)) return std::nullopt;
  return static_cast<std::int64_t>(std::trunc(*n));
}

// For example, stem "Engine" with i = 2 gives "Engine.2"; snprintf cuts off a key longer than the
// 32-byte buffer.
std::string numberedKey(const char* stem, unsigned i) {
  char key[32];
  std::snprintf(key, sizeof key, "%s.%u", stem, i);
  return key;
}

struct Metres {
  double x, y, z;
};

// Adds the datum to the point before converting feet to metres, and reorders the axes: x is
// lateral, y vertical and z longitudinal.
Metres toMetres(const ConfigPoint& p, const ConfigPoint& datum) {
  return {(p.lateral + datum.lateral) * kMetresPerFoot, (p.vertical + datum.vertical) * kMetresPerFoot,
          (p.longitudinal + datum.longitudinal) * kMetresPerFoot};
}

// Huge numbers in a file may add up beyond a double's range.
bool finite(const Metres& m) { return std::isfinite(m.x) && std::isfinite(m.y) && std::isfinite(m.z); }
bool finite(const TraitWheel& w) {
  return std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z) && std::isfinite(w.radius);
}

// Mean position and radius of the group in metres; the group must not be empty, which deriveWheels
// checks before calling.
TraitWheel averageWheel(const std::vector<ConfigWheelPoint>& group, const ConfigPoint& datum) {
  TraitWheel sum;
  for (const ConfigWheelPoint& w : group) {
    const Metres m = toMetres(w.position, datum);
    sum.x += m.x, sum.y += m.y, sum.z += m.z, sum.radius += w.radius * kMetresPerFoot;
  }
  const double n = static_cast<double>(group.size());
  return {sum.x / n, sum.y / n, sum.z / n, sum.radius / n};
}

void deriveEngines(const AircraftConfig& config, const ConfigPoint& datum, AircraftTraits& traits) {
  const std::size_t count = std::min<std::size_t>(config.enginePositions.size(), kMaxTraitEngines);
  if (count == 0) return;
  // Works on a copy, so a single non-finite engine leaves every engine trait as it was; engines
  // beyond kMaxTraitEngines are dropped.
  AircraftTraits t = traits;
  t.engineCount = static_cast<std::uint32_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Metres m = toMetres(config.enginePositions[i], datum);
    if (!finite(m)) return;
    t.enginePosition[i] = {m.x, m.y, m.z};
  }
  traits = t;
}

// Sorts wheels by side: a wheel with |lateral| >= 1 ft goes right when lateral >= 0 and left
// otherwise. Nearer the centre line, one wheel is kept: the first one found, unless a later one
// has a nonzero eighth value and the kept one has not.
void deriveWheels(const AircraftConfig& config, const ConfigPoint& datum, AircraftTraits& traits) {
  std::vector<ConfigWheelPoint> left, right;
  std::optional<ConfigWheelPoint> centre;
  for (const ConfigWheelPoint& w : config.wheelPoints) {
    // The negated range test skips a NaN radius as well.
    if (!(w.radius >= kMinWheelRadiusFeet && w.radius <= kMaxWheelRadiusFeet)) continue;
    if (std::fabs(w.position.lateral) >= kCentreLaneFeet) {
      (w.position.lateral >= 0 ? right : left).push_back(w);
    } else if (!centre || (centre->eighthValue == 0 && w.eighthValue != 0)) {
      centre = w;
    }
  }
  // Without a centre wheel and wheels on both sides, the default wheels stay.
  if (!centre || left.empty() || right.empty()) return;
  const TraitWheel c = averageWheel({*centre}, datum);
  const TraitWheel l = averageWheel(left, datum);
  const TraitWheel r = averageWheel(right, datum);
  if (!finite(c) || !finite(l) || !finite(r)) return;
  const double spread = kMinWheelSpreadFeet * kMetresPerFoot;
  // Rejects a layout whose centre wheel lies within 0.3048 m fore or aft of the side wheels'
  // mid-point, or whose right wheels are not at least that far right of the left ones. For
  // example, left x = -1.5 and right x = 1.5 give a 3 m spread, which is accepted.
  if (std::fabs(c.z - (l.z + r.z) / 2) < spread || r.x - l.x < spread) return;
  traits.centreWheel = c;
  traits.leftWheels = l;
  traits.rightWheels = r;
}

}  // namespace

AircraftConfig aircraftConfigOf(const IniFile& file) {
  AircraftConfig c;
  c.engineType = firstInteger(file, "GeneralEngineData", "engine_type");
  for (unsigned i = 0; i < kMaxConfigEngines; ++i) {
    const std::vector<double> n = numbersOf(file, "GeneralEngineData", numberedKey("Engine", i));
    // Engines are read as Engine.0, Engine.1 and so on; the first missing or short entry ends the
    // list.
    if (n.size() < 3) break;
    c.enginePositions.push_back({n[0], n[1], n[2]});
  }
  c.cylinders = firstInteger(file, "piston_engine", "number_of_cylinders");
  c.propellerBlades = firstInteger(file, "propeller", "propeller_blades");
  c.gearReductionRatio = firstNumber(file, "propeller", "gear_reduction_ratio");
  c.maxGrossWeight = firstNumber(file, "WEIGHT_AND_BALANCE", "max_gross_weight");
  const std::vector<double> datum = numbersOf(file, "WEIGHT_AND_BALANCE", "reference_datum_position");
  if (datum.size() >= 3) c.referenceDatum = ConfigPoint{datum[0], datum[1], datum[2]};
  c.wingArea = firstNumber(file, "airplane_geometry", "wing_area");
  c.wingSpan = firstNumber(file, "airplane_geometry", "wing_span");
  for (unsigned i = 0; i < kMaxContactPoints; ++i) {
    const std::vector<double> n = numbersOf(file, "contact_points", numberedKey("point", i));
    // Contact points may have gaps: a missing, short or non-wheel point is skipped, and the next
    // index is still read.
    if (n.size() < kWheelValues || n[0] != kWheelOnGroundType) continue;
    c.wheelPoints.push_back({{n[1], n[2], n[3]}, n[6], n[7]});
  }
  return c;
}

// A file that is too large or cannot be read gives nothing rather than a partial reader.
std::optional<IniFile> readIniFile(const std::wstring& path) {
  std::vector<std::uint8_t> bytes;
  if (readWholeFile(path, kMaxConfigBytes, bytes) != FileReadStatus::Read) return std::nullopt;
  return IniFile(iniTextOfBytes(bytes));
}

std::optional<AircraftConfig> readAircraftConfig(const std::wstring& cfgPath) {
  const std::optional<IniFile> file = readIniFile(cfgPath);
  if (!file) return std::nullopt;
  return aircraftConfigOf(*file);
}

std::optional<double> htailPosLonOf(const IniFile& file) {
  // Only the first number of the value counts.
  const std::optional<std::string_view> text = file.value("airplane_geometry", "htail_pos_lon", kHtailValueMaxChars);
  if (!text) return std::nullopt;
  const std::vector<double> n = scanNumberList(*text);
  if (n.empty()) return std::nullopt;
  return n.front();
}

AircraftTraits deriveTraits(const AircraftConfig& config) {
  AircraftTraits t = defaultTraits();
  // engine_type is taken only in the range 0..5; any other value keeps the default.
  if (config.engineType && *config.engineType >= 0 && *config.engineType < 6) {
    t.engineType = static_cast<std::uint32_t>(*config.engineType);
  }
  // Without a datum, positions are taken as they stand, relative to 0, 0, 0.
  const ConfigPoint datum = config.referenceDatum.value_or(ConfigPoint{});
  deriveEngines(config, datum, t);
  // Each count has its own range: cylinders 1..36, blades 1..12, and a gear ratio above 0 up to
  // 30.
  if (config.cylinders && *config.cylinders > 0 && *config.cylinders < 37) {
    t.cylinders = static_cast<std::uint32_t>(*config.cylinders);
  }
  if (config.propellerBlades && *config.propellerBlades > 0 && *config.propellerBlades < 13) {
    t.propellerBlades = static_cast<std::uint32_t>(*config.propellerBlades);
  }
  if (config.gearReductionRatio && *config.gearReductionRatio > 0 && *config.gearReductionRatio <= 30) {
    t.gearReductionRatio = *config.gearReductionRatio;
  }
  if (config.maxGrossWeight) {
    // Converts pounds to kilograms and keeps the result only between 100 kg and 1,000,000 kg; for
    // example, 2300 lb gives about 1043 kg.
    const double kg = *config.maxGrossWeight * kKilogramsPerPound;
    if (kg >= 100 && kg <= 1000000) t.maxGrossWeight = kg;
  }
  // Area and span are replaced only together, and only when both are positive.
  if (config.wingArea && config.wingSpan && *config.wingArea > 0 && *config.wingSpan > 0) {
    t.wingArea = *config.wingArea * kSquareMetresPerSquareFoot;
    t.wingSpan = *config.wingSpan * kMetresPerFoot;
  }
  deriveWheels(config, datum, t);
  return t;
}

}  // namespace zelto

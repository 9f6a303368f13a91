/*
 * Turns one parsed airport and its runways into an AirportPlan for the scenery writer.
 * airportPlanFor packs the ident, seeds an Rng from that ident and then calls addTower, runwayFor
 * for each runway, addParkings and a final draw, in that fixed order. All of these consume the
 * same generator, so reordering the calls or adding a draw changes every later value for that
 * airport, while a given ident still yields the same plan on every run. Runway ends are parsed by
 * runwayEnd, names are converted to single Windows-1252 bytes, and positions are offset with a
 * flat-earth approximation in metres.
 */
#include "tools/scenery_gen/airport_plans.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zelto::scenerygen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFeet = 0.3048;
// These metres-per-degree figures are constants; the callers apply the cos(latitude) shrink for
// longitude themselves.
constexpr double kMetresPerDegreeLatitude = 111130.55555555556;
constexpr double kMetresPerDegreeLongitude = 111319.44444444444;

// A small deterministic generator seeded from the ident, so every run writes the same scenery.
class Rng {
 public:
  // Mixes each byte of the seed into the state by xor followed by a multiply, so idents that
  // differ in any byte start from different states.
  explicit Rng(const std::string& seed) {
    for (unsigned char c : seed) state_ = (state_ ^ c) * 0x100000001b3ull;
  }
  std::uint32_t next() {
    // Three shift-xor steps on the 64-bit state; the returned value is bits 16 to 47 of the new
    // state.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(state_ >> 16);
  }
  // Gives one of 100000 evenly spaced values from low up to, but excluding, high. For example,
  // uniform(0, 360) returns multiples of 0.0036 degrees.
  double uniform(double low, double high) { return low + (high - low) * (next() % 100000) / 100000.0; }

 private:
  std::uint64_t state_ = 0xcbf29ce484222325ull;
};

struct Offset {
  double latitude, longitude;
};

// Moves a point the given number of metres along a true bearing on a local flat approximation. The
// north and east components are divided by metres per degree, with longitude degrees shrunk by
// cos(latitude).
Offset moved(double latitude, double longitude, double bearingDeg, double metres) {
  const double north = metres * std::cos(bearingDeg * kPi / 180);
  const double east = metres * std::sin(bearingDeg * kPi / 180);
  // The 1e-9 floor keeps the division finite at the poles, where cos(latitude) reaches zero.
  const double perDegree = kMetresPerDegreeLongitude * std::max(std::cos(latitude * kPi / 180), 1e-9);
  double lon = longitude + east / perDegree;
  // Longitude is wrapped back into [-180, 180) by a single adjustment, while latitude is clamped
  // to [-90, 90] instead of wrapped.
  if (lon >= 180) lon -= 360;
  if (lon < -180) lon += 360;
  return {std::clamp(latitude + north / kMetresPerDegreeLatitude, -90.0, 90.0), lon};
}

// Bearing from point 1 to point 2 in degrees clockwise from north, in [0, 360), scaled at the
// first point's latitude. For example, a point due east gives atan2(east, 0) = 90.
double bearing(double lat1, double lon1, double lat2, double lon2) {
  const double north = (lat2 - lat1) * kMetresPerDegreeLatitude;
  const double east = (lon2 - lon1) * kMetresPerDegreeLongitude * std::cos(lat1 * kPi / 180);
  const double deg = std::atan2(east, north) * 180 / kPi;
  return deg < 0 ? deg + 360 : deg;
}

// Straight-line metres between the two points under the same flat approximation.
double distance(double lat1, double lon1, double lat2, double lon2) {
  const double north = (lat2 - lat1) * kMetresPerDegreeLatitude;
  const double east = (lon2 - lon1) * kMetresPerDegreeLongitude * std::cos(lat1 * kPi / 180);
  return std::hypot(east, north);
}

// Builds one runway. Both end idents are parsed and feet are converted to metres. Position and
// heading come from the surveyed ends when present; otherwise the runway is placed at a random
// offset near the airport reference point.
RunwayPlan runwayFor(const SourceAirport& airport, const SourceRunway& source, Rng& rng) {
  RunwayPlan r;
  runwayEnd(source.lowIdent, r.primaryNumber, r.primaryDesignator);
  runwayEnd(source.highIdent, r.secondaryNumber, r.secondaryDesignator);
  r.length = static_cast<float>(source.lengthFt * kFeet);
  r.width = static_cast<float>(source.widthFt * kFeet);
  if (source.hasEnds) {
    // The centre is the midpoint of the two ends. The heading prefers the low end's listed heading
    // and otherwise uses the bearing from the low end to the high end.
    r.latitude = (source.lowLatitude + source.highLatitude) / 2;
    r.longitude = (source.lowLongitude + source.highLongitude) / 2;
    r.heading = static_cast<float>(source.hasHeading ? source.lowHeading
                                                     : bearing(source.lowLatitude, source.lowLongitude,
                                                               source.highLatitude, source.highLongitude));
    // A length of zero or less is replaced by the measured distance between the two ends.
    if (r.length <= 0)
      r.length = static_cast<float>(distance(source.lowLatitude, source.lowLongitude, source.highLatitude,
                                             source.highLongitude));
  } else {
    // Without ends, the centre lies up to 200 m from the airport in a random direction. These two
    // draws are taken for every runway without ends, so they shift all later draws for the
    // airport.
    const Offset centre = moved(airport.latitude, airport.longitude, rng.uniform(0, 360), rng.uniform(0, 200));
    r.latitude = centre.latitude;
    r.longitude = centre.longitude;
    const bool numbered = r.primaryNumber >= 1 && r.primaryNumber <= 36;
    // The heading falls back to the runway number times ten, so "09L" gives 90. Compass idents
    // (numbers 37 and up) and unparsed idents get 0.
    r.heading = static_cast<float>(source.hasHeading ? source.lowHeading : numbered ? r.primaryNumber * 10.0 : 0.0);
  }
  // Runway elevation uses the low end's elevation when present, else the airport's.
  r.altitudeMetres = (source.hasElevation ? source.elevationFt : airport.elevationFt) * kFeet;
  // Bit 0x04 marks lighting. Bit 0x08 is set only for a hard surface at least 1800 long, and the
  // length is already in metres at this point.
  r.flags = static_cast<std::uint8_t>((source.lighted ? 0x04 : 0) | (source.hardSurface && r.length >= 1800 ? 0x08 : 0));
  return r;
}

// Matches case-sensitive substrings anywhere in the name, so any name containing "AFB" counts.
bool isMilitary(const SourceAirport& a) {
  for (const char* word : {"Air Base", "AFB", "Air Force", "Military", "Naval Air", "Army Air"})
    if (a.name.find(word) != std::string::npos) return true;
  return false;
}

enum : std::uint8_t { kParking = 0, kCompassNorth = 2, kGateNumbered = 10, kDock = 11, kGateA = 12 };
enum : std::uint8_t { kRamp = 1, kGateType = 4, kCargo = 5, kMilitaryCargo = 6, kMilitaryCombat = 7 };

struct SpotKind {
  std::uint8_t nameCode, typeCode;
  float radius;
};

// Chooses how many spots of each kind an airport gets from its type string. For example, a large
// airport gets 24 lettered gates (8 for each of three consecutive name codes from kGateA), 6 ramp
// spots and 4 cargo spots, 34 in all. A military name adds 6 more.
std::vector<SpotKind> spotKinds(const SourceAirport& a, Rng& rng) {
  std::vector<SpotKind> kinds;
  const auto add = [&](int count, SpotKind kind) {
    for (int i = 0; i < count; ++i) kinds.push_back(kind);
  };
  if (a.type == "large_airport") {
    for (std::uint8_t letter = 0; letter < 3; ++letter) add(8, {static_cast<std::uint8_t>(kGateA + letter), kGateType, 36});
    add(6, {kParking, kRamp, 12});
    add(4, {kGateNumbered, kCargo, 40});
  } else if (a.type == "medium_airport") {
    add(6, {kGateNumbered, kGateType, 30});
    // The name code is one of 8 consecutive values from kCompassNorth. A single draw is shared by
    // all 4 spots added here, because add receives the kind once.
    add(4, {static_cast<std::uint8_t>(kCompassNorth + rng.next() % 8), kRamp, 12});
    add(2, {kParking, kCargo, 30});
  } else if (a.type == "seaplane_base") {
    add(2, {kDock, kRamp, 10});
  } else if (a.type == "small_airport") {
    // Small airports get 2 to 5 ramp spots.
    add(2 + static_cast<int>(rng.next() % 4), {kParking, kRamp, 8});
  } else {
    add(1, {kParking, kRamp, 10});
  }
  if (isMilitary(a)) {
    add(4, {static_cast<std::uint8_t>(kCompassNorth + rng.next() % 8), kMilitaryCombat, 15});
    add(2, {kParking, kMilitaryCargo, 35});
  }
  return kinds;
}

// Places the spots at evenly spaced base angles around a ring 150 to 400 m from the reference
// point, with up to 5 degrees of jitter. Each spot is stepped out 0, 15, 30 or 45 m by its index
// modulo 4. For example, with 4 spots the base angles are 0, 90, 180 and 270.
void addParkings(const SourceAirport& a, AirportPlan& plan, Rng& rng) {
  const std::vector<SpotKind> kinds = spotKinds(a, rng);
  // Per-name-code counters give each name code its own 1-based numbering in order of placement.
  // The name codes used here stay below the 64 slots.
  std::array<std::uint16_t, 64> numbers{};
  const double ring = 150 + rng.uniform(0, 250);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const double angle = 360.0 * static_cast<double>(i) / static_cast<double>(kinds.size()) + rng.uniform(0, 5);
    const Offset at = moved(a.latitude, a.longitude, angle, ring + 15.0 * static_cast<double>(i % 4));
    ParkingPlan p;
    p.latitude = at.latitude;
    p.longitude = at.longitude;
    p.radius = kinds[i].radius;
    // The heading is the outward angle plus 180, so each spot faces back toward the airport
    // reference point.
    p.heading = static_cast<float>(std::fmod(angle + 180, 360));
    p.nameCode = kinds[i].nameCode;
    p.typeCode = kinds[i].typeCode;
    p.number = ++numbers[p.nameCode];
    // Only gate-type spots get 0 to 3 airline codes and take a draw for them; every other type
    // gets none and draws nothing.
    p.airlineCodes = p.typeCode == kGateType ? static_cast<std::uint8_t>(rng.next() % 4) : 0;
    plan.parkings.push_back(p);
  }
}

void addTower(const SourceAirport& a, AirportPlan& plan, Rng& rng) {
  // Large and medium airports and any airport with scheduled service always get a tower and skip
  // the one-in-three draw. The rest get a tower when that draw hits.
  const bool busy = a.type == "large_airport" || a.type == "medium_airport" || a.scheduled;
  if (busy || rng.next() % 3 == 0) {
    const Offset at = moved(a.latitude, a.longitude, rng.uniform(0, 360), rng.uniform(150, 450));
    plan.tower = TowerForm::At;
    plan.towerLatitude = at.latitude;
    plan.towerLongitude = at.longitude;
  } else {
    // Without a tower, one of two no-tower encodings is chosen at random. airportRecord writes
    // these as raw zeros or as the packed form of 0,0.
    plan.tower = rng.next() % 2 ? TowerForm::NoneZeros : TowerForm::NonePackedZero;
  }
}

// The code page's letters and signs in 0x80-0x9F (Š, ž, €, ...); the rest of its upper half is
// Latin-1. Unassigned places are 0.
constexpr std::uint16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Code points below 0x80 and in 0xA0-0xFF map to themselves. Anything else is looked up in the
// 0x80-0x9F table by code point, and anything not found becomes '?'.
char windows1252Byte(std::uint32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
  for (int i = 0; i < 32; ++i) {
    if (kWindows1252High[i] != 0 && kWindows1252High[i] == code) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

// Compass idents become numbers 37 to 44 in N, NE, ..., NW order. Numeric idents take up to two
// leading digits, accepted only in 1-36, and the remaining suffix picks the designator. For
// example, "09L" gives 9 and 1, "NE" gives 38 and 0, and "H1" and "40" both give 0 and 0.
void runwayEnd(const std::string& ident, std::uint8_t& number, std::uint8_t& designator) {
  static const std::array<const char*, 8> compass = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  number = 0;
  designator = 0;
  for (std::size_t i = 0; i < compass.size(); ++i)
    if (ident == compass[i]) number = static_cast<std::uint8_t>(37 + i);
  // Anything that did not match a compass ident and does not start with a digit is left at 0 and
  // 0.
  if (number != 0 || ident.empty() || ident[0] < '0' || ident[0] > '9') return;
  std::size_t end = 0;
  int value = 0;
  while (end < ident.size() && end < 2 && ident[end] >= '0' && ident[end] <= '9') value = value * 10 + (ident[end++] - '0');
  if (value < 1 || value > 36) return;
  number = static_cast<std::uint8_t>(value);
  const std::string rest = ident.substr(end);
  // Any suffix other than exactly L, R, C or W, including an empty one, leaves the designator at
  // 0. For example, "09LX" gives 9 and 0.
  designator = rest == "L" ? 1 : rest == "R" ? 2 : rest == "C" ? 3 : rest == "W" ? 4 : 0;
}

// Decodes UTF-8 by the lead byte alone: its low bits are followed by six bits from each following
// byte. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, which is written as the single byte
// 0xE9.
std::string windows1252(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    std::uint32_t code = c;
    std::size_t length = 1;
    if (c >= 0xF0) code = c & 0x07, length = 4;
    else if (c >= 0xE0) code = c & 0x0F, length = 3;
    else if (c >= 0xC0) code = c & 0x1F, length = 2;
    // A sequence cut short by the end of the input uses whatever bytes remain, and i += length
    // then passes the end, which ends the loop.
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    out += windows1252Byte(code);
  }
  return out;
}

bool airportPlanFor(const SourceAirport& source, AirportPlan& plan) {
  // The plan is reset first, so a rejected airport leaves an empty plan rather than the previous
  // contents.
  plan = AirportPlan{};
  // Airports whose ident cannot be packed are rejected before the generator is seeded or any other
  // work is done.
  if (!packIdent(source.ident, plan.packedIdent)) return false;
  Rng rng(source.ident);
  const std::string name = windows1252(source.name);
  // The split is by bytes after conversion. For example, a 30-byte name gives parts of 16 and 14
  // bytes.
  if (name.size() > 24) plan.nameParts = {name.substr(0, 16), name.substr(16)};  // two subrecords, joined
  else plan.nameParts = {name};
  plan.latitude = source.latitude;
  plan.longitude = source.longitude;
  plan.altitudeMetres = source.elevationFt * kFeet;
  addTower(source, plan, rng);
  for (const SourceRunway& r : source.runways) plan.runways.push_back(runwayFor(source, r, rng));
  addParkings(source, plan, rng);
  // A last draw decides, for roughly one airport in four, whether subrecords of other kinds are
  // added.
  plan.foreignSubrecords = rng.next() % 4 == 0;
  return true;
}

}  // namespace zelto::scenerygen

#include "airports/airport_cache.h"

#include <bit>
#include <limits>

#include "common/byte_reader.h"
#include "common/whole_file.h"

namespace zelto::airports {

namespace {

constexpr std::string_view kMagic = "ZELTOAPT";
constexpr std::uint32_t kVersion = 2;

class CacheWriter {
 public:
  void u8(std::uint8_t value) { out_.u8(value); }
  void u16(std::uint16_t value) { out_.u16(value); }
  void u32(std::uint32_t value) { out_.u32(value); }
  void u64(std::uint64_t value) {
    out_.u32(static_cast<std::uint32_t>(value));
    out_.u32(static_cast<std::uint32_t>(value >> 32));
  }
  void f32(float value) { out_.u32(std::bit_cast<std::uint32_t>(value)); }
  void f64(double value) { u64(std::bit_cast<std::uint64_t>(value)); }
  void text(std::string_view text) { out_.text(text); }
  std::vector<std::uint8_t> release() { return out_.release(); }

 private:
  ByteWriter out_;
};

class CacheReader {
 public:
  explicit CacheReader(std::span<const std::uint8_t> bytes) : in_(bytes) {}
  bool ok() const { return in_.ok(); }
  bool atEnd() const { return in_.atEnd(); }
  bool expect(std::string_view text) { return in_.expect(text); }
  std::uint8_t u8() { return in_.u8(); }
  std::uint16_t u16() { return in_.u16(); }
  std::uint32_t u32() { return in_.u32(); }
  std::uint64_t u64() {
    const std::uint64_t low = in_.u32();
    return low | (std::uint64_t{in_.u32()} << 32);
  }
  float f32() { return std::bit_cast<float>(in_.u32()); }
  double f64() { return std::bit_cast<double>(u64()); }
  std::string text(std::size_t length) {
    std::string value;
    if (!in_.has(length)) return value;
    value.reserve(length);
    for (std::size_t i = 0; i < length; ++i) value += static_cast<char>(in_.u8());
    return value;
  }

 private:
  ByteReader in_;
};

bool fitsFormat(const AirportRecord& airport) {
  constexpr std::size_t kMaxCount = std::numeric_limits<std::uint16_t>::max();
  return airport.ident.size() <= std::numeric_limits<std::uint8_t>::max() &&
         airport.name.size() <= kMaxCount && airport.runways.size() <= kMaxCount &&
         airport.parkings.size() <= kMaxCount;
}

void writeAirport(CacheWriter& out, const AirportRecord& airport) {
  out.u8(static_cast<std::uint8_t>(airport.ident.size()));
  out.text(airport.ident);
  out.u16(static_cast<std::uint16_t>(airport.name.size()));
  out.text(airport.name);
  out.f64(airport.latitude);
  out.f64(airport.longitude);
  out.f64(airport.altitude);
  out.u8(airport.hasTower ? 1 : 0);
  out.f64(airport.towerLatitude);
  out.f64(airport.towerLongitude);
  out.u16(static_cast<std::uint16_t>(airport.runways.size()));
  for (const RunwayRecord& r : airport.runways) {
    out.f64(r.latitude);
    out.f64(r.longitude);
    out.f64(r.altitude);
    out.f32(r.length);
    out.f32(r.width);
    out.f32(r.heading);
    out.u8(r.primaryNumber);
    out.u8(r.primaryDesignator);
    out.u8(r.secondaryNumber);
    out.u8(r.secondaryDesignator);
    out.u8(r.flags);
  }
  out.u16(static_cast<std::uint16_t>(airport.parkings.size()));
  for (const ParkingRecord& p : airport.parkings) {
    out.f64(p.latitude);
    out.f64(p.longitude);
    out.f32(p.radius);
    out.f32(p.heading);
    out.u8(p.nameCode);
    out.u8(p.typeCode);
    out.u16(p.number);
  }
}

bool readAirport(CacheReader& in, AirportRecord& airport) {
  airport.ident = in.text(in.u8());
  airport.name = in.text(in.u16());
  airport.latitude = in.f64();
  airport.longitude = in.f64();
  airport.altitude = in.f64();
  const std::uint8_t tower = in.u8();
  airport.hasTower = tower != 0;
  airport.towerLatitude = in.f64();
  airport.towerLongitude = in.f64();
  const std::uint16_t runways = in.u16();
  for (std::uint16_t i = 0; i < runways && in.ok(); ++i) {
    RunwayRecord r;
    r.latitude = in.f64();
    r.longitude = in.f64();
    r.altitude = in.f64();
    r.length = in.f32();
    r.width = in.f32();
    r.heading = in.f32();
    r.primaryNumber = in.u8();
    r.primaryDesignator = in.u8();
    r.secondaryNumber = in.u8();
    r.secondaryDesignator = in.u8();
    r.flags = in.u8();
    airport.runways.push_back(r);
  }
  const std::uint16_t parkings = in.u16();
  for (std::uint16_t i = 0; i < parkings && in.ok(); ++i) {
    ParkingRecord p;
    p.latitude = in.f64();
    p.longitude = in.f64();
    p.radius = in.f32();
    p.heading = in.f32();
    p.nameCode = in.u8();
    p.typeCode = in.u8();
    p.number = in.u16();
    airport.parkings.push_back(p);
  }
  return in.ok() && tower <= 1;
}

}  // namespace

bool encodeAirportCache(const AirportDatabase& database, std::vector<std::uint8_t>& bytes) {
  for (const AirportRecord& airport : database.records())
    if (!fitsFormat(airport)) return false;
  CacheWriter out;
  out.text(kMagic);
  out.u32(kVersion);
  out.u64(database.fingerprint());
  out.u32(static_cast<std::uint32_t>(database.records().size()));
  for (const AirportRecord& airport : database.records()) writeAirport(out, airport);
  bytes = out.release();
  return true;
}

bool parseAirportCache(std::span<const std::uint8_t> bytes, AirportDatabase& database) {
  CacheReader in(bytes);
  if (!in.expect(kMagic) || in.u32() != kVersion) return false;
  AirportDatabase parsed;
  const std::uint64_t fingerprint = in.u64();
  const std::uint32_t count = in.u32();
  for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
    AirportRecord airport;
    if (!readAirport(in, airport)) return false;
    parsed.merge(std::move(airport));
  }
  if (!in.ok() || !in.atEnd() || parsed.records().size() != count) return false;
  parsed.setFingerprint(fingerprint);
  database = std::move(parsed);
  return true;
}

bool readAirportCache(const std::wstring& path, AirportDatabase& database) {
  std::vector<std::uint8_t> bytes;
  if (readWholeFile(path, kMaxAirportCacheBytes, bytes) != FileReadStatus::Read) return false;
  return parseAirportCache(bytes, database);
}

bool writeAirportCache(const std::wstring& path, const AirportDatabase& database) {
  std::vector<std::uint8_t> bytes;
  return encodeAirportCache(database, bytes) && writeFileAtomically(path, bytes);
}

}  // namespace zelto::airports

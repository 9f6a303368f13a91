/*
 * Turns an AirportDatabase into the bytes of airports.dat and back. Encoding goes through
 * CacheWriter, which fills a buffer field by field and hands each filled piece to a sink: one sink
 * appends to a vector, another writes to an AtomicFileWriter that is committed only after every
 * piece was accepted. Decoding goes through CacheReader, whose sticky flag lets readAirport read a
 * whole record and check once. parseAirportCache fills a fresh database and moves it into place
 * only when the header, every airport and the exact end all check out; the fingerprinted reader
 * checks the header alone before parsing.
 */
#include "airports/airport_cache.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>

#include "common/whole_file.h"

namespace zelto::airports {

namespace {

constexpr std::string_view kMagic = "ZELTOAPT";
// parseAirportCache refuses a file whose version differs from this, so any change to the layout
// below needs a new number here.
constexpr std::uint32_t kVersion = 2;

// Fixed-size little-endian fields into a buffer that is handed to `sink` whenever the next
// airport might not fit, so that the file is written in pieces that stay in the cache.
class CacheWriter {
 public:
  using Sink = std::function<bool(std::span<const std::uint8_t>)>;
  // The buffer is sized up front, so put and text write into it by index; room must be asked first
  // for every byte they write.
  CacheWriter(std::size_t pieceBytes, Sink sink) : bytes_(pieceBytes), sink_(std::move(sink)) {}
  // Room for `count` more bytes: the buffer is handed on first if they would not fit.
  bool room(std::size_t count) {
    // Example: with 262144 bytes, pos_ at 262000 and count 300, only 144 are free, so the piece is
    // handed on and pos_ returns to 0; a sink that fails makes room fail.
    if (count > bytes_.size() - pos_ && !flush()) return false;
    // An airport larger than a whole piece grows the buffer to hold it, so writeAirport can write
    // all its encodedSize bytes without further checks.
    if (count > bytes_.size()) bytes_.resize(count);
    return true;
  }
  bool flush() {
    // An empty buffer is not handed on, so a flush right after another calls the sink no more;
    // pos_ is reset even when the sink fails.
    const bool ok = pos_ == 0 || sink_(std::span(bytes_).first(pos_));
    pos_ = 0;
    return ok;
  }
  void u8(std::uint8_t value) { put(value); }
  void u16(std::uint16_t value) { put(value); }
  void u32(std::uint32_t value) { put(value); }
  void u64(std::uint64_t value) { put(value); }
  void f32(float value) { put(std::bit_cast<std::uint32_t>(value)); }
  void f64(double value) { put(std::bit_cast<std::uint64_t>(value)); }
  // Writes the bytes only; the caller writes the length field before them.
  void text(std::string_view text) {
    std::memcpy(bytes_.data() + pos_, text.data(), text.size());
    pos_ += text.size();
  }

 private:
  template <typename T>
  void put(T value) {
    // A little-endian host copies the value as is; otherwise it is written low byte first, so u16
    // 0x0102 becomes the bytes 02 01 on any host.
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(bytes_.data() + pos_, &value, sizeof(T));  // already in the file's byte order
    } else {
      for (std::size_t i = 0; i < sizeof(T); ++i) bytes_[pos_ + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    pos_ += sizeof(T);
  }

  // Holds the piece being built; pos_ is the first unwritten byte and the count handed to the
  // sink.
  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  Sink sink_;
};

// Little-endian fields with a sticky ok flag: a read past the end clears it and yields zero.
class CacheReader {
 public:
  // Only views the bytes, which must outlive the reader.
  explicit CacheReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == bytes_.size(); }
  std::size_t remaining() const { return bytes_.size() - pos_; }
  bool expect(std::string_view text) {
    // A mismatch clears ok_ and leaves pos_ where it was.
    ok_ = ok_ && has(text.size()) && std::memcmp(bytes_.data() + pos_, text.data(), text.size()) == 0;
    if (ok_) pos_ += text.size();
    return ok_;
  }
  std::uint8_t u8() { return get<std::uint8_t>(); }
  std::uint16_t u16() { return get<std::uint16_t>(); }
  std::uint32_t u32() { return get<std::uint32_t>(); }
  std::uint64_t u64() { return get<std::uint64_t>(); }
  float f32() { return std::bit_cast<float>(get<std::uint32_t>()); }
  double f64() { return std::bit_cast<double>(get<std::uint64_t>()); }
  std::string text(std::size_t length) {
    if (!ok_ || !has(length)) {
      ok_ = false;
      return {};
    }
    // The length was checked just above, so a length of zero yields an empty string.
    std::string value(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return value;
  }

 private:
  // Written as a subtraction from the remaining size, which cannot overflow since pos_ never
  // passes the end.
  bool has(std::size_t count) const { return count <= bytes_.size() - pos_; }
  template <typename T>
  T get() {
    if (!ok_ || !has(sizeof(T))) {
      ok_ = false;
      return 0;
    }
    T value = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
    } else {
      // Rebuilds the value low byte first, matching CacheWriter::put.
      for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(T{bytes_[pos_ + i]} << (8 * i));
    }
    pos_ += sizeof(T);
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  // Once false it stays false: every later read yields zero or an empty string without moving
  // pos_.
  bool ok_ = true;
};

// Magic 8, version 4, fingerprint 8, count 4.
constexpr std::size_t kHeaderBytes = 24;
// 1 + 2 length bytes, three f64 reference fields, the tower byte and two f64, and two u16 counts:
// 3 + 24 + 1 + 16 + 4 = 48.
constexpr std::size_t kAirportFixedBytes = 48;  // lengths, positions, tower, the two counts
// Three f64, three f32 and five u8: 24 + 12 + 5.
constexpr std::size_t kRunwayBytes = 41;
// Two f64, two f32, two u8 and a u16: 16 + 8 + 2 + 2.
constexpr std::size_t kParkingBytes = 28;

// Example: ident "EGLL", an 8-byte name, 2 runways and 10 parking spots give 48 + 4 + 8 + 82 + 280
// = 422 bytes.
std::size_t encodedSize(const AirportRecord& a) {
  return kAirportFixedBytes + a.ident.size() + a.name.size() + kRunwayBytes * a.runways.size() +
         kParkingBytes * a.parkings.size();
}

// The lengths and counts are written as u8 and u16, so anything larger would be cut short by the
// casts in writeAirport.
bool fitsFormat(const AirportRecord& airport) {
  constexpr std::size_t kMaxCount = std::numeric_limits<std::uint16_t>::max();
  return airport.ident.size() <= std::numeric_limits<std::uint8_t>::max() &&
         airport.name.size() <= kMaxCount && airport.runways.size() <= kMaxCount &&
         airport.parkings.size() <= kMaxCount;
}

// The field order and widths must match readAirport and the byte constants above; encodedSize
// relies on the latter to reserve room.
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
  // The u8 length is read before text uses it, so the length always precedes the ident.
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
  // The reservation is capped by what the bytes left could hold: a corrupt count of 65535 with 100
  // bytes left reserves only 2 runways.
  airport.runways.reserve(std::min<std::size_t>(runways, in.remaining() / kRunwayBytes));
  // Stops as soon as a read ran past the end, instead of looping on zeros.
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
  airport.parkings.reserve(std::min<std::size_t>(parkings, in.remaining() / kParkingBytes));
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
  // A tower byte other than 0 or 1 rejects the airport, as writeAirport writes only those two.
  return in.ok() && tower <= 1;
}

// The pieces airports.dat is written in: large enough for few writes, small enough to stay in
// the cache between the encoding and the write.
constexpr std::size_t kCachePieceBytes = 256 * 1024;

// The file's bytes handed to `sink` in pieces; false (after some pieces, perhaps) when an
// airport does not fit the format or the sink fails.
bool encodeAirportCache(const AirportDatabase& database, std::size_t pieceBytes, const CacheWriter::Sink& sink) {
  CacheWriter out(pieceBytes, sink);
  out.room(kHeaderBytes);
  out.text(kMagic);
  out.u32(kVersion);
  out.u64(database.fingerprint());
  // The count comes before the airports, so it is taken from the database rather than counted
  // while writing.
  out.u32(static_cast<std::uint32_t>(database.records().size()));
  for (const AirportRecord& airport : database.records()) {
    // Each airport is checked before any of its bytes are written; on failure the pieces already
    // handed to the sink stay handed.
    if (!fitsFormat(airport) || !out.room(encodedSize(airport))) return false;
    writeAirport(out, airport);
  }
  // Hands on the last, partly filled piece.
  return out.flush();
}

}  // namespace

bool encodeAirportCache(const AirportDatabase& database, std::vector<std::uint8_t>& bytes) {
  // Pieces gather in a local vector, so `bytes` is left as it was when encoding fails.
  std::vector<std::uint8_t> encoded;
  if (!encodeAirportCache(database, kCachePieceBytes, [&](std::span<const std::uint8_t> piece) {
        encoded.insert(encoded.end(), piece.begin(), piece.end());
        return true;
      }))
    return false;
  bytes = std::move(encoded);
  return true;
}

bool parseAirportCache(std::span<const std::uint8_t> bytes, AirportDatabase& database) {
  CacheReader in(bytes);
  // A wrong magic or version rejects the file before anything else is read.
  if (!in.expect(kMagic) || in.u32() != kVersion) return false;
  // Airports go into a fresh database, so `database` is only replaced when the whole file is
  // valid.
  AirportDatabase parsed;
  const std::uint64_t fingerprint = in.u64();
  const std::uint32_t count = in.u32();
  // Capped by the file size: a corrupt count of four billion in a 1000-byte file reserves 20
  // airports.
  parsed.reserve(std::min<std::size_t>(count, bytes.size() / kAirportFixedBytes));
  for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
    AirportRecord airport;
    if (!readAirport(in, airport)) return false;
    // A repeated ident replaces its earlier record, so the record count falls short of `count` and
    // the check below rejects the file.
    parsed.merge(std::move(airport));
  }
  // Trailing bytes after the last airport, or a short read, also reject the file.
  if (!in.ok() || !in.atEnd() || parsed.records().size() != count) return false;
  // Merging leaves the fingerprint at 0; the file's value is set here.
  parsed.setFingerprint(fingerprint);
  database = std::move(parsed);
  return true;
}

bool readAirportCache(const std::wstring& path, AirportDatabase& database) {
  std::vector<std::uint8_t> bytes;
  // Any status other than Read, including a file over kMaxAirportCacheBytes, counts as no cache.
  if (readWholeFile(path, kMaxAirportCacheBytes, bytes) != FileReadStatus::Read) return false;
  return parseAirportCache(bytes, database);
}

bool readAirportCache(const std::wstring& path, std::uint64_t fingerprint, AirportDatabase& database) {
  std::vector<std::uint8_t> bytes;
  if (readWholeFile(path, kMaxAirportCacheBytes, bytes) != FileReadStatus::Read) return false;
  // The header is read by its own reader; parseAirportCache reads the bytes again from the start.
  CacheReader header(bytes);
  const bool built = header.expect(kMagic) && header.u32() == kVersion && header.u64() == fingerprint;
  return built && parseAirportCache(bytes, database);
}

bool writeAirportCache(const std::wstring& path, const AirportDatabase& database) {
  AtomicFileWriter file(path);
  // commit is called only when every piece was written, by the short-circuit of &&.
  return encodeAirportCache(database, kCachePieceBytes,
                            [&](std::span<const std::uint8_t> piece) { return file.write(piece); }) &&
         file.commit();
}

}  // namespace zelto::airports

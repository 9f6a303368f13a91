/*
 * Serialises airport plans and whole scenery files as little-endian bytes. Each record or
 * subrecord is opened with begin, which writes a 16-bit id and a zero 32-bit size, and closed with
 * finish, which patches that size to the byte count from the id onward. airportRecord nests name,
 * runway, parking and optional other-kind subrecords inside its own record this way. sceneryFile
 * lays out a header, one entry per section, one entry per subsection and then the concatenated
 * subsection data, working out the first data offset before it writes the tables. Fixed layouts
 * are checked after writing and throw std::logic_error if their length changes.
 */
#include "tools/scenery_gen/bgl_writer.h"

#include <bit>
#include <cmath>
#include <stdexcept>

namespace zelto::scenerygen {

namespace {

constexpr std::uint32_t kHeaderBytes = 56;
constexpr std::uint32_t kSectionEntryBytes = 20;
constexpr std::uint32_t kSubsectionEntryBytes = 16;
constexpr std::uint32_t kAirportFixedBytes = 52;
constexpr std::uint32_t kRunwayBytes = 52;
constexpr std::uint32_t kParkingEntryBytes = 20;

void addU8(Bytes& out, std::uint8_t v) { out.push_back(v); }
void addU16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void addU32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Stores the float's bit pattern, little-endian like every other field.
void addF32(Bytes& out, float v) { addU32(out, std::bit_cast<std::uint32_t>(v)); }
void addZeros(Bytes& out, std::size_t count) { out.insert(out.end(), count, 0); }

std::uint32_t altitudeMillimetres(double metres) {
  // Rounds to whole millimetres and keeps a negative altitude as its two's-complement bit pattern.
  // For example, -1.5 m becomes -1500, stored as 0xFFFFFA24.
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(metres * 1000.0)));
}

// Starts a record or subrecord: id and a size filled in by finish().
std::size_t begin(Bytes& out, std::uint16_t id) {
  const std::size_t start = out.size();
  addU16(out, id);
  addU32(out, 0);
  return start;
}
void finish(Bytes& out, std::size_t start) {
  // The size counts the 6-byte id and size header as well, so an empty subrecord has size 6.
  putU32(out, start + 2, static_cast<std::uint32_t>(out.size() - start));
}

// A runway subrecord must total kRunwayBytes: a 6-byte header, 2 surface bytes, 4 end bytes, 8
// zero bytes, three 4-byte positions, three floats, 6 zero bytes and 2 flag bytes, 52 in all.
void addRunway(Bytes& out, const RunwayPlan& r) {
  const std::size_t start = begin(out, 0x0004);
  addU16(out, 0x0004);  // surface (not read)
  addU8(out, r.primaryNumber);
  addU8(out, r.primaryDesignator);
  addU8(out, r.secondaryNumber);
  addU8(out, r.secondaryDesignator);
  addZeros(out, 8);  // ILS idents (not read)
  addU32(out, packLongitude(r.longitude));
  addU32(out, packLatitude(r.latitude));
  addU32(out, altitudeMillimetres(r.altitudeMetres));
  addF32(out, r.length);
  addF32(out, r.width);
  addF32(out, r.heading);
  addZeros(out, 6);
  addU8(out, r.flags);
  addU8(out, 0);
  if (out.size() - start != kRunwayBytes) throw std::logic_error("runway layout");
  finish(out, start);
}

// Writes the part's bytes followed by a NUL terminator, so the recorded size is the part length
// plus 7.
void addName(Bytes& out, const std::string& part) {
  const std::size_t start = begin(out, 0x0019);
  out.insert(out.end(), part.begin(), part.end());
  addU8(out, 0);
  finish(out, start);
}

void addParkings(Bytes& out, const std::vector<ParkingPlan>& parkings) {
  const std::size_t start = begin(out, 0x001B);
  // The count is a 16-bit field. Each entry is a 20-byte fixed part followed by 4 bytes per
  // airline code.
  addU16(out, static_cast<std::uint16_t>(parkings.size()));
  for (const ParkingPlan& p : parkings) {
    // Packs the name code in bits 0-5, the type in bits 8-11, the spot number from bit 12 and the
    // airline code count from bit 28. For example, name 12, type 4, number 3 and 2 codes give
    // 0x2000340C.
    const std::uint32_t flags = (p.nameCode & 0x3Fu) | ((p.typeCode & 0x0Fu) << 8) |
                                (std::uint32_t{p.number} << 12) |
                                (std::uint32_t{p.airlineCodes & 0x0Fu} << 28);
    const std::size_t entry = out.size();
    addU32(out, flags);
    addF32(out, p.radius);
    addF32(out, p.heading);
    addU32(out, packLongitude(p.longitude));
    addU32(out, packLatitude(p.latitude));
    if (out.size() - entry != kParkingEntryBytes) throw std::logic_error("parking layout");
    // Each airline code is four bytes ending in consecutive letters from 'A', one per count.
    for (int i = 0; i < p.airlineCodes; ++i) out.insert(out.end(), {'Z', 'L', 'T', static_cast<std::uint8_t>('A' + i)});
  }
  finish(out, start);
}

}  // namespace

std::uint32_t packLongitude(double degrees) {
  // Maps -180..180 degrees linearly onto 0..805306368 with rounding. For example, 0 degrees packs
  // to 402653184.
  return static_cast<std::uint32_t>(std::llround((degrees + 180.0) * (805306368.0 / 360.0)));
}

std::uint32_t packLatitude(double degrees) {
  // Latitude runs the other way: +90 packs to 0 and -90 to 536870912. For example, 0 degrees gives
  // 268435456.
  return static_cast<std::uint32_t>(std::llround((90.0 - degrees) * (536870912.0 / 180.0)));
}

// Reads the ident as a base-38 number with digits as 2-11 and letters as 12-37, then shifts it
// left by 5. For example, "A1" is (12*38 + 3) << 5 = 14688. With at most five characters, 38^5 <<
// 5 stays within 32 bits.
bool packIdent(const std::string& ident, std::uint32_t& packed) {
  if (ident.empty() || ident.size() > 5) return false;
  std::uint32_t value = 0;
  for (char c : ident) {
    std::uint32_t code;
    if (c >= '0' && c <= '9') code = 2 + static_cast<std::uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'Z') code = 12 + static_cast<std::uint32_t>(c - 'A');
    else return false;
    value = value * 38 + code;
  }
  packed = value << 5;
  return true;
}

Bytes airportRecord(const AirportPlan& a) {
  Bytes out;
  const std::size_t start = begin(out, 0x0003);
  // Only the low 8 bits of the runway count are kept.
  addU8(out, static_cast<std::uint8_t>(a.runways.size()));  // counts (not read)
  addZeros(out, 5);
  addU32(out, packLongitude(a.longitude));
  addU32(out, packLatitude(a.latitude));
  addU32(out, altitudeMillimetres(a.altitudeMetres));
  std::uint32_t towerLongitude = 0, towerLatitude = 0;
  // The tower position is the real coordinates for At, the packed form of 0,0 for NonePackedZero,
  // and raw zeros for NoneZeros.
  if (a.tower == TowerForm::At) {
    towerLongitude = packLongitude(a.towerLongitude);
    towerLatitude = packLatitude(a.towerLatitude);
  } else if (a.tower == TowerForm::NonePackedZero) {
    towerLongitude = packLongitude(0);
    towerLatitude = packLatitude(0);
  }
  addU32(out, towerLongitude);
  addU32(out, towerLatitude);
  addU32(out, 0);  // tower altitude (not read)
  addF32(out, 0);  // magnetic variation (not read)
  addU32(out, a.packedIdent);
  addU32(out, 0);  // region ident (not read)
  addU32(out, 0);
  // The fixed part must be exactly kAirportFixedBytes before any subrecord is appended.
  if (out.size() - start != kAirportFixedBytes) throw std::logic_error("airport layout");
  // Subrecords of other kinds, when requested, are placed both before the names and after
  // everything else.
  if (a.foreignSubrecords) {
    const std::size_t other = begin(out, 0x0012);
    addZeros(out, 10);
    finish(out, other);
  }
  for (const std::string& part : a.nameParts) addName(out, part);
  for (const RunwayPlan& r : a.runways) addRunway(out, r);
  if (!a.parkings.empty()) addParkings(out, a.parkings);
  // A detailBytes below 6 gives no subrecord. Otherwise the subrecord totals detailBytes including
  // its header and is filled with i*37 truncated to 8 bits.
  if (a.detailBytes >= 6) {
    const std::size_t detail = begin(out, 0x001C);
    for (std::uint32_t i = 6; i < a.detailBytes; ++i) out.push_back(static_cast<std::uint8_t>(i * 37));
    finish(out, detail);
  }
  if (a.foreignSubrecords) {
    const std::size_t other = begin(out, 0x001A);
    addZeros(out, 2);
    finish(out, other);
  }
  // The outer record is closed last, so its size covers all nested subrecords.
  finish(out, start);
  return out;
}

Bytes otherRecord(std::uint16_t id, std::uint32_t size) {
  Bytes out;
  addU16(out, id);
  addU32(out, size);
  // Pads the record so it totals `size` bytes, counting the 6-byte header.
  addZeros(out, size > 6 ? size - 6 : 0);
  return out;
}

Bytes sceneryFile(const std::vector<Section>& sections) {
  Bytes out;
  // The header holds two fixed 16-bit marks, the header size, 12 zero bytes and the section count,
  // then zeros up to kHeaderBytes.
  addU16(out, 0x0201);
  addU16(out, 0x1992);
  addU32(out, kHeaderBytes);
  addZeros(out, 12);  // time stamp and version (not read)
  addU32(out, static_cast<std::uint32_t>(sections.size()));
  addZeros(out, kHeaderBytes - out.size());
  // Section table, then each section's subsection table, then all data.
  std::uint32_t tableOffset = kHeaderBytes + kSectionEntryBytes * static_cast<std::uint32_t>(sections.size());
  std::uint32_t dataOffset = tableOffset;
  for (const Section& s : sections) dataOffset += kSubsectionEntryBytes * static_cast<std::uint32_t>(s.subsections.size());
  for (const Section& s : sections) {
    const auto count = static_cast<std::uint32_t>(s.subsections.size());
    addU32(out, s.type);
    // Each section entry is the type, a constant 1, the subsection count, and the offset and byte
    // size of its subsection table.
    addU32(out, 1);
    addU32(out, count);
    addU32(out, tableOffset);
    addU32(out, count * kSubsectionEntryBytes);
    tableOffset += count * kSubsectionEntryBytes;
  }
  // Subsection ids keep counting across sections, starting at 0.
  std::uint32_t id = 0;
  for (const Section& s : sections) {
    for (const Subsection& sub : s.subsections) {
      addU32(out, id++);
      addU32(out, sub.recordCount);
      addU32(out, dataOffset);
      addU32(out, static_cast<std::uint32_t>(sub.data.size()));
      dataOffset += static_cast<std::uint32_t>(sub.data.size());
    }
  }
  // Data is appended in the same section and subsection order the offsets were computed in, so
  // each entry's offset points at its own bytes.
  for (const Section& s : sections)
    for (const Subsection& sub : s.subsections) out.insert(out.end(), sub.data.begin(), sub.data.end());
  return out;
}

void putU16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
  // .at throws std::out_of_range for an offset past the end, so a bad patch offset fails loudly
  // instead of writing out of bounds.
  bytes.at(offset) = static_cast<std::uint8_t>(value);
  bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void putU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace zelto::scenerygen

/*
 * Parses airports from a compiled scenery file held in memory, using FieldView for all field
 * reads. readShape checks the magic and table size and is shared by the two cheap probes and the
 * full read. readSceneryAirports then walks airport sections, their subsection table, the records
 * in each subsection and, for airport records, their subrecords, appending one AirportRecord per
 * airport with its runways, name and parkings. Each level checks sizes or fits before reading, and
 * the next record is prefetched while the current one is parsed.
 */
#include "airports/scenery_file.h"

#include <algorithm>
#include <string_view>

#include "airports/field_view.h"
#include "airports/prefetch.h"

namespace zelto::airports {

namespace {

constexpr std::uint16_t kMagicLow = 0x0201;
constexpr std::uint16_t kMagicHigh = 0x1992;
constexpr std::uint32_t kMinHeaderBytes = 24;
constexpr std::uint32_t kMaxHeaderBytes = 56;
constexpr std::uint32_t kMaxSections = 3276;
constexpr std::uint32_t kSectionEntryBytes = 20;
constexpr std::uint32_t kSubsectionEntryBytes = 16;
constexpr std::uint32_t kAirportSection = 3;
// Ties the header's table limit to the constants here: 56 + 20 * 3276 = 65576 bytes.
static_assert(kMaxSceneryTableBytes == kMaxHeaderBytes + std::size_t{kSectionEntryBytes} * kMaxSections);

constexpr std::uint32_t kRecordHeaderBytes = 6;  // u16 id, u32 size
constexpr std::uint16_t kAirportRecord = 3;
constexpr std::uint32_t kMinAirportBytes = 52;
constexpr std::uint16_t kRunwaySubrecord = 0x0004;
constexpr std::uint16_t kNameSubrecord = 0x0019;
constexpr std::uint16_t kParkingSubrecord = 0x001B;
constexpr std::uint32_t kMinRunwayBytes = 52;
constexpr std::uint32_t kMinParkingListBytes = 8;
constexpr std::uint32_t kParkingEntryBytes = 20;

// The packed form of 0 degrees latitude and longitude, which also means "no tower".
constexpr std::uint32_t kPackedZeroLongitude = 0x18000000;
constexpr std::uint32_t kPackedZeroLatitude = 0x10000000;

constexpr std::size_t kCacheLineBytes = 64;
constexpr std::size_t kPrefetchedRecordBytes = 512;

void prefetchRecord(std::span<const std::uint8_t> record) {
  // Gives one hint per 64-byte line of the first 512 bytes, which is at most eight hints; an empty
  // span issues none.
  const std::size_t bytes = std::min(record.size(), kPrefetchedRecordBytes);
  for (std::size_t at = 0; at < bytes; at += kCacheLineBytes) prefetch(record.data() + at);
}

struct TableShape {
  std::uint32_t headerBytes = 0;
  std::uint32_t sectionCount = 0;
};

bool readShape(std::span<const std::uint8_t> bytes, TableShape& shape) {
  FieldView view(bytes);
  // The header size sits at offset 4 and the section count at offset 20. Both are bounded so that
  // the table never exceeds kMaxSceneryTableBytes.
  if (view.size() < kSceneryProbeBytes) return false;
  if (view.u16(0) != kMagicLow || view.u16(2) != kMagicHigh) return false;
  shape.headerBytes = view.u32(4);
  shape.sectionCount = view.u32(20);
  return shape.headerBytes >= kMinHeaderBytes && shape.headerBytes <= kMaxHeaderBytes &&
         shape.sectionCount <= kMaxSections;
}

std::size_t tableBytes(const TableShape& shape) {
  // The header is followed directly by 20-byte section entries, one per section.
  return shape.headerBytes + std::size_t{kSectionEntryBytes} * shape.sectionCount;
}

// Calls `visit(entryView)` for each section entry of type 3; the entries lie inside `bytes`.
template <typename Visit>
void forEachAirportSection(std::span<const std::uint8_t> bytes, const TableShape& shape, Visit visit) {
  FieldView view(bytes);
  for (std::uint32_t i = 0; i < shape.sectionCount; ++i) {
    FieldView entry(view.slice(shape.headerBytes + std::uint64_t{kSectionEntryBytes} * i, kSectionEntryBytes));
    // The walk stops as soon as the outer view no longer reports ok after a slice.
    if (!view.ok()) return;
    if (entry.u32(0) == kAirportSection) visit(entry);
  }
}

void readRunway(FieldView& sub, AirportRecord& airport) {
  if (sub.size() < kMinRunwayBytes) return;
  RunwayRecord runway;
  runway.primaryNumber = sub.u8(8);
  runway.primaryDesignator = sub.u8(9);
  runway.secondaryNumber = sub.u8(10);
  runway.secondaryDesignator = sub.u8(11);
  runway.longitude = unpackLongitude(sub.u32(20));
  runway.latitude = unpackLatitude(sub.u32(24));
  // The stored altitude is an integer divided by 1000, the same scale the airport record uses.
  runway.altitude = sub.i32(28) / 1000.0;
  runway.length = sub.f32(32);
  runway.width = sub.f32(36);
  runway.heading = sub.f32(40);
  runway.flags = sub.u8(50);
  // The runway is kept only if every read above left the view ok.
  if (sub.ok()) airport.runways.push_back(runway);
}

void readName(std::span<const std::uint8_t> sub, AirportRecord& airport) {
  // The name text follows the 6-byte subrecord header and ends at its first zero or at the end of
  // the subrecord.
  const auto text = sub.subspan(kRecordHeaderBytes);
  const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
  // Appended from a pointer and a length: from iterators the text is first copied into a string of its own.
  airport.name.append(reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(end - text.begin()));
}

void readParkings(FieldView& sub, AirportRecord& airport) {
  if (sub.size() < kMinParkingListBytes) return;
  const std::uint16_t count = sub.u16(6);
  // A count larger than the number of entries that could fit without airline codes only reserves
  // what fits. With 48 bytes, that is (48 - 8) / 20 = 2.
  airport.parkings.reserve(std::min<std::size_t>(count, (sub.size() - kMinParkingListBytes) / kParkingEntryBytes));
  std::uint64_t offset = kMinParkingListBytes;
  for (std::uint16_t i = 0; i < count && sub.fits(offset, kParkingEntryBytes); ++i) {
    const std::uint32_t flags = sub.u32(offset);
    ParkingRecord parking;
    // The flag word packs the name code in bits 0 to 5, the type in bits 8 to 11, the number in
    // bits 12 to 27, and the airline-code count in bits 28 to 31.
    parking.nameCode = static_cast<std::uint8_t>(flags & 0x3F);
    parking.typeCode = static_cast<std::uint8_t>((flags >> 8) & 0x0F);
    parking.number = static_cast<std::uint16_t>((flags >> 12) & 0xFFFF);
    parking.radius = sub.f32(offset + 4);
    parking.heading = sub.f32(offset + 8);
    parking.longitude = unpackLongitude(sub.u32(offset + 12));
    parking.latitude = unpackLatitude(sub.u32(offset + 16));
    airport.parkings.push_back(parking);
    const std::uint32_t airlineCodes = flags >> 28;
    // Each entry is 20 bytes plus 4 per airline code, so an entry with 3 codes moves the offset on
    // by 32. The loop ends when the next entry would not fit, whatever the count says.
    offset += kParkingEntryBytes + 4ull * airlineCodes;
  }
}

// Calls `visit(id, bytes)` for each whole subrecord of an airport record, in order.
template <typename Visit>
void forEachSubrecord(FieldView& record, Visit visit) {
  // Subrecords start after the airport's fixed fields.
  std::uint64_t offset = kMinAirportBytes;
  while (record.fits(offset, kRecordHeaderBytes)) {
    const std::uint16_t id = record.u16(offset);
    const std::uint32_t size = record.u32(offset + 2);
    // A size below the header would not move the offset past it, and 0 would repeat forever, so it
    // ends the walk. A subrecord running past the record also ends the walk.
    if (size < kRecordHeaderBytes || !record.fits(offset, size)) return;
    visit(id, record.slice(offset, size));
    offset += size;
  }
}

void readSubrecords(FieldView& record, AirportRecord& airport) {
  // The runways are counted first so that their list is allocated once: the headers are in the
  // cache for the second walk, and allocations are a large share of reading the world.
  std::size_t runways = 0;
  forEachSubrecord(record, [&](std::uint16_t id, std::span<const std::uint8_t>) { runways += id == kRunwaySubrecord; });
  airport.runways.reserve(runways);
  forEachSubrecord(record, [&](std::uint16_t id, std::span<const std::uint8_t> bytes) {
    FieldView sub(bytes);
    // Subrecords with any other id are skipped by their size.
    if (id == kRunwaySubrecord) readRunway(sub, airport);
    else if (id == kNameSubrecord) readName(bytes, airport);
    else if (id == kParkingSubrecord) readParkings(sub, airport);
  });
}

void readAirport(FieldView& record, std::vector<AirportRecord>& airports) {
  if (record.size() < kMinAirportBytes) return;
  AirportRecord airport;
  airport.longitude = unpackLongitude(record.u32(12));
  airport.latitude = unpackLatitude(record.u32(16));
  airport.altitude = record.i32(20) / 1000.0;
  const std::uint32_t towerLongitude = record.u32(24);
  const std::uint32_t towerLatitude = record.u32(28);
  // Raw zeros and the packed zero position both mean there is no tower. The tower fields are still
  // unpacked and stored, so hasTower must be checked before using them.
  const bool noTower = (towerLongitude == 0 && towerLatitude == 0) ||
                       (towerLongitude == kPackedZeroLongitude && towerLatitude == kPackedZeroLatitude);
  airport.hasTower = !noTower;
  airport.towerLongitude = unpackLongitude(towerLongitude);
  airport.towerLatitude = unpackLatitude(towerLatitude);
  airport.ident = unpackIdent(record.u32(40));
  readSubrecords(record, airport);
  airports.push_back(std::move(airport));
}

void readRecords(std::span<const std::uint8_t> data, std::uint32_t recordCount,
                 std::vector<AirportRecord>& airports) {
  FieldView view(data);
  std::uint64_t offset = 0;
  for (std::uint32_t i = 0; i < recordCount && view.fits(offset, kRecordHeaderBytes); ++i) {
    const std::uint16_t id = view.u16(offset);
    const std::uint32_t size = view.u32(offset + 2);
    // A record whose size is below the header, or that runs past the data, ends this subsection;
    // records already read stay.
    if (size < kRecordHeaderBytes || !view.fits(offset, size)) return;
    // The next record is wanted after this one is read: asking for its first bytes (an airport's
    // fields, names and runways) now overlaps their way from memory with the work on this one;
    // records with other data between them rarely share a cache line.
    prefetchRecord(data.subspan(std::min<std::uint64_t>(offset + size, data.size())));
    // Records with any other id are only stepped over.
    if (id == kAirportRecord) {
      FieldView record(view.slice(offset, size));
      readAirport(record, airports);
    }
    offset += size;
  }
}

void readAirportSection(std::span<const std::uint8_t> file, FieldView& section,
                        std::vector<AirportRecord>& airports) {
  FieldView view(file);
  // The subsection count is at offset 8 of the section entry and the subsection table's offset at
  // 12. That offset, and the data offsets in its entries, count from the start of the whole file.
  const std::uint32_t subsections = section.u32(8);
  const std::uint64_t table = section.u32(12);
  for (std::uint32_t i = 0; i < subsections; ++i) {
    const std::uint64_t entryOffset = table + std::uint64_t{kSubsectionEntryBytes} * i;
    if (!view.fits(entryOffset, kSubsectionEntryBytes)) return;
    const std::uint32_t recordCount = view.u32(entryOffset + 4);
    const std::uint32_t dataOffset = view.u32(entryOffset + 8);
    const std::uint32_t dataSize = view.u32(entryOffset + 12);
    // An entry whose data does not fit skips only that subsection, while an entry that itself does
    // not fit ends the section.
    if (!view.fits(dataOffset, dataSize)) continue;
    readRecords(view.slice(dataOffset, dataSize), recordCount, airports);
  }
}

}  // namespace

std::size_t sceneryTableBytes(std::span<const std::uint8_t> probe) {
  TableShape shape;
  // 0 serves as the failure value, since a valid header alone is at least 24 bytes.
  return readShape(probe, shape) ? tableBytes(shape) : 0;
}

bool sectionTableHasAirports(std::span<const std::uint8_t> headerAndTable) {
  TableShape shape;
  // The span must hold the whole table, not just the probe, before any entries are read.
  if (!readShape(headerAndTable, shape) || headerAndTable.size() < tableBytes(shape)) return false;
  bool found = false;
  forEachAirportSection(headerAndTable, shape, [&](FieldView&) { found = true; });
  return found;
}

void readSceneryAirports(std::span<const std::uint8_t> file, std::vector<AirportRecord>& airports) {
  TableShape shape;
  // The size limit is checked before anything is read, so oversized files cost no parsing.
  if (file.size() > kMaxSceneryFileBytes || !readShape(file, shape) || file.size() < tableBytes(shape))
    return;
  forEachAirportSection(file, shape,
                        [&](FieldView& section) { readAirportSection(file, section, airports); });
}

// Scales the packed value to degrees: kPackedZeroLongitude, 0x18000000, gives 180 - 180 = 0.
double unpackLongitude(std::uint32_t packed) { return packed * 360.0 / 805306368.0 - 180.0; }

// Latitude runs downward from 90: packed 0 gives 90, and kPackedZeroLatitude, 0x10000000, gives 90
// - 90 = 0.
double unpackLatitude(std::uint32_t packed) { return 90.0 - packed * 180.0 / 536870912.0; }

std::string unpackIdent(std::uint32_t packed) {
  // Base-38 digits, most significant first: 27 bits hold at most six.
  char digits[8];
  std::size_t first = sizeof digits;
  // The low five bits are shifted out. Each remaining base-38 digit is written from the back of
  // the buffer, and a shifted value of 0 writes nothing.
  for (std::uint32_t value = packed >> 5; value != 0; value /= 38) {
    const std::uint32_t code = value % 38;
    char c = ' ';
    // Codes 0 and 1 become spaces, 2 to 11 the digits 0 to 9, and 12 upward the letters from A.
    // For example, packed 15008 is 469 after the shift, which is 12 * 38 + 13, giving "AB".
    if (code >= 12) c = static_cast<char>('A' + (code - 12));
    else if (code >= 2) c = static_cast<char>('0' + (code - 2));
    digits[--first] = c;
  }
  std::string_view text(digits + first, sizeof digits - first);
  const auto start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  // Leading and trailing spaces are trimmed, so an ident of spaces only, or no digits at all,
  // returns empty.
  return std::string(text.substr(start, text.find_last_not_of(' ') - start + 1));
}

}  // namespace zelto::airports

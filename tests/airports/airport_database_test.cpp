// Merging by ident, extents, and airports.dat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "airports/airport_cache.h"
#include "airports/airport_database.h"
#include "common/sim_layout.h"
#include "tests/support/temp_folder.h"

namespace zelto::airports {
namespace {

AirportRecord airport(const std::string& ident, const std::string& name, double latitude = 46.0,
                      double longitude = 14.0) {
  AirportRecord a;
  a.ident = ident;
  a.name = name;
  a.latitude = latitude;
  a.longitude = longitude;
  a.altitude = 300;
  return a;
}

// Merging by ident replaces the record at its old position, so LJLJ stays at index 0. Idents are
// compared case-sensitively, so "ljlj" becomes a third airport at index 2. LJMB has no tower,
// runways or spots, so its extent is 0.
TEST(AirportDatabase, LaterDefinitionReplacesInPlace) {
  AirportDatabase db;
  db.merge(airport("LJLJ", "base"));
  db.merge(airport("LJMB", "base"));
  AirportRecord addon = airport("LJLJ", "addon", 46.2, 14.4);
  addon.parkings.push_back({46.21, 14.4, 20, 0, 12, 0, 1});
  db.merge(addon);
  db.merge(airport("ljlj", "other case is another airport"));
  ASSERT_EQ(db.records().size(), 3u);
  EXPECT_EQ(db.records()[0], addon);
  EXPECT_EQ(db.indexOf("LJLJ"), 0);
  EXPECT_EQ(db.indexOf("ljlj"), 2);
  EXPECT_EQ(db.indexOf("LJPZ"), -1);
  // The addon's one spot sits 0.01° north of its 46.2° reference at the same longitude, so its
  // extent is 0.01 × kMetresPerDegreeLatitude.
  EXPECT_NEAR(db.extents()[0], 0.01 * sim::kMetresPerDegreeLatitude, 1e-6);  // the new spot
  EXPECT_EQ(db.extents()[1], 0.0);
}

TEST(AirportDatabase, ExtentReachesTowerRunwayEndsAndSpots) {
  AirportRecord a = airport("KXYZ", "", 0.0, 0.0);
  EXPECT_EQ(airportExtent(a), 0.0);
  a.hasTower = true;
  a.towerLatitude = 0.001;  // 111.13 m north
  EXPECT_NEAR(airportExtent(a), 111.1305556, 1e-6);
  a.hasTower = false;  // a tower's position counts only when there is one
  a.towerLatitude = 1.0;
  EXPECT_EQ(airportExtent(a), 0.0);
  // A runway centred 1000 m east, 3000 m long, heading 90: its far end is 2500 m east.
  RunwayRecord r;
  // The runway's latitude stays at its default, so its centre is due east of the airport's 0,0
  // reference.
  r.longitude = 1000.0 / sim::kMetresPerDegreeLongitude;
  r.length = 3000;
  r.heading = 90;
  a.runways.push_back(r);
  // At heading 90 the ends lie 1500 m either side of the centre along the east axis, at 1000 −
  // 1500 and 1000 + 1500, so the farther is 2500 m.
  EXPECT_NEAR(airportExtent(a), 2500.0, 1e-6);
  a.runways[0].heading = 270;  // the other end is the far one now, still 2500 m away
  EXPECT_NEAR(airportExtent(a), 2500.0, 1e-6);
  a.runways[0].heading = 0;  // ends north and south of the centre
  // At heading 0 both ends are 1500 m north or south of a centre 1000 m east, so each is
  // hypot(1000, 1500) ≈ 1802.8 m away.
  EXPECT_NEAR(airportExtent(a), std::hypot(1000.0, 1500.0), 1e-6);
  ParkingRecord far;
  far.latitude = -0.05;
  a.parkings.push_back(far);
  // The spot 0.05° south is about 5556 m away, beyond every runway end, so the extent is the
  // farthest point of all.
  EXPECT_NEAR(airportExtent(a), 0.05 * sim::kMetresPerDegreeLatitude, 1e-6);
  // Across the date line the short way round counts.
  AirportRecord east = airport("NZCI", "", 0.0, 179.999);
  ParkingRecord over;
  over.longitude = -179.999;
  east.parkings.push_back(over);
  // Taken naively the longitudes are 359.998° apart. Going the short way they differ by 0.002°.
  EXPECT_NEAR(airportExtent(east), 0.002 * sim::kMetresPerDegreeLongitude, 1e-3);
}

// The name holds bytes above 0x7F, so the cache has to carry a name's bytes unchanged.
const std::string kAnsiName = "Ljubljana Jo\xBE" "e Pu\xE8nik";

AirportDatabase sampleDatabase() {
  AirportDatabase db;
  AirportRecord a = airport("LJLJ", kAnsiName);
  a.hasTower = true;
  a.towerLatitude = 46.23;
  a.towerLongitude = 14.45;
  a.runways.push_back({46.22, 14.45, 364.5, 3300, 45, 123.5f, 12, 0, 30, 0, 0x0C});
  a.parkings.push_back({46.225, 14.455, 22.5f, 300, 12, 4, 7});
  // 65535 fills the spot's last field, a uint16 (compare largeDatabase), to its maximum.
  a.parkings.push_back({46.226, 14.456, 15, 10, 5, 5, 65535});
  db.merge(a);
  // An airport with an empty ident and an empty name checks that zero-length strings encode and
  // parse.
  db.merge(airport("", ""));
  db.merge(airport("LJMB", "Maribor"));
  db.setFingerprint(0x0123456789ABCDEFull);
  return db;
}

TEST(AirportCache, RoundTripsEveryField) {
  const AirportDatabase db = sampleDatabase();
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(encodeAirportCache(db, bytes));
  // Header 24; idents with their length bytes; names with theirs; 45 fixed bytes per airport
  // (positions, tower, counts); one runway of 41 bytes and two spots of 28.
  const std::size_t idents = (1 + 4) + (1 + 0) + (1 + 4);
  // Idents carry a 1-byte length prefix and names a 2-byte one. kAnsiName is 21 bytes, so names
  // come to 23 + 2 + 9 = 34 and the whole file to 301 bytes.
  const std::size_t names = (2 + kAnsiName.size()) + (2 + 0) + (2 + 7);
  EXPECT_EQ(bytes.size(), 24 + idents + names + 3 * 45 + 41 + 2 * 28);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "ZELTOAPT");
  AirportDatabase read;
  ASSERT_TRUE(parseAirportCache(bytes, read));
  EXPECT_EQ(read.records(), db.records());
  EXPECT_EQ(read.extents(), db.extents());
  EXPECT_EQ(read.fingerprint(), 0x0123456789ABCDEFull);
  // The ident index is rebuilt on parse, so LJMB is found as the third record.
  EXPECT_EQ(read.indexOf("LJMB"), 2);
}

TEST(AirportCache, RefusesAnyInconsistencyWhole) {
  std::vector<std::uint8_t> good;
  ASSERT_TRUE(encodeAirportCache(sampleDatabase(), good));
  // The first airport's fixed part begins after the header, its 5-byte ident entry and its 2 +
  // 21-byte name entry. The tower flag is 24 bytes into that part, at offset 76.
  const std::size_t towerFlag = 24 + 5 + 2 + kAnsiName.size() + 24;
  const struct {
    const char* what;
    std::size_t offset;
    std::uint8_t value;
  } patches[] = {{"magic", 0, 'z'},          {"version", 8, 1},          {"count above", 20, 4},
                 {"count below", 20, 2},       {"tower flag 2", towerFlag, 2},
                 {"runway count", towerFlag + 17, 2}, {"ident length", 24, 200}};
  for (const auto& p : patches) {
    std::vector<std::uint8_t> bytes = good;
    bytes[p.offset] = p.value;
    AirportDatabase db = sampleDatabase();
    db.merge(airport("KEEP", ""));
    EXPECT_FALSE(parseAirportCache(bytes, db)) << p.what;
    // A failed parse must leave the target as it was: the three sample airports plus KEEP.
    EXPECT_EQ(db.records().size(), 4u) << p.what;  // untouched
  }
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  AirportDatabase db;
  EXPECT_FALSE(parseAirportCache(longer, db));
  // A trailing byte and every shorter prefix, down to the empty one, are each refused.
  for (std::size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_FALSE(parseAirportCache(std::span(good).first(cut), db)) << cut;
  // Two airports with one ident cannot come from a merge: refused.
  std::vector<std::uint8_t> duplicate = good;
  const std::string maribor = "LJMB";
  const auto at = std::search(duplicate.begin(), duplicate.end(), maribor.begin(), maribor.end());
  ASSERT_NE(at, duplicate.end());
  // These overwrite the first "LJMB" in the bytes, Maribor's ident, with "LJLJ", which duplicates
  // Ljubljana's ident.
  at[2] = 'L';
  at[3] = 'J';
  EXPECT_FALSE(parseAirportCache(duplicate, db));
}

TEST(AirportCache, FormatLimitsRefuseTheWrite) {
  AirportDatabase db;
  // A 65536-byte name is one byte more than a 2-byte length prefix can hold, so the encoder
  // refuses it.
  db.merge(airport("A", std::string(65536, 'x')));
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(encodeAirportCache(db, bytes));
}

class AirportCacheFile : public TempFolderTest {};

TEST_F(AirportCacheFile, WrittenThroughTmpAndReadBack) {
  const std::wstring path = this->path("airports.dat");
  AirportDatabase db;
  // Reading a missing file fails.
  EXPECT_FALSE(readAirportCache(path, db));  // missing
  ASSERT_TRUE(writeAirportCache(path, sampleDatabase()));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "airports.dat.tmp"));
  ASSERT_TRUE(readAirportCache(path, db));
  EXPECT_EQ(db.records(), sampleDatabase().records());
  // Asked for the scenery it was built from, or for other scenery (then left as it was).
  AirportDatabase other;
  other.merge(airport("KEEP", ""));
  // This fingerprint differs from the stored 0x…CDEF only in its last digit. The read fails and
  // leaves KEEP alone.
  EXPECT_FALSE(readAirportCache(path, 0x0123456789ABCDEEull, other));
  EXPECT_EQ(other.records().size(), 1u);
  ASSERT_TRUE(readAirportCache(path, 0x0123456789ABCDEFull, other));
  EXPECT_EQ(other.records(), sampleDatabase().records());
}

// Larger than the pieces the file is written in, with one airport larger than a piece itself.
AirportDatabase largeDatabase() {
  AirportDatabase db;
  for (int i = 0; i < 3000; ++i) {
    // 3000 airports, each with 8 spots 1e-4° apart in longitude.
    AirportRecord a = airport("A" + std::to_string(i), "Airport number " + std::to_string(i), i * 0.01, -i * 0.01);
    for (int p = 0; p < 8; ++p) a.parkings.push_back({a.latitude, a.longitude + p * 1e-4, 20, 90.0f * p, 12, 4, static_cast<std::uint16_t>(p)});
    // Airport 1500 gets 20000 spots, about 560000 bytes at 28 bytes each.
    if (i == 1500) a.parkings.resize(20000, a.parkings.back());
    db.merge(std::move(a));
  }
  db.setFingerprint(42);
  return db;
}

TEST_F(AirportCacheFile, ALargeDatabaseReadsBackWhole) {
  const std::wstring path = this->path("airports.dat");
  const AirportDatabase written = largeDatabase();
  ASSERT_TRUE(writeAirportCache(path, written));
  AirportDatabase read;
  ASSERT_TRUE(readAirportCache(path, read));
  EXPECT_EQ(read.records(), written.records());
  EXPECT_EQ(read.fingerprint(), 42u);
  std::vector<std::uint8_t> encoded;
  ASSERT_TRUE(encodeAirportCache(written, encoded));
  // The pieced write produces exactly as many bytes as the encoding made in memory.
  EXPECT_EQ(std::filesystem::file_size(folder_ / "airports.dat"), encoded.size());
}

TEST_F(AirportCacheFile, AnAirportBeyondTheFormatLateInTheListKeepsTheOldFile) {
  const std::wstring path = this->path("airports.dat");
  ASSERT_TRUE(writeAirportCache(path, sampleDatabase()));
  // The oversized name comes last, so the failure shows up only after earlier pieces have been
  // written. The temporary file must still be removed, and the old file must still read back as
  // the sample database.
  AirportDatabase db = largeDatabase();  // pieces are written before the last airport is reached
  db.merge(airport("LAST", std::string(65536, 'x')));
  EXPECT_FALSE(writeAirportCache(path, db));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "airports.dat.tmp"));
  AirportDatabase read;
  ASSERT_TRUE(readAirportCache(path, read));
  EXPECT_EQ(read.records(), sampleDatabase().records());
}

}  // namespace
}  // namespace zelto::airports

// One scenery file: packed forms, the record walk, and files that are foreign or damaged.
#include <gtest/gtest.h>

#include <cmath>

#include "airports/camera_names.h"
#include "airports/scenery_file.h"
#include "tools/scenery_gen/bgl_writer.h"

namespace zelto::airports {
namespace {

namespace gen = scenerygen;

// Packs text with the generator, marking the test failed but still returning a value when the
// ident cannot be packed.
std::uint32_t ident(const std::string& text) {
  std::uint32_t packed = 0;
  EXPECT_TRUE(gen::packIdent(text, packed)) << text;
  return packed;
}

// One airport using every field: two name parts, a tower at its own position, two runways, three
// parking spots, and foreign subrecords mixed in that must not disturb the fields read.
gen::AirportPlan sampleAirport() {
  gen::AirportPlan a;
  a.packedIdent = ident("LJPZ");
  a.nameParts = {"Portoro", "\xBE Airport"};  // two name subrecords, Latin-1 byte kept as is
  a.latitude = 45.4733;
  a.longitude = 13.615;
  a.altitudeMetres = 2.1;
  a.tower = gen::TowerForm::At;
  a.towerLatitude = 45.4750;
  a.towerLongitude = 13.6100;
  a.runways.push_back({45.4733, 13.615, 2.0, 1200, 30, 152.5f, 15, 0, 33, 0, 0x04});
  // This runway's heading of 90, ends 9/2 and 27/1, and flags 0x08 are what the test later checks
  // as "Runway 09R", "Runway 27L" and 0x08.
  a.runways.push_back({45.47, 13.62, 3.0, 800, 20, 90, 9, 2, 27, 1, 0x08});
  // The first spot carries three airline codes: the next one starts 12 bytes later.
  a.parkings.push_back({45.472, 13.614, 18, 270, 12, 4, 3, 3});
  a.parkings.push_back({45.4721, 13.6141, 12, 90, 4, 5, 7, 0});
  a.parkings.push_back({45.4722, 13.6142, 25, 0, 10, 7, 65535, 15});
  a.foreignSubrecords = true;
  return a;
}

// Puts the records in one airport-section subsection behind an unrelated section holding one other
// record, so the reader must pick the airport section by type. extraCount lets the record count
// exceed the records actually present.
gen::Bytes fileOf(std::vector<gen::Bytes> records, std::uint32_t extraCount = 0) {
  gen::Subsection sub;
  for (const gen::Bytes& r : records) sub.data.insert(sub.data.end(), r.begin(), r.end());
  sub.recordCount = static_cast<std::uint32_t>(records.size()) + extraCount;
  gen::Section other{0x65, {{1, gen::otherRecord(0x0C, 40)}}};
  return gen::sceneryFile({other, {gen::kAirportSectionType, {sub}}});
}

// Reads from bytes in memory, with no file system involved.
std::vector<AirportRecord> airportsOf(const gen::Bytes& file) {
  std::vector<AirportRecord> airports;
  readSceneryAirports(file, airports);
  return airports;
}

TEST(PackedForms, CoordinatesAndIdents) {
  // Longitude 0 is -180 and 0x18000000 is 0. Latitude 0 is +90, 0x10000000 is 0 and 536870912 is
  // -90, so latitude falls as the packed value rises. A coordinate packed and then unpacked comes
  // back within 1e-6 degrees.
  EXPECT_DOUBLE_EQ(unpackLongitude(0), -180.0);
  EXPECT_DOUBLE_EQ(unpackLongitude(0x18000000), 0.0);
  EXPECT_DOUBLE_EQ(unpackLatitude(0), 90.0);
  EXPECT_DOUBLE_EQ(unpackLatitude(0x10000000), 0.0);
  EXPECT_DOUBLE_EQ(unpackLatitude(536870912), -90.0);
  EXPECT_NEAR(unpackLongitude(gen::packLongitude(-122.375)), -122.375, 1e-6);
  EXPECT_NEAR(unpackLatitude(gen::packLatitude(37.619)), 37.619, 1e-6);

  EXPECT_EQ(unpackIdent(0), "");
  EXPECT_EQ(unpackIdent(31), "");                      // only the dropped bits
  EXPECT_EQ(unpackIdent(ident("EGLL") | 31), "EGLL");  // low 5 bits ignored
  EXPECT_EQ(unpackIdent(ident("K00A")), "K00A");
  EXPECT_EQ(unpackIdent(ident("Z9")), "Z9");
  // Codes 0 and 1 are spaces, trimmed at both ends but kept inside: "A", space, "B", space.
  EXPECT_EQ(unpackIdent(((12u * 38 + 1) * 38 + 13) * 38 * 32), "A B");
  EXPECT_EQ(unpackIdent(0xFFFFFFFF), "OC JF");  // six codes, the first a space
}

TEST(SceneryFile, ReadsEveryFieldOfAnAirport) {
  const gen::AirportPlan plan = sampleAirport();
  gen::AirportPlan second;
  second.packedIdent = ident("LJLJ");
  second.tower = gen::TowerForm::NonePackedZero;
  // Other records stand before and between the two airports, and both airports are still found.
  const auto airports = airportsOf(fileOf({gen::otherRecord(0x22, 30), gen::airportRecord(plan),
                                            gen::otherRecord(0x0C, 6), gen::airportRecord(second)}));
  ASSERT_EQ(airports.size(), 2u);
  const AirportRecord& a = airports[0];
  EXPECT_EQ(a.ident, "LJPZ");
  // The two name subrecords are joined with no separator, and the byte 0xBE is kept as it was
  // stored.
  EXPECT_EQ(a.name, "Portoro\xBE Airport");
  EXPECT_NEAR(a.latitude, 45.4733, 1e-6);
  EXPECT_NEAR(a.longitude, 13.615, 1e-6);
  EXPECT_DOUBLE_EQ(a.altitude, 2.1);
  EXPECT_TRUE(a.hasTower);
  EXPECT_NEAR(a.towerLatitude, 45.475, 1e-6);
  EXPECT_NEAR(a.towerLongitude, 13.61, 1e-6);

  ASSERT_EQ(a.runways.size(), 2u);
  const RunwayRecord& r = a.runways[1];
  EXPECT_NEAR(r.latitude, 45.47, 1e-6);
  EXPECT_NEAR(r.longitude, 13.62, 1e-6);
  EXPECT_DOUBLE_EQ(r.altitude, 3.0);
  EXPECT_EQ(r.length, 800.0f);
  EXPECT_EQ(r.width, 20.0f);
  EXPECT_EQ(r.heading, 90.0f);
  // The number is padded to two digits and followed by the designator letter: 9 with 2 gives 09R,
  // and 27 with 1 gives 27L.
  EXPECT_EQ(runwayEndName(r.primaryNumber, r.primaryDesignator), "Runway 09R");
  EXPECT_EQ(runwayEndName(r.secondaryNumber, r.secondaryDesignator), "Runway 27L");
  EXPECT_EQ(r.flags, 0x08);
  EXPECT_EQ(a.runways[0].heading, 152.5f);

  ASSERT_EQ(a.parkings.size(), 3u);
  EXPECT_EQ(parkingName(a.parkings[0]), "Gate A3");
  EXPECT_EQ(a.parkings[0].typeCode, 4);
  EXPECT_EQ(a.parkings[0].radius, 18.0f);
  EXPECT_EQ(a.parkings[0].heading, 270.0f);
  EXPECT_NEAR(a.parkings[0].latitude, 45.472, 1e-6);
  EXPECT_EQ(parkingName(a.parkings[1]), "E Parking 7 (cargo)");
  EXPECT_NEAR(a.parkings[1].longitude, 13.6141, 1e-6);
  EXPECT_EQ(parkingName(a.parkings[2]), "Gate 65535 (military)");
  EXPECT_NEAR(a.parkings[2].latitude, 45.4722, 1e-6);

  EXPECT_EQ(airports[1].ident, "LJLJ");
  EXPECT_FALSE(airports[1].hasTower);  // the packed form of 0, 0
  // The second plan has no name parts, so its name is empty.
  EXPECT_EQ(airports[1].name, "");
}

TEST(SceneryFile, ForeignAndDamagedFiles) {
  const gen::Bytes good = fileOf({gen::airportRecord(sampleAirport())});
  ASSERT_EQ(airportsOf(good).size(), 1u);
  // The offset where the test patches the airport section's type, in the "no airport section"
  // case; the subsection-table case patches 12 bytes further on.
  const std::size_t airportSectionEntry = 56 + 20;
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint32_t value;
    bool u16;
  } cases[] = {
      {"magic low", 0, 0x0202, true},
      {"magic high", 2, 0x1993, true},
      {"header below 24", 4, 23, false},
      {"header above 56", 4, 57, false},
      {"more than 3276 sections", 20, 3277, false},
      {"section table past the end", 20, 3276, false},
      {"no airport section", airportSectionEntry, 4, false},
      {"subsection table past the end", airportSectionEntry + 12, 0xFFFFFFF0, false},
  };
  // Each case changes one field of a good file, and that change alone must make the whole file
  // yield no airport.
  for (const Case& c : cases) {
    gen::Bytes file = good;
    if (c.u16) gen::putU16(file, c.offset, static_cast<std::uint16_t>(c.value));
    else gen::putU32(file, c.offset, c.value);
    EXPECT_TRUE(airportsOf(file).empty()) << c.what;
  }
  // Files cut to 55 bytes, or to 86, also yield none.
  EXPECT_TRUE(airportsOf(gen::Bytes(good.begin(), good.begin() + 55)).empty());
  EXPECT_TRUE(airportsOf(gen::Bytes(good.begin(), good.begin() + 56 + 30)).empty());
}

TEST(SceneryFile, WalkStopsAtDamageKeepingWhatCameBefore) {
  gen::AirportPlan first;
  first.packedIdent = ident("AAA");
  gen::AirportPlan second;
  second.packedIdent = ident("BBB");
  const gen::Bytes a = gen::airportRecord(first);
  const gen::Bytes b = gen::airportRecord(second);
  const auto identsOf = [](const gen::Bytes& file) {
    std::string out;
    for (const AirportRecord& r : airportsOf(file)) out += r.ident + ";";
    return out;
  };
  EXPECT_EQ(identsOf(fileOf({a, b})), "AAA;BBB;");
  // A record smaller than 6 bytes, or one whose size field at byte 2 reaches past the data, ends
  // the walk. AAA, read before it, is kept and BBB is lost.
  EXPECT_EQ(identsOf(fileOf({a, gen::otherRecord(0x0C, 5), b})), "AAA;");   // size below 6
  gen::Bytes claimsMore = gen::otherRecord(0x0C, 6);
  gen::putU32(claimsMore, 2, 999);
  EXPECT_EQ(identsOf(fileOf({a, claimsMore, b})), "AAA;");  // beyond the data
  // A 51-byte record of type 0x03 is skipped rather than ending the walk, so AAA after it is still
  // read.
  EXPECT_EQ(identsOf(fileOf({gen::otherRecord(0x03, 51), a})), "AAA;");     // short airport ignored
  // The record count bounds the walk; a count beyond the data stops at its end.
  gen::Subsection sub{1, a};
  sub.data.insert(sub.data.end(), b.begin(), b.end());
  // A count of 1 over two records' data reads only AAA; a count of 2 + 40 reads both and stops at
  // the data's end.
  EXPECT_EQ(identsOf(gen::sceneryFile({{gen::kAirportSectionType, {sub}}})), "AAA;");
  EXPECT_EQ(identsOf(fileOf({a, b}, 40)), "AAA;BBB;");

  // A subsection whose data lies outside the file is skipped; the next one is read.
  gen::Bytes twoSubsections = gen::sceneryFile({{gen::kAirportSectionType, {{1, a}, {1, b}}}});
  gen::putU32(twoSubsections, 56 + 20 + 8, 0x7FFFFFFF);  // first subsection's data offset
  EXPECT_EQ(identsOf(twoSubsections), "BBB;");
}

TEST(SceneryFile, DamagedSubrecordsInsideAnAirport) {
  gen::AirportPlan plan = sampleAirport();
  plan.foreignSubrecords = false;
  plan.nameParts = {"N"};
  gen::Bytes record = gen::airportRecord(plan);
  // Layout: 52 fixed bytes, name (8), runway (52), runway (52), parkings.
  const std::size_t parkingList = 52 + 8 + 52 + 52;
  {
    gen::Bytes shortRunway = record;
    // The first runway claims 51 bytes: it is ignored, and the walk goes on 51 bytes later, where
    // the misaligned second runway's header claims more than the record holds.
    gen::putU32(shortRunway, 52 + 8 + 2, 51);
    const auto airports = airportsOf(fileOf({shortRunway}));
    ASSERT_EQ(airports.size(), 1u);
    EXPECT_TRUE(airports[0].runways.empty());
  }
  {
    gen::Bytes moreSpots = record;
    // The reader keeps only the entries that fit, 3 spots, and the runways before the list are
    // unaffected.
    gen::putU16(moreSpots, parkingList + 6, 9);  // count 9, but only 3 entries fit
    const auto airports = airportsOf(fileOf({moreSpots}));
    ASSERT_EQ(airports.size(), 1u);
    EXPECT_EQ(airports[0].parkings.size(), 3u);
    EXPECT_EQ(airports[0].runways.size(), 2u);
  }
  {
    gen::Bytes oversized = record;
    // The airport survives an oversized subrecord, but nothing from that point on is read, so it
    // keeps no name and no runways.
    gen::putU32(oversized, 52 + 2, 100000);  // the name runs past the record: stop there
    const auto airports = airportsOf(fileOf({oversized}));
    ASSERT_EQ(airports.size(), 1u);
    EXPECT_EQ(airports[0].name, "");
    EXPECT_TRUE(airports[0].runways.empty());
  }
}

TEST(SceneryFile, NoTowerForms) {
  // Both no-tower encodings give hasTower false.
  for (gen::TowerForm form : {gen::TowerForm::NoneZeros, gen::TowerForm::NonePackedZero}) {
    gen::AirportPlan plan;
    plan.packedIdent = ident("X");
    plan.tower = form;
    EXPECT_FALSE(airportsOf(fileOf({gen::airportRecord(plan)})).at(0).hasTower);
  }
  gen::AirportPlan atZeroLongitude;  // only one of the two values zero: a tower
  atZeroLongitude.packedIdent = ident("Y");
  atZeroLongitude.tower = gen::TowerForm::At;
  atZeroLongitude.towerLatitude = 10;
  // A tower at latitude 10 with longitude 0 still counts, because only both values at zero mean no
  // tower.
  EXPECT_TRUE(airportsOf(fileOf({gen::airportRecord(atZeroLongitude)})).at(0).hasTower);
}

TEST(CameraNames, RunwaysAndParkings) {
  const struct {
    std::uint8_t number, designator;
    const char* name;
  } runways[] = {{9, 2, "Runway 09R"}, {37, 0, "Runway N"}, {44, 3, "Runway NWC"}, {36, 4, "Runway 36W"},
                 {1, 1, "Runway 01L"}, {0, 5, "Runway 0"},  {45, 0, "Runway 45"}, {255, 9, "Runway 255"}};
  // Numbers up to 36 are padded to two digits and given their designator letter, and 37 and 44
  // print as compass points. 0, 45 and 255 print as bare numbers with no letter.
  for (const auto& c : runways) EXPECT_EQ(runwayEndName(c.number, c.designator), c.name);

  const struct {
    std::uint8_t nameCode, typeCode;
    std::uint16_t number;
    const char* name;
  } parkings[] = {{12, 0, 3, "Gate A3"},         {37, 0, 1, "Gate Z1"},
                  {4, 5, 7, "E Parking 7 (cargo)"}, {2, 6, 1, "N Parking 1 (military)"},
                  {9, 7, 2, "NW Parking 2 (military)"}, {10, 0, 5, "Gate 5"},
                  {11, 8, 4, "Dock 4"},          {0, 0, 5, "Parking 5"},
                  {1, 0, 0, "Parking 0"},        {38, 5, 6, "Parking 6 (cargo)"}};
  // Name codes 12 and 37 give gates A and Z, 10 gives a bare Gate, and codes 0, 1 and 38 give a
  // bare Parking. Codes 2, 4 and 9 give compass prefixes, and 11 with type 8 gives Dock. Type 5
  // adds "(cargo)", and types 6 and 7 add "(military)".
  for (const auto& c : parkings) {
    ParkingRecord p;
    p.nameCode = c.nameCode;
    p.typeCode = c.typeCode;
    p.number = c.number;
    EXPECT_EQ(parkingName(p), c.name);
  }
}

}  // namespace
}  // namespace zelto::airports

/*
 * Tests decodeCamFile, encodeCamFile and decodeParametersFile on bytes in memory. Binary inputs
 * come from cam_builder's rawCamFile and rawList, so any field can hold any value. The decoder
 * returns nullopt for a file it rejects whole, drops a single bad record or settings entry, and
 * sets its converted flag when the input is in the older text format. Section types used here are
 * 1–3 for the interior, exterior and static lists, 4 for camera settings and 5 for effect levels;
 * an unknown type such as 9 is skipped.
 */
#include "viewpoints/cam_file.h"
#include "viewpoints/cam_text.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/flat_earth.h"
#include "tests/viewpoints/cam_builder.h"

namespace zelto {
namespace {

using test::RawRecord;
using test::rawCamFile;
using test::rawList;

// Wraps decodeCamFile's out parameter so tests can ignore it or ask for it.
std::optional<ViewpointFile> decode(const std::vector<std::uint8_t>& bytes, bool* converted = nullptr) {
  bool c = false;
  std::optional<ViewpointFile> file = decodeCamFile(bytes, c);
  if (converted) *converted = c;
  return file;
}

std::optional<ViewpointFile> decodeText(const std::string& text, bool* converted = nullptr) {
  return decode(std::vector<std::uint8_t>(text.begin(), text.end()), converted);
}

// Puts one record into an interior list (type 1), writing both the header and the record layout at
// the given version.
std::vector<Viewpoint> interiorOf(const RawRecord& r, std::uint32_t version = 6) {
  const std::optional<ViewpointFile> file = decode(rawCamFile({{1, rawList({r}, version)}}, version));
  EXPECT_TRUE(file);
  return file ? file->list(ViewKind::Interior).viewpoints : std::vector<Viewpoint>{};
}

// A header with no sections decodes to a default ViewpointFile, and a single trailing byte makes
// the whole file rejected.
TEST(CamBinary, EmptyFileOfSixteenBytesAndNotOneMore) {
  std::vector<std::uint8_t> bytes = rawCamFile({});
  ASSERT_EQ(bytes.size(), 16u);
  const std::optional<ViewpointFile> file = decode(bytes);
  ASSERT_TRUE(file);
  EXPECT_EQ(*file, ViewpointFile{});
  bytes.push_back(0);
  EXPECT_FALSE(decode(bytes));
}

TEST(CamBinary, DamagedOrForeignFilesAreRejectedWhole) {
  const std::vector<std::uint8_t> list = rawList({RawRecord{}});
  std::vector<std::uint8_t> longer = list;
  longer.push_back(0);
  std::vector<std::uint8_t> longName = rawList({RawRecord{}});
  // Offset 4 lies past the list's 4-byte record count, in the first name-length byte, so the name
  // length reaches far beyond the payload.
  longName[4] = 0xFF;  // name length far past the payload
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"version 4", rawCamFile({}, 4)},
      {"version 7", rawCamFile({}, 7)},
      {"section longer than the file", [] { auto b = rawCamFile({{9, {1, 2, 3}}}); b.pop_back(); return b; }()},
      {"list with a byte left over", rawCamFile({{1, longer}})},
      {"list cut short", rawCamFile({{2, std::vector<std::uint8_t>(list.begin(), list.end() - 1)}})},
      {"name past the payload", rawCamFile({{1, longName}})},
      {"settings entry cut", rawCamFile({{4, {1, 0, 0, 0, 0, 0, 1, 0}}})},
      {"more sections counted than present", [] { auto b = rawCamFile({}); b[12] = 1; return b; }()},
      {"magic only", std::vector<std::uint8_t>{'Z', 'E', 'L', 'T', 'O', 'C', 'A', 'M'}},
  };
  // Each case must reject the whole file: only versions 5 and 6 pass, and every count and size
  // must match the bytes exactly.
  for (const auto& c : cases) EXPECT_FALSE(decode(c.bytes)) << c.what;
}

// Version 5 records carry no level bytes, so they take the kind's default levels. Position 1 m
// becomes offsetX 256 (256 units per metre), 3 m becomes offsetZ 768, 10 degrees becomes about
// 1820.4 units and zoom 1 becomes 64. An empty static list still marks that list present.
TEST(CamBinary, UnknownSectionIsSkippedAndVersion5TakesDefaultLevels) {
  RawRecord r;
  const std::optional<ViewpointFile> file =
      decode(rawCamFile({{9, {1, 2, 3, 4, 5}}, {2, rawList({r}, 5)}, {3, rawList({}, 5)}}, 5));
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->list(ViewKind::Interior).present);
  EXPECT_TRUE(file->list(ViewKind::Static).present);
  ASSERT_EQ(file->list(ViewKind::Exterior).viewpoints.size(), 1u);
  const Viewpoint& v = file->list(ViewKind::Exterior).viewpoints[0];
  EXPECT_EQ(v.effects, defaultEffectLevels(ViewKind::Exterior));
  EXPECT_EQ(v.pose.offsetX, 256);
  EXPECT_EQ(v.pose.offsetZ, 768);
  EXPECT_NEAR(v.pose.heading, 10 * 65536.0 / 360, 1e-9);
  EXPECT_EQ(v.pose.zoom, 64);
}

// Each of the first seven records is dropped on its own and decoding goes on: blank name, invalid
// UTF-8, NaN, infinity, zero zoom, and two values too large once converted. The last record is
// kept with its name trimmed.
TEST(CamBinary, BadRecordsAreDroppedAndTheListGoesOn) {
  const auto with = [](auto change) {
    RawRecord r;
    change(r);
    return r;
  };
  const std::vector<RawRecord> records = {
      with([](RawRecord& r) { r.name = " \t "; }),
      with([](RawRecord& r) { r.name = "\xC0\xAF"; }),  // overlong: no UTF-8
      with([](RawRecord& r) { r.position[1] = NAN; }),
      with([](RawRecord& r) { r.angles[2] = INFINITY; }),
      with([](RawRecord& r) { r.zoom = 0; }),
      with([](RawRecord& r) { r.position[0] = 1e307; }),  // beyond the camera's units once converted
      with([](RawRecord& r) { r.zoom = 1e307; }),
      with([](RawRecord& r) { r.name = "  Kept \xC3\xA9  "; }),
  };
  const std::optional<ViewpointFile> file = decode(rawCamFile({{1, rawList(records)}}));
  ASSERT_TRUE(file);
  ASSERT_EQ(file->list(ViewKind::Interior).viewpoints.size(), 1u);
  EXPECT_EQ(file->list(ViewKind::Interior).viewpoints[0].name, L"Kept \u00e9");
}

// A static record's position is read as latitude, longitude and altitude. Latitude 90 is kept, 91
// drops the record, and the kept one has no offsets or levels.
TEST(CamBinary, StaticRecordsAreAnchoredWithinTheirLatitudes) {
  RawRecord at90, at91;
  at90.position[0] = 90;
  at90.position[1] = -170;
  at90.position[2] = 300;
  at91.position[0] = 91;
  const std::optional<ViewpointFile> file = decode(rawCamFile({{3, rawList({at90, at91})}}));
  ASSERT_TRUE(file);
  ASSERT_EQ(file->list(ViewKind::Static).viewpoints.size(), 1u);
  const Viewpoint& v = file->list(ViewKind::Static).viewpoints[0];
  EXPECT_EQ(v.pose.anchorLatitudeDeg, 90);
  EXPECT_EQ(v.pose.anchorLongitudeDeg, -170);
  EXPECT_EQ(v.pose.anchorAltitudeMetres, 300);
  EXPECT_EQ(v.pose.offsetX, 0);
  EXPECT_EQ(v.effects, EffectLevels{}) << "static viewpoints drop their levels";
}

TEST(CamBinary, TransitionTimesSnapToTheirGrid) {
  const struct {
    double stored, read;
  } cases[] = {{49, 100}, {10025, 10000}, {1025, 1050}, {1020, 1000}, {NAN, 1000}, {-INFINITY, 1000}, {575, 600}};
  for (const auto& c : cases) {
    RawRecord r;
    r.transitionMs = c.stored;
    const std::vector<Viewpoint> v = interiorOf(r);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].transitionMs, c.read) << c.stored;
  }
}

// Curve 0–7 and easing 0–2 are taken as a pair: if either is out of range, both stay at the
// defaults 3 and 2. Flag bit 1 enables the key and bit 2 the button, and each is dropped alone
// when its values are invalid.
TEST(CamBinary, GlideBindingsAndLevelsFallBackOneByOne) {
  const struct {
    const char* what;
    RawRecord raw;
    std::uint32_t curve, easing;
    bool hasKey, hasButton;
  } cases[] = {
      {"curve 8 keeps both defaults", [] { RawRecord r; r.curve = 8; r.easing = 0; return r; }(), 3, 2, false, false},
      {"easing 3 keeps both defaults", [] { RawRecord r; r.curve = 1; r.easing = 3; return r; }(), 3, 2, false, false},
      {"valid glide", [] { RawRecord r; r.curve = 7; r.easing = 1; return r; }(), 7, 1, false, false},
      {"key flag with a valid key", [] { RawRecord r; r.flags = 1; r.key[0] = 0x70; r.key[1] = 2; return r; }(), 3, 2, true, false},
      {"key without its flag", [] { RawRecord r; r.key[0] = 0x70; return r; }(), 3, 2, false, false},
      {"invalid key code", [] { RawRecord r; r.flags = 1; r.key[0] = 0; return r; }(), 3, 2, false, false},
      {"button 143", [] { RawRecord r; r.flags = 2; r.button[3] = 143; r.button[4] = 7; return r; }(), 3, 2, false, true},
      {"button 144", [] { RawRecord r; r.flags = 2; r.button[3] = 144; return r; }(), 3, 2, false, false},
      {"button modifiers 8", [] { RawRecord r; r.flags = 2; r.button[4] = 8; return r; }(), 3, 2, false, false},
  };
  for (const auto& c : cases) {
    const std::vector<Viewpoint> v = interiorOf(c.raw);
    ASSERT_EQ(v.size(), 1u) << c.what;
    EXPECT_EQ(v[0].curve, c.curve) << c.what;
    EXPECT_EQ(v[0].easing, c.easing) << c.what;
    EXPECT_EQ(v[0].hasKey, c.hasKey) << c.what;
    EXPECT_EQ(v[0].hasButton, c.hasButton) << c.what;
  }
  RawRecord levels;
  // Only the first ten levels are taken and 200 is capped at 100. With only two levels, the rest
  // come from the kind's defaults.
  levels.levels = {200, 1, 2, 3, 4, 5, 6, 7, 8, 9, 99, 98};
  EXPECT_EQ(interiorOf(levels)[0].effects, (EffectLevels{{100, 1, 2, 3, 4, 5, 6, 7, 8, 9}}));
  levels.levels = {7, 7};
  EffectLevels expected = defaultEffectLevels(ViewKind::Interior);
  expected.levels[0] = expected.levels[1] = 7;
  EXPECT_EQ(interiorOf(levels)[0].effects, expected);
}

// One settings entry is 12 bytes: kind byte, group byte, u16 parameter and f64 value.
std::vector<std::uint8_t> settingsEntry(std::uint8_t kind, std::uint8_t group, std::uint16_t parameter, double value) {
  ByteWriter w;
  w.u8(kind);
  w.u8(group);
  w.u16(parameter);
  w.f64(value);
  return w.release();
}

// Values are snapped into range: 0.0004 rises to 0.001, and 60 is cut to 5 for the interior and to
// 50 for the exterior. Entries that are out of range, non-finite or for the mouse's translation
// speed leave the defaults in place.
TEST(CamBinary, CameraSettingsAreSnappedAndOddEntriesIgnored) {
  ByteWriter w;
  const std::vector<std::vector<std::uint8_t>> entries = {
      settingsEntry(0, 2, 1, 0.0004),  // interior mouse pan speed
      settingsEntry(0, 0, 0, 60),      // interior keyboard translation speed
      settingsEntry(1, 0, 0, 60),      // exterior: up to 50
      settingsEntry(2, 1, 4, NAN),     // not finite: ignored
      settingsEntry(3, 0, 0, 1),       // kind out of range
      settingsEntry(0, 3, 0, 1),       // group out of range
      settingsEntry(0, 0, 6, 1),       // parameter out of range
      settingsEntry(1, 2, 0, 0.05),    // the mouse's translation speed is never taken
  };
  w.u32(static_cast<std::uint32_t>(entries.size()));
  for (const auto& e : entries) w.append(e);
  const std::optional<ViewpointFile> file = decode(rawCamFile({{4, w.release()}}));
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->settingsPresent);
  CameraSettings expected = defaultCameraSettings();
  expected.forKind(ViewKind::Interior)[InputGroup::Mouse][CameraParameter::PanSpeed] = 0.001;
  expected.forKind(ViewKind::Interior)[InputGroup::Keyboard][CameraParameter::TranslationSpeed] = 5.0;
  expected.forKind(ViewKind::Exterior)[InputGroup::Keyboard][CameraParameter::TranslationSpeed] = 50.0;
  EXPECT_EQ(file->settings, expected);
}

TEST(CamBinary, EffectLevelsSectionForInteriorAndExterior) {
  ByteWriter w;
  // Three entries, each a kind byte, a count byte and that many levels. Exterior keeps its first
  // ten levels with 200 capped at 100, the static entry is dropped, and the interior takes 33 for
  // its first level with defaults after it.
  w.u32(3);
  w.u8(1);
  w.u8(12);
  w.append(std::vector<std::uint8_t>{200, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  w.u8(2);  // a kind without levels: read and dropped
  w.u8(1);
  w.u8(50);
  w.u8(0);
  w.u8(1);
  w.u8(33);
  const std::optional<ViewpointFile> file = decode(rawCamFile({{5, w.release()}}));
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->levelsPresent);
  EXPECT_EQ(file->levels[1], (EffectLevels{{100, 1, 2, 3, 4, 5, 6, 7, 8, 9}}));
  EXPECT_EQ(file->levels[0].levels[0], 33);
  EXPECT_EQ(file->levels[0].levels[1], defaultEffectLevels(ViewKind::Interior).levels[1]);
}

// Present sections are written in type order (1, 3, 5), whatever order the fields were set in, and
// the header counts them.
TEST(CamBinary, WritesPresentSectionsInOrder) {
  ViewpointFile file;
  file.list(ViewKind::Static).present = true;
  file.list(ViewKind::Interior).present = true;
  file.levelsPresent = true;
  const std::vector<std::uint8_t> bytes = encodeCamFile(file);
  ByteReader r(bytes);
  r.expect("ZELTOCAM");
  EXPECT_EQ(r.u32(), 6u);
  EXPECT_EQ(r.u32(), 3u);
  std::vector<std::uint32_t> types;
  while (r.ok() && !r.atEnd()) {
    types.push_back(r.u32());
    r.bytes(r.u32());
  }
  EXPECT_EQ(types, (std::vector<std::uint32_t>{1, 3, 5}));
  file.settingsPresent = true;
  const std::vector<std::uint8_t> withSettings = encodeCamFile(file);
  // 48 entries of 12 bytes: the mouse's translation speed and weight are left out.
  EXPECT_EQ(withSettings.size() - bytes.size(), 8u + 4u + 48u * 12u);
}

// A static viewpoint is stored as its anchor moved by its offsets, across the date line too.
TEST(CamBinary, StaticOffsetsMoveTheAnchorWithinOneUnit) {
  const struct {
    double lat, lon, east, north;
  } cases[] = {{10, 179.9999, 500, 0}, {-45, -179.9995, -400, 25}, {60, 0, 1000, -2000}, {89.99, 45, 10, 10}};
  for (const auto& c : cases) {
    ViewpointFile file;
    file.list(ViewKind::Static).present = true;
    Viewpoint v = makeViewpoint(ViewKind::Static);
    v.name = L"Tower";
    // Offsets are 256 units per metre: east, up 12.5 m, north. Then come heading, pitch, bank,
    // zoom and the anchor. The written anchor is moved by the offsets, so its altitude becomes 50
    // + 12.5 = 62.5.
    v.pose = {c.east * 256, 12.5 * 256, c.north * 256, 100, 200, 300, 64, c.lat, c.lon, 50};
    file.list(ViewKind::Static).viewpoints.push_back(v);
    const std::optional<ViewpointFile> back = decode(encodeCamFile(file));
    ASSERT_TRUE(back);
    const Viewpoint& r = back->list(ViewKind::Static).viewpoints.at(0);
    const GeoPosition want = offsetGeoPosition({c.lat, c.lon, 50}, c.east, 12.5, c.north);
    EXPECT_GE(r.pose.anchorLongitudeDeg, -180);
    EXPECT_LT(r.pose.anchorLongitudeDeg, 180);
    EXPECT_NEAR(r.pose.anchorLatitudeDeg, want.latitudeDeg, 1e-9);
    EXPECT_NEAR(r.pose.anchorLongitudeDeg, want.longitudeDeg, 1e-9);
    // One linear unit is 1/256 m: the moved anchor lies within it of where the camera stood.
    const double northError = (r.pose.anchorLatitudeDeg - c.lat) * sim::kMetresPerDegreeLatitude - c.north;
    double eastDeg = r.pose.anchorLongitudeDeg - c.lon;
    // Unwraps the longitude difference across the date line. At latitude 10, 500 m east of
    // 179.9999 wraps to about -179.9955; the raw difference of about -359.9954 becomes about
    // 0.0046 degrees.
    eastDeg -= 360 * std::round(eastDeg / 360);
    const double eastError = eastDeg * metresPerDegreeLongitude(c.lat) - c.east;
    EXPECT_LT(std::hypot(northError, eastError), 1.0 / 256);
    EXPECT_NEAR(r.pose.anchorAltitudeMetres, 62.5, 1.0 / 256);
    EXPECT_NEAR(r.pose.heading, 100, 1e-9);
  }
}

// ---- The older text format ----

TEST(CamText, ViewpointsAndSettingsAreReadAndConverted) {
  // Shows that the text reader accepts a BOM and blank lines before the header, CRLF line ends,
  // comments, and section names in any case with inner spaces. Lines with a bad number, a curve
  // without a time, or zero zoom are dropped. Settings names ignore case and trailing spaces, and
  // unknown sections are skipped.
  bool converted = false;
  const std::optional<ViewpointFile> file = decodeText(
      "\xEF\xBB\xBF\r\n"
      "ZELTO CAM 3\r\n"
      "# a comment\n"
      "[ interior ]\n"
      "Pilot\t0.5\t1.25\t-2\t10\t-5\t1.5\r\n"
      "Glide\t0\t0\t0\t0\t0\t1\tQuinticInOut\t1025\n"
      "Banked\t0\t0\t0\t0\t0\t1\tInstant\t500\t15\n"
      "Bound\t0\t0\t0\t0\t0\t1\tbogus\t700\tx\t112,3\t1118,49690,0,5,1\n"
      "Eight fields\t0\t0\t0\t0\t0\t1\tCubicIn\n"
      "Not a number\t1x\t0\t0\t0\t0\t1\n"
      "Zero zoom\t0\t0\t0\t0\t0\t0\n"
      "[Static]\n"
      "Field\t51.5\t-0.1\t30\t90\t0\t1\n"
      "[Interior Keyboard]\n"
      "panspeed\t7.4\n"
      "TranslationSpeed\tnan\n"
      "[Static Mouse]\n"
      "TranslationSpeed\t0.3\n"
      "PanSpeed\t0.02345 \n"
      "[Something else]\n"
      "anything\tat all\n",
      &converted);
  ASSERT_TRUE(file);
  EXPECT_TRUE(converted);
  const auto& interior = file->list(ViewKind::Interior);
  EXPECT_TRUE(interior.present);
  EXPECT_FALSE(file->list(ViewKind::Exterior).present);
  ASSERT_EQ(interior.viewpoints.size(), 4u);
  // 1.25 m is 320 units, and zoom 1.5 reads as 96, that is 64 × 1.5.
  EXPECT_EQ(interior.viewpoints[0].pose.offsetY, 320);
  EXPECT_EQ(interior.viewpoints[0].pose.zoom, 96);
  EXPECT_EQ(interior.viewpoints[0].effects, defaultEffectLevels(ViewKind::Interior));
  EXPECT_EQ(interior.viewpoints[1].curve, 5u);
  EXPECT_EQ(interior.viewpoints[1].easing, 1u);
  EXPECT_EQ(interior.viewpoints[1].transitionMs, 1050);
  EXPECT_EQ(interior.viewpoints[2].curve, 0u);
  EXPECT_NEAR(interior.viewpoints[2].pose.bank, 15 * 65536.0 / 360, 1e-9);
  // An unknown curve name falls back to kDefaultCurve, and a bank that is not a number reads as 0
  // while the rest of the line is kept.
  const Viewpoint& bound = interior.viewpoints[3];
  EXPECT_EQ(bound.curve, kDefaultCurve);
  EXPECT_EQ(bound.transitionMs, 700);
  EXPECT_EQ(bound.pose.bank, 0);
  EXPECT_TRUE(bound.hasKey);
  EXPECT_EQ(bound.key, (input::KeyBinding{112, 3}));
  EXPECT_TRUE(bound.hasButton);
  EXPECT_EQ(bound.button, (input::ButtonBinding{1118, 49690, 0, 5, 1}));
  ASSERT_EQ(file->list(ViewKind::Static).viewpoints.size(), 1u);
  EXPECT_EQ(file->list(ViewKind::Static).viewpoints[0].pose.anchorLatitudeDeg, 51.5);
  EXPECT_TRUE(file->settingsPresent);
  CameraSettings expected = defaultCameraSettings();
  // 7.4 snaps to 7, and 0.02345 snaps to 0.023. The NaN value and the mouse's translation speed
  // leave the defaults unchanged.
  expected.forKind(ViewKind::Interior)[InputGroup::Keyboard][CameraParameter::PanSpeed] = 7;
  expected.forKind(ViewKind::Static)[InputGroup::Mouse][CameraParameter::PanSpeed] = 0.023;
  // Compares with a tolerance because snapped values such as 0.023 need not be exact in binary.
  for (int k = 0; k < 3; ++k) {
    for (int g = 0; g < 3; ++g) {
      for (int p = 0; p < 6; ++p) {
        EXPECT_NEAR(file->settings.kinds[k].groups[g].values[p], expected.kinds[k].groups[g].values[p], 1e-12)
            << k << g << p;
      }
    }
  }
}

// The header must be exactly "ZELTO CAM n" in upper case, with no sign and no trailing space; 0
// and 5 are refused while 1 to 4 read here. Records need a section first, text must be valid
// UTF-8, and anything else is unreadable.
TEST(CamText, WhatIsNotTheTextFormatIsUnreadable) {
  const char* cases[] = {
      "",
      "\n\n",
      "ZELTO CAM 5\n",
      "ZELTO CAM 0\n",
      "ZELTO CAM\n",
      "ZELTO CAM 4 \n",
      "ZELTO CAM +4\n",
      "zelto cam 4\n",
      "ZELTO CAM 4\nPilot\t0\t0\t0\t0\t0\t1\n",          // a line before any section
      "ZELTO CAM 4\n[Interior]\nCaf\xE9\t0\t0\t0\t0\t0\t1\n",  // Latin-1, not UTF-8
      "ZELTOCAX...",
  };
  for (const char* text : cases) EXPECT_FALSE(decodeText(text)) << text;
  EXPECT_TRUE(decodeText("\n\r\nZELTO CAM 1\r\n"));
}

// The Parameters section sets every kind: PanSpeed goes to the mouse group, TranslationSpeed to
// the keyboard group and PanWeight to both. A non-finite value leaves 0.8 in place. Sections for a
// single kind apply after Parameters, wherever they stand in the file.
TEST(CamText, ParametersFileAppliesToAllKindsThenToEach) {
  const std::string text =
      "ZELTO CAM 2\n"
      "[Static]\n"
      "PanSpeed\t0.01\n"
      "[Parameters]\n"
      "PanSpeed\t0.02\n"
      "TranslationSpeed\t2\n"
      "panweight\t55\n"
      "ZoomSpeed\tinf\n"
      "[Exterior]\n"
      "TranslationSpeed\t20\n";
  const std::optional<CameraSettings> s = decodeParametersFile(
      std::vector<std::uint8_t>(text.begin(), text.end()));
  ASSERT_TRUE(s);
  const auto& interior = s->forKind(ViewKind::Interior);
  EXPECT_NEAR(interior[InputGroup::Mouse][CameraParameter::PanSpeed], 0.02, 1e-12);
  EXPECT_EQ(interior[InputGroup::Keyboard][CameraParameter::PanSpeed], 6);
  EXPECT_NEAR(interior[InputGroup::Keyboard][CameraParameter::TranslationSpeed], 2, 1e-12);
  EXPECT_EQ(interior[InputGroup::Keyboard][CameraParameter::PanWeight], 55);
  EXPECT_EQ(interior[InputGroup::Mouse][CameraParameter::PanWeight], 55);
  EXPECT_EQ(interior[InputGroup::Keyboard][CameraParameter::ZoomSpeed], 0.8);
  EXPECT_NEAR(s->forKind(ViewKind::Exterior)[InputGroup::Keyboard][CameraParameter::TranslationSpeed], 20, 1e-12);
  // The Static section comes first in the file but applies after Parameters.
  EXPECT_NEAR(s->forKind(ViewKind::Static)[InputGroup::Mouse][CameraParameter::PanSpeed], 0.01, 1e-12);
  // The keyboard and controller pan speeds keep their own values (3 and 90 here), because PanSpeed
  // in these sections only reached the mouse group.
  EXPECT_EQ(s->forKind(ViewKind::Static)[InputGroup::Keyboard][CameraParameter::PanSpeed], 3);
  EXPECT_EQ(s->forKind(ViewKind::Static)[InputGroup::Controller][CameraParameter::PanSpeed], 90);
}

}  // namespace
}  // namespace zelto

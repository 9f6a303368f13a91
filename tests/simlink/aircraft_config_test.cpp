/*
 * Tests the path from aircraft.cfg text to aircraft traits. scanNumberList splits a value into
 * numbers, and IniFile answers section and key lookups over the text. aircraftConfigOf and
 * readAircraftConfig gather a configuration from an IniFile or a file, and deriveTraits turns it
 * into metric AircraftTraits, keeping defaultTraits for anything it rejects. Table cases pin down
 * the scanner, the ini reader and each rejected value. Parameterised cases then check the
 * project's own files against expected values written in feet, pounds and square feet. A last
 * suite walks shared files only when their folder exists.
 */
#include "simlink/aircraft_config.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/ini_file.h"
#include "simlink/number_list.h"
#include "tests/support/temp_folder.h"

namespace zelto {
namespace {

// ZELTO_TESTDATA_DIR comes from the build; the project's own files sit in its aircraft_cfg
// subfolder.
const std::filesystem::path kOwnFiles = std::filesystem::path(ZELTO_TESTDATA_DIR) / "aircraft_cfg";

// Files under licences that forbid copying them into the project, used when present: the shared
// test data beside the checkout, or where ZELTO_TESTDATA names it.
std::filesystem::path sharedFiles() {
  // The environment variable wins; when it is unset the root is the shared testdata folder two
  // levels above the project's test data.
  const char* named = std::getenv("ZELTO_TESTDATA");
  const std::filesystem::path root = named ? std::filesystem::path(named)
                                           : std::filesystem::path(ZELTO_TESTDATA_DIR) / ".." / ".." / "shared" / "testdata";
  return root / "aircraft_cfg";
}

// Each case lists every number the scanner must give, in order, and nothing after the point where
// it must stop.
TEST(NumberList, ScansNumbersUpToACommentOrAnythingElse) {
  const struct {
    const char* text;
    std::vector<double> numbers;
  } cases[] = {
      {"12.5 // comment 3", {12.5}},
      {"; 12.5", {}},
      {"1, -2.5,3e2 ,+4", {1, -2.5, 300, 4}},
      {"1,,, 2,", {1, 2}},
      {"0.30 ;/ radius", {0.3}},
      {"7.8, -8.9, 0.0 \t ", {7.8, -8.9, 0.0}},
      {"-.5, 5., .25", {-0.5, 5, 0.25}},
      {"1e, 2", {1}},           // "e" without digits is no exponent; "e" then stops the scan
      {"3 x 4", {3}},
      {"nan, inf", {}},
      {"1e999, 2", {}},         // beyond a double's range: no number
      {"1/2", {1}},
      {"", {}},
      {"- 5", {}},
  };
  // The whole list is compared, so a number read past a stop fails the case just as a missing one
  // does; the input is streamed so a failure names it.
  for (const auto& c : cases) EXPECT_EQ(scanNumberList(c.text), c.numbers) << c.text;
}

// The text mixes CRLF, lone CR and LF line ends, and a key line comes before any section, so each
// line-splitting rule is exercised at once.
TEST(IniFile, AnswersLikeThePrivateProfileReader) {
  const IniFile ini(
      "key=before any section\r\n"
      " [ Alpha ] trailing\n"
      "Key = first ; kept\r"
      "KEY = second\n"
      "quoted = \"a b\"\n"
      "novalue\n"
      "empty =\n"
      "[alpha]\n"
      "other = from the second alpha\n"
      "[Beta]\n"
      "long = " + std::string(600, 'x') + "\n");
  // Names match in any case, and text after a section's closing bracket is ignored. The mid-value
  // semicolon stays part of the value. The earlier "key" line outside any section does not land in
  // alpha, and the later KEY does not replace the first.
  EXPECT_EQ(ini.value("ALPHA", "key"), "first ; kept");
  EXPECT_EQ(ini.value("alpha", "quoted"), "a b");
  EXPECT_EQ(ini.value("alpha", "empty"), "");
  // A line without an equals sign gives no value at all, unlike "empty =", which gives an empty
  // one.
  EXPECT_FALSE(ini.value("alpha", "novalue"));
  EXPECT_FALSE(ini.value("alpha", "other"));  // only the first section of a name is read
  EXPECT_FALSE(ini.value("gamma", "key"));
  // The 600-character value is cut to kIniValueMaxChars; a third argument caps an answer further,
  // so "first" with 3 gives "fir".
  EXPECT_EQ(ini.value("beta", "long")->size(), kIniValueMaxChars);
  EXPECT_EQ(ini.value("alpha", "key", 3), "fir");
}

TEST(IniFile, RepeatedSectionsAreReadByThePolicyAsked) {
  // The "; Layer=9" line is a comment and must never be read as a key, under either policy.
  const std::string text =
      "[Area.1]\nLocal=a\n; Layer=9\n[Other]\nk=v\n[area.1]\nLocal=b\nLayer=3\n";
  const IniFile firstWins(text);
  // Merged folds the second "[area.1]" into the first, so its Layer becomes visible while its
  // Local does not override the earlier one.
  const IniFile merged(text, RepeatedSections::Merged);
  EXPECT_EQ(firstWins.value("AREA.1", "local"), "a");
  EXPECT_FALSE(firstWins.value("area.1", "layer"));  // neither the comment nor the second section
  EXPECT_EQ(merged.value("area.1", "Local"), "a");     // the first key of a name still wins
  EXPECT_EQ(merged.value("area.1", "layer"), "3");
  // Each name appears once, in order of first appearance and spelled as in its first header, under
  // both policies.
  const std::vector<std::string_view> names = {"Area.1", "Other"};
  EXPECT_EQ(firstWins.sectionNames(), names);
  EXPECT_EQ(merged.sectionNames(), names);
}

// The text is short enough that a std::string may hold it inline, where a move does not keep the
// bytes in place. Each object must answer from its own text, including after the original is
// destroyed at the end of the block.
TEST(IniFile, AnswersStayValidInCopiesAndMovesOfAShortFile) {
  std::optional<IniFile> kept;
  {
    IniFile shortFile("[a]\nk=1");
    const IniFile copy = shortFile;
    kept.emplace(std::move(shortFile));
    EXPECT_EQ(copy.value("a", "k"), "1");
  }
  EXPECT_EQ(kept->value("a", "k"), "1");
}

// iniTextOfBytes turns raw file bytes into the text IniFile reads; a UTF-8 mark and little-endian
// UTF-16 with its mark must both give the same answer.
TEST(IniFile, ReadsTextWithAByteOrderMarkOrInUtf16) {
  const std::string text = "[s]\r\nk=1.5\r\n";
  std::vector<unsigned char> utf8 = {0xEF, 0xBB, 0xBF};
  utf8.insert(utf8.end(), text.begin(), text.end());
  std::vector<unsigned char> utf16 = {0xFF, 0xFE};
  // Each ASCII character becomes its byte followed by a zero byte, which is its little-endian
  // UTF-16 form.
  for (char c : text) utf16.insert(utf16.end(), {static_cast<unsigned char>(c), 0});
  for (const auto& bytes : {utf8, utf16}) {
    EXPECT_EQ(IniFile(iniTextOfBytes(bytes)).value("s", "k"), "1.5");
  }
}

AircraftConfig configOf(const std::string& text) { return aircraftConfigOf(IniFile(text)); }

// Traits are metric while configuration text is in feet, so expected values are written in feet
// times this factor.
constexpr double kFt = kMetresPerFoot;
// Two main wheels 4.5 ft either side of the centre line and 1.1 ft behind the datum. Several cases
// add a centre wheel to them.
const std::string kMainWheels =
    "[contact_points]\n"
    "point.1 = 1, -1.1, -4.5, -4.01, 1600, 1, 0.5, 0, 0\n"
    "point.2 = 1, -1.1, 4.5, -4.01, 1600, 2, 0.5, 0, 0\n";

TEST(DeriveTraits, KeepsDefaultsForValuesOutOfRange) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"37 cylinders", "[piston_engine]\nnumber_of_cylinders = 37\n"},
      {"0 cylinders", "[piston_engine]\nnumber_of_cylinders = 0\n"},
      {"13 blades", "[propeller]\npropeller_blades = 13\n"},
      {"reduction 31", "[propeller]\ngear_reduction_ratio = 31\n"},
      {"reduction 0", "[propeller]\ngear_reduction_ratio = 0\n"},
      {"200 lb (90.7 kg)", "[WEIGHT_AND_BALANCE]\nmax_gross_weight = 200\n"},
      {"engine type 6", "[GeneralEngineData]\nengine_type = 6\n"},
      {"engine type -1", "[GeneralEngineData]\nengine_type = -1\n"},
      {"wing area 0", "[airplane_geometry]\nwing_area = 0\nwing_span = 30\n"},
      {"wing span missing", "[airplane_geometry]\nwing_area = 150\n"},
      {"engine with two numbers", "[GeneralEngineData]\nEngine.0 = 1, 2\n"},
      {"no Engine.0", "[GeneralEngineData]\nEngine.1 = 1, 2, 3\n"},
      {"value begins with ;", "[piston_engine]\nnumber_of_cylinders = ;6\n"},
      {"engine beyond a double once the datum is added",
       "[GeneralEngineData]\nEngine.0 = 1e308, 0, 0\n[WEIGHT_AND_BALANCE]\nreference_datum_position = 1e308, 0, 0\n"},
      {"no centre wheel", kMainWheels},
      {"centre wheel with radius 5.1", kMainWheels + "point.0 = 1, 5, 0, -4, 1600, 0, 5.1, 30\n"},
      {"point of class 2", kMainWheels + "point.0 = 2, 5, 0, -4, 1600, 0, 0.5, 30\n"},
      {"point with seven values", kMainWheels + "point.0 = 1, 5, 0, -4, 1600, 0, 0.5\n"},
      {"centre within 1 ft of the mains", kMainWheels + "point.0 = 1, -0.2, 0, -4, 1600, 0, 0.5, 30\n"},
  };
  // Each case must equal defaultTraits as a whole, so a rejected value must leave every other
  // trait alone. For example, a centre wheel at -0.2 ft lies 0.9 ft from mains at -1.1 ft, which
  // counts as within 1 ft.
  for (const auto& c : cases) EXPECT_EQ(deriveTraits(configOf(c.text)), defaultTraits()) << c.what;
}

TEST(DeriveTraits, OneEngineAtItsPositionAndAtMostFour) {
  AircraftTraits t = deriveTraits(configOf("[GeneralEngineData]\nEngine.0 = -1.5, 0, 0\n"));
  EXPECT_EQ(t.engineCount, 1u);
  // No datum means a zero offset. The first engine number is longitudinal and lands in z.
  EXPECT_EQ(t.enginePosition[0], (TraitPoint{0, 0, -1.5 * kFt}));

  std::string six = "[GeneralEngineData]\n";
  for (int i = 0; i < 6; ++i) six += "Engine." + std::to_string(i) + " = " + std::to_string(i) + ", 1, 2\n";
  // The datum's fourth number is beyond the three axes and does not change the result.
  six += "[WEIGHT_AND_BALANCE]\nreference_datum_position = 10, 20, 30, 40\n";
  t = deriveTraits(configOf(six));
  // Six engines are given but only four are kept.
  EXPECT_EQ(t.engineCount, 4u);
  // Engine.3 is (3, 1, 2): x takes 1 + 20 = 21, y takes 2 + 30 = 32 and z takes 3 + 10 = 13, all
  // in feet.
  EXPECT_NEAR(t.enginePosition[3].x, 21 * kFt, 1e-12);
  EXPECT_NEAR(t.enginePosition[3].y, 32 * kFt, 1e-12);
  EXPECT_NEAR(t.enginePosition[3].z, 13 * kFt, 1e-12);
}

TEST(DeriveTraits, CentreWheelPrefersASteerableOne) {
  const AircraftTraits t = deriveTraits(configOf(
      kMainWheels +
      "point.0 = 1, 5, 0, -4, 1600, 0, 0.5, 0\n"       // first centre candidate, not steerable
      "point.3 = 1, 6, 0.5, -4, 1600, 0, 0.6, 30\n"    // steerable: replaces it
      "point.4 = 1, 7, 0, -4, 1600, 0, 0.7, 45\n"      // the kept one steers: stays
      "point.5 = 1, 1600, 0, 0.5\n"));                  // too few values: not a wheel
  // point.3 is kept: its longitudinal 6 ft goes to z, its 0.6 ft radius is used and its 0.5 ft
  // lateral offset goes to x. The mains still give the side wheels.
  EXPECT_NEAR(t.centreWheel.z, 6 * kFt, 1e-12);
  EXPECT_NEAR(t.centreWheel.radius, 0.6 * kFt, 1e-12);
  EXPECT_NEAR(t.centreWheel.x, 0.5 * kFt, 1e-12);
  EXPECT_NEAR(t.rightWheels.x, 4.5 * kFt, 1e-12);
  EXPECT_NEAR(t.leftWheels.z, -1.1 * kFt, 1e-12);
}

TEST(DeriveTraits, ACentreWheelCandidateFromTheTable) {
  // 1, 5, 0, -4, 1600, 0, 0.5, 30: a centre wheel 5 ft ahead.
  const AircraftTraits t = deriveTraits(configOf(kMainWheels + "point.0 = 1, 5, 0, -4, 1600, 0, 0.5, 30\n"));
  // Lateral 0 goes to x, vertical -4 ft to y, longitudinal 5 ft to z and radius 0.5 ft to radius.
  EXPECT_EQ(t.centreWheel, (TraitWheel{0, -4 * kFt, 5 * kFt, 0.5 * kFt}));
}

// Expected values in the file's own units. htailFt is compared exactly, with no conversion.
struct OwnFile {
  const char* file;
  std::uint32_t engineType, engineCount, cylinders, blades;
  double reduction, weightLb, wingFt2, spanFt;
  TraitPoint engine0Ft;       // with the datum added
  double centreZFt, rightXFt;
  double htailFt;
};

class OwnAircraftFiles : public testing::TestWithParam<OwnFile> {};

TEST_P(OwnAircraftFiles, GiveTheirTraits) {
  const OwnFile& f = GetParam();
  const std::filesystem::path path = kOwnFiles / f.file;
  // readAircraftConfig takes a wide path; an empty optional would mean the file could not be read.
  const std::optional<AircraftConfig> config = readAircraftConfig(path.wstring());
  ASSERT_TRUE(config) << path;
  const AircraftTraits t = deriveTraits(*config);
  EXPECT_EQ(t.engineType, f.engineType);
  EXPECT_EQ(t.engineCount, f.engineCount);
  EXPECT_EQ(t.cylinders, f.cylinders);
  EXPECT_EQ(t.propellerBlades, f.blades);
  EXPECT_DOUBLE_EQ(t.gearReductionRatio, f.reduction);
  EXPECT_NEAR(t.maxGrossWeight, f.weightLb * kKilogramsPerPound, 1e-9);
  EXPECT_NEAR(t.wingArea, f.wingFt2 * kSquareMetresPerSquareFoot, 1e-9);
  EXPECT_NEAR(t.wingSpan, f.spanFt * kFt, 1e-9);
  EXPECT_NEAR(t.enginePosition[0].x, f.engine0Ft.x * kFt, 1e-9);
  EXPECT_NEAR(t.enginePosition[0].y, f.engine0Ft.y * kFt, 1e-9);
  EXPECT_NEAR(t.enginePosition[0].z, f.engine0Ft.z * kFt, 1e-9);
  EXPECT_NEAR(t.centreWheel.z, f.centreZFt * kFt, 1e-9);
  EXPECT_NEAR(t.rightWheels.x, f.rightXFt * kFt, 1e-9);
  const std::optional<IniFile> ini = readIniFile(path.wstring());
  ASSERT_TRUE(ini);
  // htailPosLonOf reads the raw ini rather than the configuration, so it is checked on a second
  // read of the same file.
  EXPECT_EQ(htailPosLonOf(*ini), f.htailFt);
}

// Each comment names the quirks of its file that the expected values depend on.
INSTANTIATE_TEST_SUITE_P(
    Project, OwnAircraftFiles,
    testing::Values(
        // Twin radial, datum (2, 0, 1.5), tail wheel, Latin-1 title, mixed line ends.
        OwnFile{"zelto_kestrel_twin_radial_fs9.aircraft.cfg", 0, 2, 14, 3, 1.8, 21500, 780, 72.5,
                {-9.4, 1.7, 9.6}, -32.8, 9.4, -35.75},
        // Single piston, liveries first, trailing commas after the contact points.
        OwnFile{"zelto_primer_trainer_fsx.aircraft.cfg", 0, 1, 4, 2, 1.0, 2300, 160, 34.0,
                {0, 0, 3.3}, 3.8, 4.1, -14.2},
        // Single piston, names in mixed case, UTF-8 with a mark, a zero wing area, datum (-0.5, 0, 0).
        OwnFile{"zelto_sorelle_aerobat_p3d.aircraft.cfg", 0, 1, 6, 3, 1.0, 1950, 174, 36.1,
                {0, -0.3, 4.6}, -16.7, 3.3, -15.0},
        // Jet: Engine.2 is unfinished, a second [airplane_geometry] is ignored, lines before any section.
        OwnFile{"zelto_orvane_jet_fs9.aircraft.cfg", 1, 2, 4, 2, 1.0, 24800, 405, 38.7,
                {-1.4, 0.6, -14.5}, 12.1, 5.6, -20.4},
        // Twin jet with 32 liveries, by others.
        OwnFile{"nbai_ef2000_fsx.Aircraft.cfg", 1, 2, 4, 2, 1.0, 20450, 312, 45.8,
                {-1.6, 0.8, -8.3}, 7.0, 7.2, -59.1}));

// Every aircraft.cfg by others gives sensible traits: its engines, its wheels, weight and wing.
TEST(SharedAircraftFiles, GiveSensibleTraits) {
  const std::filesystem::path shared = sharedFiles();
  // Skipping rather than failing keeps the suite usable where the licensed files are absent.
  if (!std::filesystem::is_directory(shared)) GTEST_SKIP() << "no shared test data in " << shared;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(shared)) {
    ++files;
    const std::optional<AircraftConfig> config = readAircraftConfig(entry.path().wstring());
    ASSERT_TRUE(config) << entry.path();
    const AircraftTraits t = deriveTraits(*config);
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_FALSE(config->enginePositions.empty());
    EXPECT_EQ(t.engineCount, config->enginePositions.size());
    // The weight must both be present in the file and differ from the default, so a fallback
    // cannot pass for a parsed value.
    EXPECT_TRUE(config->maxGrossWeight && t.maxGrossWeight != defaultTraits().maxGrossWeight);
    EXPECT_TRUE(config->wingArea && config->wingSpan);
    EXPECT_GT(t.wingSpan, 5.0);
    EXPECT_LT(t.leftWheels.x, 0);
    EXPECT_GT(t.rightWheels.x, 0);
    EXPECT_NE(t.centreWheel, defaultTraits().centreWheel) << "wheels of the file, not the defaults";
  }
  // At least five files must be seen, so a nearly empty folder does not pass without testing
  // anything.
  EXPECT_GE(files, 5);
}

class AircraftConfigFiles : public TempFolderTest {};

TEST_F(AircraftConfigFiles, MissingFileOrFolderFails) {
  EXPECT_FALSE(readAircraftConfig(path("missing.cfg")));
  // A folder is not a readable file, so it fails like a missing file.
  EXPECT_FALSE(readAircraftConfig(folder_.wstring()));
  std::ofstream(folder_ / "empty.cfg").close();
  const std::optional<AircraftConfig> empty = readAircraftConfig(path("empty.cfg"));
  ASSERT_TRUE(empty);
  // An empty file is read and has no values, so every trait falls back to its default.
  EXPECT_EQ(deriveTraits(*empty), defaultTraits());
}

}  // namespace
}  // namespace zelto

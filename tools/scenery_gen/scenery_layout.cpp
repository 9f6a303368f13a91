/*
 * Plans a generated scenery installation as data before anything is written. planScenery picks
 * airports from the OurAirports rows and groups them into area folders with one file per country.
 * It adds terrain files, damaged and foreign files, overlapping definitions, an area with an
 * absolute path, an add-on layer and an inactive area. Each PlannedFile carries both its bytes and
 * the ExpectedAirport list a correct reader should take from it. expectedMerge then applies a
 * reader's ordering and replacement rules to those lists, so the expected result comes from the
 * plan rather than from parsing the written bytes.
 */
#include "tools/scenery_gen/scenery_layout.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "tools/scenery_gen/airport_plans.h"

namespace zelto::scenerygen {

namespace {

// Type of the non-airport section put first in every airport file and used in the terrain files.
constexpr std::uint32_t kOtherSectionType = 0x65;
constexpr std::uint16_t kOtherRecord = 0x000C;
// Used only for later_format.bgl, which is therefore expected to yield no airports.
constexpr std::uint16_t kLaterAirportRecord = 0x003C;  // a later simulator's airport, not ours
// Subsection size cap: 450 airports fill subsections of 200, 200 and 50.
constexpr std::size_t kAirportsPerSubsection = 200;

// An airport as planned: continent and country choose its area and file, and plan gives both its
// record bytes and its expected values.
struct Entry {
  std::string ident;
  std::string continent;
  std::string country;
  AirportPlan plan;
};

// Concatenates with no separator, so {"Big ", "Field"} gives "Big Field".
std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += p;
  return out;
}

// hasTower is true only for TowerForm::At, and the runway and parking counts are the sizes of the
// plan's lists.
ExpectedAirport expectedOf(const Entry& e) {
  return {e.ident,           joined(e.plan.nameParts), e.plan.latitude, e.plan.longitude, e.plan.altitudeMetres,
          e.plan.tower == TowerForm::At, e.plan.runways.size(), e.plan.parkings.size()};
}

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// Airports in subsections of up to 200, another kind of record after every fifth, and a section
// of another kind first.
PlannedFile airportFile(const std::string& name, const std::vector<Entry>& entries) {
  // yields receives one entry per airport, in file order; the extra records add none.
  PlannedFile file{name, {}, {}};
  Section airports{kAirportSectionType, {}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Opens a new subsection at i = 0, 200, 400 and so on.
    if (i % kAirportsPerSubsection == 0) airports.subsections.emplace_back();
    Subsection& sub = airports.subsections.back();
    append(sub.data, airportRecord(entries[i].plan));
    // recordCount counts airports and extra records alike, so a full subsection of 200 airports
    // reports 240 records.
    ++sub.recordCount;
    // After i = 4, 9, 14 and so on; the size argument cycles as 6 + i % 23, so i = 4 and i = 27
    // both give 10.
    if (i % 5 == 4) {
      append(sub.data, otherRecord(kOtherRecord, 6 + static_cast<std::uint32_t>(i % 23)));
      ++sub.recordCount;
    }
    file.yields.push_back(expectedOf(entries[i]));
  }
  // The other section comes before the airport section, so a reader has to step past it.
  Section other{kOtherSectionType, {{1, otherRecord(kOtherRecord, 32)}}};
  file.bytes = sceneryFile({other, airports});
  return file;
}

// The same subsection goes into two non-airport sections; the file yields no airports.
PlannedFile terrainFile(const std::string& name, int records) {
  Subsection sub;
  for (int i = 0; i < records; ++i) {
    append(sub.data, otherRecord(kOtherRecord, 10 + static_cast<std::uint32_t>(i)));
    ++sub.recordCount;
  }
  return {name, sceneryFile({{kOtherSectionType, {sub}}, {0x2B, {sub}}}), {}};
}

// airportPlanFor's result is not checked here, and continent and country stay empty, so the
// airport appears only in the files it is explicitly added to.
Entry madeUp(const std::string& ident, const std::string& name, double latitude, double longitude) {
  SourceAirport source;
  source.ident = ident;
  source.name = name;
  source.type = "small_airport";
  source.latitude = latitude;
  source.longitude = longitude;
  Entry e{ident, "", "", {}};
  airportPlanFor(source, e.plan);
  return e;
}

// Damaged and foreign files, each with airports of its own so that a wrong reading shows.
std::vector<PlannedFile> damagedFiles() {
  std::vector<PlannedFile> files;
  const auto made = [](const std::string& ident) { return madeUp(ident, "Damaged " + ident, -45.5, 170.25); };
  // Each file starts as a valid one-airport file. It is then changed: 16 bits overwritten at
  // offset 0, cut to 40 bytes, or 5000 written as 32 bits at offset 20. Its yields are cleared, so
  // none of its airports are expected.
  for (const char* damage : {"magic", "truncated", "sections"}) {
    PlannedFile f = airportFile(std::string("damaged_") + damage + ".bgl", {made("ZZDM1")});
    if (damage == std::string("magic")) putU16(f.bytes, 0, 0x0202);
    if (damage == std::string("truncated")) f.bytes.resize(40);
    if (damage == std::string("sections")) putU32(f.bytes, 20, 5000);
    f.yields.clear();
    files.push_back(std::move(f));
  }
  {  // a record claiming 3 bytes stops the walk: the airport before it counts, the one after not
    const Entry before = made("ZZDW1");
    // A recordCount of 3 covers the first airport, the broken record and the second airport.
    Subsection sub{3, airportRecord(before.plan)};
    Bytes broken = otherRecord(kOtherRecord, 6);
    putU32(broken, 2, 3);
    append(sub.data, broken);
    append(sub.data, airportRecord(made("ZZDW2").plan));
    files.push_back({"damaged_walk.bgl", sceneryFile({{kAirportSectionType, {sub}}}), {expectedOf(before)}});
  }
  {  // the first subsection's data lies outside the file: only the second one counts
    const Entry second = made("ZZDS2");
    Bytes bytes = sceneryFile({{kAirportSectionType, {{1, airportRecord(made("ZZDS1").plan)}, {1, airportRecord(second.plan)}}}});
    putU32(bytes, 56 + 20 + 8, 0x7FFFFF00);
    files.push_back({"damaged_subsection.bgl", bytes, {expectedOf(second)}});
  }
  {  // a later simulator's airport record inside an airport section
    // Nothing is expected from this file.
    Subsection sub{1, otherRecord(kLaterAirportRecord, 120)};
    files.push_back({"later_format.bgl", sceneryFile({{kAirportSectionType, {sub}}}), {}});
  }
  return files;
}

// layerKey false writes no Layer key for the area, although layer still orders it in
// expectedMerge.
struct ContinentArea {
  const char* continent;
  int number;
  const char* title;
  const char* folder;
  int layer;
  bool layerKey;
};

// Area numbers are not in layer order; Asia and Europe share a layer; South America has no
// Layer key; Antarctica lives in the area with an absolute path.
constexpr ContinentArea kContinents[] = {
    {"OC", 2, "Oceania", "Scenery\\OCEN", 8, true},       {"AF", 3, "Africa", "Scenery\\AFRI", 3, true},
    {"AS", 4, "Asia", "Scenery\\ASIA", 4, true},          {"EU", 5, "Europe", "Scenery\\EURO", 4, true},
    {"NA", 6, "North America", "Scenery\\NAMC", 6, true}, {"SA", 7, "South America", "Scenery\\SAMC", 7, false},
};

// "Scenery\\OCEN" becomes "Scenery/OCEN", the folder created below the output folder.
std::string folderOf(const std::string& local) {
  std::string folder = local;
  std::replace(folder.begin(), folder.end(), '\\', '/');
  return folder;
}

// layerKey holds the layer as text, e.g. "8", or "" when no Layer key is wanted.
PlannedArea area(int number, const std::string& title, const std::string& local, int layer, bool layerKey = true) {
  PlannedArea a;
  a.number = number;
  a.title = title;
  a.local = local;
  a.folder = folderOf(local);
  a.layer = layer;
  a.layerKey = layerKey ? std::to_string(layer) : "";
  return a;
}

// One file per country, split when large; some names end in ".BGL".
void addCountryFiles(PlannedArea& target, const std::vector<Entry>& entries, std::size_t perFile) {
  // std::map keeps countries sorted by code, so files are added in country order.
  std::map<std::string, std::vector<Entry>> byCountry;
  for (const Entry& e : entries) byCountry[e.country].push_back(e);
  for (const auto& [country, list] : byCountry) {
    // Country codes before "I" get the upper-case extension: "AT" and "HR" give .BGL, "JM" gives
    // .bgl.
    const std::string extension = country < "I" ? ".BGL" : ".bgl";
    // Rounds up: 2500 airports at 1000 per file make 3 files.
    const std::size_t parts = (list.size() + perFile - 1) / perFile;
    for (std::size_t p = 0; p < parts; ++p) {
      const auto first = list.begin() + static_cast<std::ptrdiff_t>(p * perFile);
      const auto last = list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), (p + 1) * perFile));
      std::string name = "APX_" + country;
      // Only split countries get a suffix: parts 1 to 9 give "_01" to "_09" and part 10 gives
      // "_10".
      if (parts > 1) name += "_" + std::string(p < 9 ? "0" : "") + std::to_string(p + 1);
      target.files.push_back(airportFile(name + extension, std::vector<Entry>(first, last)));
    }
  }
}

// Bytes of other data per airport with --detail: about what real files hold for taxiways,
// aprons and approaches, by the airport's size.
std::uint32_t detailBytesFor(const std::string& type) {
  if (type == "large_airport") return 32768;
  if (type == "medium_airport") return 8192;
  if (type == "small_airport") return 1024;
  return 256;
}

// Skips closed airports, keeps only the listed countries unless world is set, and drops airports
// for which airportPlanFor fails.
std::vector<Entry> selectedEntries(const std::vector<SourceAirport>& source, bool world, bool detail) {
  static const std::set<std::string> kSmallCountries = {"SI", "HR", "AT", "JM", "MV", "AQ", "CV", "FK", "NC"};
  std::vector<Entry> entries;
  for (const SourceAirport& a : source) {
    if (a.type == "closed" || (!world && !kSmallCountries.count(a.country))) continue;
    Entry e{a.ident, a.continent, a.country, {}};
    if (!airportPlanFor(a, e.plan)) continue;
    if (detail) e.plan.detailBytes = detailBytesFor(a.type);
    entries.push_back(std::move(e));
  }
  return entries;
}

// The ident is kept, so a renamed copy replaces or is replaced by the original in expectedMerge,
// and the visible name shows which file won.
Entry renamed(Entry e, const std::string& suffix) {
  e.plan.nameParts = {joined(e.plan.nameParts) + suffix};
  return e;
}

}  // namespace

std::vector<PlannedArea> planScenery(const std::vector<SourceAirport>& source, const LayoutOptions& options) {
  const std::vector<Entry> entries = selectedEntries(source, options.world, options.detail);
  std::vector<PlannedArea> areas;

  // Layer 1 is the lowest, so the terrain and damaged files are merged first.
  PlannedArea world = area(1, "Default Terrain", "Scenery\\World", 1);
  world.files.push_back(terrainFile("terrain_0001.bgl", 12));
  world.files.push_back(terrainFile("terrain_0002.bgl", 3));
  for (PlannedFile& f : damagedFiles()) world.files.push_back(std::move(f));
  areas.push_back(std::move(world));

  std::vector<Entry> europe;
  for (const ContinentArea& c : kContinents) {
    PlannedArea a = area(c.number, c.title, c.folder, c.layer, c.layerKey);
    std::vector<Entry> mine;
    for (const Entry& e : entries)
      if (e.continent == c.continent) mine.push_back(e);
    // Europe's entries are kept for the overlap copies made after the loop.
    if (std::string(c.continent) == "EU") europe = mine;
    addCountryFiles(a, mine, options.maxAirportsPerFile);
    areas.push_back(std::move(a));
  }
  // Asia is listed before Europe with the same layer: its early copies of European airports come
  // first in the list, and Europe's own definitions replace them.
  auto& asia = *std::find_if(areas.begin(), areas.end(), [](const PlannedArea& a) { return a.number == 4; });
  std::vector<Entry> copies;
  // At most the first three European airports, with the same idents and changed names.
  for (std::size_t i = 0; i < europe.size() && i < 3; ++i) copies.push_back(renamed(europe[i], " (early copy)"));
  asia.files.push_back(airportFile("overlap.bgl", copies));
  auto& euro = *std::find_if(areas.begin(), areas.end(), [](const PlannedArea& a) { return a.number == 5; });
  // readme.txt is not .bgl, and old.bgl is a folder; expectedMerge skips both.
  euro.files.push_back({"readme.txt", Bytes{'n', 'o', 't', 'e', 's'}, {}});
  euro.files.push_back({"old.bgl", {}, {}, true});

  // Area 8 keeps its Local entry but has no folder, so nothing is written for it; having no files,
  // it yields nothing.
  areas.push_back(area(8, "Missing", "Scenery\\Missing", 9));
  areas.back().folder.clear();
  // An empty Local makes expectedMerge skip this area, and the empty folder makes writeAreas skip
  // it.
  areas.push_back(area(9, "No folder", "", 10));

  // Local carries the absolute root, so the folder is set by hand to a path relative to the output
  // folder.
  PlannedArea absolute = area(10, "Antarctica", options.absoluteRoot + "\\Absolute Scenery", 50);
  absolute.folder = "Absolute Scenery";
  std::vector<Entry> antarctica;
  for (const Entry& e : entries)
    if (e.continent == "AN") antarctica.push_back(e);
  addCountryFiles(absolute, antarctica, options.maxAirportsPerFile);
  // entries[1] gets a second definition at layer 50, above every continent. Because additions take
  // every 40th entry and the inactive area is ignored, its merged name ends in " (absolute)".
  if (entries.size() > 1) absolute.files.push_back(airportFile("absolute_extra.bgl", {renamed(entries[1], " (absolute)")}));
  areas.push_back(std::move(absolute));

  PlannedArea addon = area(11, "Addon Scenery", "Addon Scenery", 100);
  std::vector<Entry> redefined;
  // Entries 0, 40, 80 and so on are redefined at layer 100, the highest active layer. Each gets a
  // tower and two extra parkings numbered 90 and 91, so its expected parking count rises by 2.
  for (std::size_t i = 0; i < entries.size(); i += 40) {
    Entry e = renamed(entries[i], " (add-on)");
    e.plan.tower = TowerForm::At;
    e.plan.towerLatitude = e.plan.latitude + 0.001;
    e.plan.towerLongitude = e.plan.longitude;
    for (std::uint16_t n : {90, 91}) e.plan.parkings.push_back({e.plan.latitude, e.plan.longitude + 0.002, 30, 180, 13, 4, n, 1});
    redefined.push_back(e);
  }
  // ZZADD exists only here, so it is appended at the end of the merged list.
  redefined.push_back(madeUp("ZZADD", "Add-on Field", 46.05, 14.5));
  addon.files.push_back(airportFile("addon_airports.bgl", redefined));
  areas.push_back(std::move(addon));

  PlannedArea inactive = area(12, "Inactive", "Scenery\\Inactive", 200);
  // Uppercased to FALSE in expectedMerge, so its ten renamed copies are written but never
  // expected.
  inactive.active = "false";
  std::vector<Entry> ignored;
  for (std::size_t i = 0; i < entries.size() && i < 10; ++i) ignored.push_back(renamed(entries[i], " INACTIVE"));
  inactive.files.push_back(airportFile("inactive.bgl", ignored));
  areas.push_back(std::move(inactive));
  return areas;
}

std::vector<ExpectedAirport> expectedMerge(const std::vector<PlannedArea>& areas) {
  std::vector<const PlannedArea*> used;
  for (const PlannedArea& a : areas) {
    // Active is compared without regard to case; an area with an empty Local is dropped, but one
    // with only an empty folder is kept.
    std::string active = a.active;
    for (char& c : active) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (active != "FALSE" && !a.local.empty()) used.push_back(&a);
  }
  // Stable, so areas sharing a layer keep list order: Asia (number 4) stays before Europe (number
  // 5) at layer 4.
  std::stable_sort(used.begin(), used.end(), [](const PlannedArea* x, const PlannedArea* y) { return x->layer < y->layer; });
  const auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::vector<ExpectedAirport> merged;
  std::unordered_map<std::string, std::size_t> index;
  for (const PlannedArea* a : used) {
    std::vector<const PlannedFile*> files;
    for (const PlannedFile& f : a->files)
      if (!f.isFolder && lower(f.name).ends_with(".bgl")) files.push_back(&f);
    std::stable_sort(files.begin(), files.end(), [&](const PlannedFile* x, const PlannedFile* y) { return lower(x->name) < lower(y->name); });
    for (const PlannedFile* f : files) {
      for (const ExpectedAirport& airport : f->yields) {
        const auto found = index.find(airport.ident);
        // A first definition fixes the airport's position in the list. A later one overwrites it
        // in place, so an Asian copy keeps its early position but ends with Europe's values.
        if (found == index.end()) {
          index.emplace(airport.ident, merged.size());
          merged.push_back(airport);
        } else {
          merged[found->second] = airport;
        }
      }
    }
  }
  return merged;
}

}  // namespace zelto::scenerygen

/*
 * Loads the airports table and then the runways table from CSV files in a folder into
 * SourceAirport records. Table reads one line at a time through zlib, which also reads
 * uncompressed files. It splits each line with splitCsv and maps header names to column indexes,
 * and every required column must be present or the read fails. Airports without a numeric latitude
 * and longitude are skipped. Each runway is attached to an already loaded airport by ident, so the
 * airport table must be read first, as readOurAirports does.
 */
#include "tools/scenery_gen/ourairports.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace zelto::scenerygen {

namespace {

// One CSV record per line; quoted fields may hold commas and doubled quotes.
std::vector<std::string> splitCsv(const std::string& line) {
  // Starts with one empty field, so an empty line yields one empty field and N unquoted commas
  // yield N+1 fields.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Inside quotes a doubled quote is one literal quote, and a single quote ends quoting. For
      // example, the line "x,""y""",z gives the fields x,"y" and z.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') fields.back() += '"', ++i;
      else if (c == '"') quoted = false;
      else fields.back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r' && c != '\n') {
      fields.back() += c;
    }
  }
  return fields;
}

class Table {
 public:
  bool open(const std::string& path) {
    file_ = gzopen(path.c_str(), "rb");  // reads plain files as they are
    if (!file_) return false;
    std::vector<std::string> header;
    // The first line is the header, so an empty file fails the open.
    if (!next(header)) return false;
    // A duplicated header name keeps the index of its last occurrence.
    for (std::size_t i = 0; i < header.size(); ++i) columns_[header[i]] = i;
    return true;
  }
  ~Table() {
    if (file_) gzclose(file_);
  }
  // Joins chunks until one ends in a newline or the input ends, so lines longer than the buffer
  // come back whole. It returns false only when nothing at all was read.
  bool next(std::vector<std::string>& fields) {
    std::string line;
    char chunk[4096];
    while (gzgets(file_, chunk, sizeof chunk)) {
      line += chunk;
      if (!line.empty() && line.back() == '\n') break;
    }
    if (line.empty()) return false;
    fields = splitCsv(line);
    return true;
  }
  bool column(const std::string& name, std::size_t& index) const {
    const auto found = columns_.find(name);
    if (found == columns_.end()) {
      std::fprintf(stderr, "scenery_gen: no column %s\n", name.c_str());
      return false;
    }
    index = found->second;
    return true;
  }

 private:
  gzFile file_ = nullptr;
  std::map<std::string, std::size_t> columns_;
};

// Accepts only text that strtod consumes completely. An empty field returns before touching value,
// but a field like "12 ft" returns false after value has already been set to 12.
bool number(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end && *end == '\0';
}

// A short row gives empty strings for the missing trailing columns.
std::string field(const std::vector<std::string>& fields, std::size_t index) {
  return index < fields.size() ? fields[index] : std::string();
}

bool readAirportTable(const std::string& folder, std::vector<SourceAirport>& airports) {
  Table table;
  // Tries the gzip-compressed file first, then the plain CSV.
  if (!table.open(folder + "/airports.csv.gz") && !table.open(folder + "/airports.csv")) {
    std::fprintf(stderr, "scenery_gen: cannot read %s/airports.csv(.gz)\n", folder.c_str());
    return false;
  }
  std::size_t ident = 0, type = 0, name = 0, lat = 0, lon = 0, elevation = 0, continent = 0, country = 0,
              scheduled = 0;
  if (!table.column("ident", ident) || !table.column("type", type) || !table.column("name", name) ||
      !table.column("latitude_deg", lat) || !table.column("longitude_deg", lon) ||
      !table.column("elevation_ft", elevation) || !table.column("continent", continent) ||
      !table.column("iso_country", country) || !table.column("scheduled_service", scheduled))
    return false;
  std::vector<std::string> f;
  while (table.next(f)) {
    SourceAirport a;
    a.ident = field(f, ident);
    a.type = field(f, type);
    a.name = field(f, name);
    a.continent = field(f, continent);
    a.country = field(f, country);
    // Scheduled service counts only for the exact value yes.
    a.scheduled = field(f, scheduled) == "yes";
    // Rows without a parsable latitude and longitude are dropped. Elevation is optional, and its
    // parse result is ignored.
    if (!number(field(f, lat), a.latitude) || !number(field(f, lon), a.longitude)) continue;
    number(field(f, elevation), a.elevationFt);
    airports.push_back(std::move(a));
  }
  return true;
}

bool readRunwayTable(const std::string& folder, std::vector<SourceAirport>& airports) {
  Table table;
  // Only the plain runways.csv is tried here.
  if (!table.open(folder + "/runways.csv")) {
    std::fprintf(stderr, "scenery_gen: cannot read %s/runways.csv\n", folder.c_str());
    return false;
  }
  std::size_t airport = 0, length = 0, width = 0, surface = 0, lighted = 0, closed = 0, leIdent = 0, leLat = 0,
              leLon = 0, leElevation = 0, leHeading = 0, heIdent = 0, heLat = 0, heLon = 0;
  if (!table.column("airport_ident", airport) || !table.column("length_ft", length) ||
      !table.column("width_ft", width) || !table.column("surface", surface) || !table.column("lighted", lighted) ||
      !table.column("closed", closed) || !table.column("le_ident", leIdent) ||
      !table.column("le_latitude_deg", leLat) || !table.column("le_longitude_deg", leLon) ||
      !table.column("le_elevation_ft", leElevation) || !table.column("le_heading_degT", leHeading) ||
      !table.column("he_ident", heIdent) || !table.column("he_latitude_deg", heLat) ||
      !table.column("he_longitude_deg", heLon))
    return false;
  // emplace keeps the first index for a duplicated ident, so all runways naming that ident go to
  // the first such airport.
  std::unordered_map<std::string, std::size_t> byIdent;
  for (std::size_t i = 0; i < airports.size(); ++i) byIdent.emplace(airports[i].ident, i);
  std::vector<std::string> f;
  while (table.next(f)) {
    const auto owner = byIdent.find(field(f, airport));
    // Runways of unknown airports and runways whose closed field is exactly 1 are skipped.
    if (owner == byIdent.end() || field(f, closed) == "1") continue;
    SourceRunway r;
    number(field(f, length), r.lengthFt);
    number(field(f, width), r.widthFt);
    r.lighted = field(f, lighted) == "1";
    const std::string s = field(f, surface);
    // A hard surface is a surface code starting with ASP, CON or PEM; rfind at position 0 acts as
    // a prefix test.
    r.hardSurface = s.rfind("ASP", 0) == 0 || s.rfind("CON", 0) == 0 || s.rfind("PEM", 0) == 0;
    r.lowIdent = field(f, leIdent);
    r.highIdent = field(f, heIdent);
    // The ends count only when all four coordinates parse; && stops at the first failure and
    // leaves the later coordinates unparsed.
    r.hasEnds = number(field(f, leLat), r.lowLatitude) && number(field(f, leLon), r.lowLongitude) &&
                number(field(f, heLat), r.highLatitude) && number(field(f, heLon), r.highLongitude);
    // Heading and elevation are taken from the low end only.
    r.hasHeading = number(field(f, leHeading), r.lowHeading);
    r.hasElevation = number(field(f, leElevation), r.elevationFt);
    airports[owner->second].runways.push_back(r);
  }
  return true;
}

}  // namespace

bool readOurAirports(const std::string& folder, std::vector<SourceAirport>& airports) {
  // The runway table is read only after the airport table succeeds, because runways are matched
  // against the airports already loaded.
  return readAirportTable(folder, airports) && readRunwayTable(folder, airports);
}

}  // namespace zelto::scenerygen

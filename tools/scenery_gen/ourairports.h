// Reading the OurAirports tables (airports.csv, possibly gzip-compressed, and runways.csv).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zelto::scenerygen {

struct SourceRunway {
  double lengthFt = 0, widthFt = 0;
  bool lighted = false, hardSurface = false;
  std::string lowIdent, highIdent;
  bool hasEnds = false;
  double lowLatitude = 0, lowLongitude = 0, highLatitude = 0, highLongitude = 0;
  bool hasHeading = false;
  double lowHeading = 0;
  bool hasElevation = false;
  double elevationFt = 0;
};

struct SourceAirport {
  std::string ident, type, name, continent, country;
  double latitude = 0, longitude = 0, elevationFt = 0;
  bool scheduled = false;
  std::vector<SourceRunway> runways;
};

// The airports in file order, each with its open runways. False (with a message on stderr) when a
// table cannot be read or lacks a column.
bool readOurAirports(const std::string& folder, std::vector<SourceAirport>& airports);

}  // namespace zelto::scenerygen

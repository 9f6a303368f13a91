// The generated installation: scenery.cfg's areas with their folders and files, and what the
// airport reading must make of them (the merge the generator expects, worked out on its own).
#pragma once

#include <string>
#include <vector>

#include "tools/scenery_gen/bgl_writer.h"
#include "tools/scenery_gen/ourairports.h"

namespace zelto::scenerygen {

struct ExpectedAirport {
  std::string ident, name;
  double latitude = 0, longitude = 0, altitudeMetres = 0;
  bool hasTower = false;
  std::size_t runways = 0, parkings = 0;
};

struct PlannedFile {
  std::string name;
  Bytes bytes;
  std::vector<ExpectedAirport> yields;  // what a reader takes from it, in order
  bool isFolder = false;                // a folder with a scenery file's name
};

struct PlannedArea {
  int number = 0;
  std::string title;
  std::string local;       // as written in scenery.cfg
  std::string folder;      // below the output folder ("" for none)
  std::string layerKey;    // "" writes no Layer key (the area number is the layer)
  int layer = 0;
  std::string active = "TRUE";
  std::vector<PlannedFile> files;
};

struct LayoutOptions {
  bool world = false;             // every country, else a few small ones
  std::string absoluteRoot;       // how scenery.cfg spells the output folder as an absolute path
  std::size_t maxAirportsPerFile = 1000;
  bool detail = false;            // airports carry taxiway-sized data of other kinds, as real files do
};

std::vector<PlannedArea> planScenery(const std::vector<SourceAirport>& source, const LayoutOptions& options);

// The airport list a reader builds: active areas with a folder, by layer (file order among
// equal layers), files by name without regard to case, later definitions replacing earlier ones
// in place.
std::vector<ExpectedAirport> expectedMerge(const std::vector<PlannedArea>& areas);

}  // namespace zelto::scenerygen

// scenery_gen: writes a simulator installation's scenery from the OurAirports tables.
//
//   scenery_gen --small|--world|--world-detail OURAIRPORTS_DIR OUT_DIR [--absolute-root PATH]
//               [--expected FILE]
//
// OUT_DIR receives scenery.cfg and the areas' folders (see testbed/README.md for the layout);
// --absolute-root is how scenery.cfg spells OUT_DIR for the area with an absolute path (default
// "Z:" and OUT_DIR with backslashes, which is OUT_DIR under Wine and for the native reader);
// --expected writes the airport list a reader must build, one airport a line:
//   ident TAB name TAB latitude TAB longitude TAB altitude TAB tower(0/1) TAB runways TAB parkings
// --world-detail is --world with data of other kinds in every airport record, about as much as
// real files hold for taxiways and approaches (for the benchmarks).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/scenery_gen/scenery_layout.h"

namespace fs = std::filesystem;
using namespace zelto::scenerygen;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: scenery_gen --small|--world|--world-detail OURAIRPORTS_DIR OUT_DIR [--absolute-root PATH] "
               "[--expected FILE]\n");
  return 2;
}

bool writeBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool writeSceneryCfg(const fs::path& path, const std::vector<PlannedArea>& areas) {
  std::string text = "[General]\r\nTitle=FS9 World Scenery\r\nDescription=FS9 Scenery Data\r\nClean_on_Exit=TRUE\r\n";
  for (const PlannedArea& a : areas) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", a.number);
    text += "\r\n[Area." + std::string(number) + "]\r\nTitle=" + a.title + "\r\nLocal=" + a.local + "\r\n";
    if (!a.layerKey.empty()) text += "Layer=" + a.layerKey + "\r\n";
    text += "Active=" + a.active + "\r\nRequired=FALSE\r\n";
  }
  return writeBytes(path, Bytes(text.begin(), text.end()));
}

bool writeAreas(const fs::path& out, const std::vector<PlannedArea>& areas, std::size_t& fileCount) {
  for (const PlannedArea& a : areas) {
    if (a.folder.empty()) continue;
    const fs::path scenery = out / a.folder / "scenery";
    fs::create_directories(scenery);
    for (const PlannedFile& f : a.files) {
      if (f.isFolder) {
        fs::create_directories(scenery / f.name);
        continue;
      }
      if (!writeBytes(scenery / f.name, f.bytes)) return false;
      ++fileCount;
    }
  }
  return true;
}

bool writeExpected(const fs::path& path, const std::vector<ExpectedAirport>& airports) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  char line[512];
  for (const ExpectedAirport& a : airports) {
    std::snprintf(line, sizeof line, "\t%.7f\t%.7f\t%.3f\t%d\t%zu\t%zu\n", a.latitude, a.longitude, a.altitudeMetres,
                  a.hasTower ? 1 : 0, a.runways, a.parkings);
    out << a.ident << '\t' << a.name << line;
  }
  return static_cast<bool>(out);
}

std::string windowsSpelling(const fs::path& path) {
  std::string text = "Z:" + fs::absolute(path).lexically_normal().string();
  for (char& c : text)
    if (c == '/') c = '\\';
  while (text.size() > 3 && text.back() == '\\') text.pop_back();
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  LayoutOptions options;
  const std::string mode = argv[1];
  if (mode != "--small" && mode != "--world" && mode != "--world-detail") return usage();
  options.world = mode != "--small";
  options.detail = mode == "--world-detail";
  const std::string source = argv[2];
  const fs::path out = argv[3];
  std::string expectedPath;
  for (int i = 4; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--absolute-root") options.absoluteRoot = argv[i + 1];
    else if (option == "--expected") expectedPath = argv[i + 1];
    else return usage();
  }
  if ((argc - 4) % 2 != 0) return usage();
  if (options.absoluteRoot.empty()) options.absoluteRoot = windowsSpelling(out);

  std::vector<SourceAirport> airports;
  if (!readOurAirports(source, airports)) return 1;
  const std::vector<PlannedArea> areas = planScenery(airports, options);
  fs::create_directories(out);
  std::size_t files = 0;
  if (!writeSceneryCfg(out / "scenery.cfg", areas) || !writeAreas(out, areas, files)) {
    std::fprintf(stderr, "scenery_gen: cannot write into %s\n", out.string().c_str());
    return 1;
  }
  const std::vector<ExpectedAirport> merged = expectedMerge(areas);
  if (!expectedPath.empty() && !writeExpected(expectedPath, merged)) {
    std::fprintf(stderr, "scenery_gen: cannot write %s\n", expectedPath.c_str());
    return 1;
  }
  std::printf("scenery_gen: %zu scenery files, %zu airports after merging, in %s\n", files, merged.size(),
              out.string().c_str());
  return 0;
}

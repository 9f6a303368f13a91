// The airport database over the generated world scenery (every airport OurAirports can give,
// a few hundred files): rebuilding it from the scenery files beside a plain read of the same
// files, loading airports.dat, and one nearby query. Both worlds are generated into the bench
// tree at build time: "detail", the one the rebuild is judged on, has every airport carry about
// as much other data (taxiways, aprons, approaches) as real files do; "world" holds the airports
// alone, a file of airports.dat's size, which no parse-and-write can bring near a plain read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "airports/airport_cache.h"
#include "airports/airport_reading.h"
#include "airports/nearby_airports.h"
#include "airports/scenery_scan.h"

namespace {

using namespace zelto::airports;
namespace fs = std::filesystem;

const fs::path kWorld = ZELTO_WORLD_SCENERY;
const fs::path kDetail = ZELTO_WORLD_DETAIL_SCENERY;

std::vector<std::wstring> worldFiles(SceneryFileSystem& files, const fs::path& world) {
  SceneryScan scan;
  if (!scanScenery(files, world.wstring(), scan)) return {};
  std::vector<std::wstring> paths;
  for (const SceneryAreaFiles& area : scan.areas)
    for (const SceneryFileEntry& file : area.files) paths.push_back(file.path);
  return paths;
}

// Each scenery file opened and read whole into one buffer: the floor a rebuild is measured against.
void plainRead(benchmark::State& state, const fs::path& world) {
  const std::unique_ptr<SceneryFileSystem> files = makeSystemSceneryFiles();
  const std::vector<std::wstring> paths = worldFiles(*files, world);
  std::vector<std::uint8_t> buffer;
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const std::wstring& path : paths) {
      const std::unique_ptr<SceneryFile> file = files->open(path);
      buffer.resize(static_cast<std::size_t>(file->size()));
      if (!file->read(0, buffer)) state.SkipWithError("read failed");
      bytes += buffer.size();
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["files"] = static_cast<double>(paths.size());
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// The reading thread's whole work with no usable cache: scan, read and merge every file, write
// airports.dat.
void rebuild(benchmark::State& state, const fs::path& world) {
  const std::unique_ptr<SceneryFileSystem> files = makeSystemSceneryFiles();
  const fs::path cache = fs::temp_directory_path() / "zelto-bench-airports.dat";
  std::size_t airports = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(cache);
    // A database of its own each time, as the program has: memory the last one left allocated
    // would spare this one its growth. Freeing it is not part of building it.
    auto database = std::make_unique<AirportDatabase>();
    AirportProgressWords words;
    state.ResumeTiming();
    readAirports(*files, world.wstring(), cache.wstring(), *database, words);
    if (words.state.load() != static_cast<std::int32_t>(AirportState::Ready)) state.SkipWithError("not ready");
    airports = database->records().size();
    state.PauseTiming();
    database.reset();
    state.ResumeTiming();
  }
  fs::remove(cache);
  state.counters["airports"] = static_cast<double>(airports);
}

void loadTheWorldCache(benchmark::State& state) {
  const std::unique_ptr<SceneryFileSystem> files = makeSystemSceneryFiles();
  const fs::path cache = fs::temp_directory_path() / "zelto-bench-airports-load.dat";
  AirportDatabase built;
  AirportProgressWords words;
  readAirports(*files, kWorld.wstring(), cache.wstring(), built, words);
  AirportDatabase database;
  for (auto _ : state) {
    state.PauseTiming();
    database.clear();
    state.ResumeTiming();
    if (!readAirportCache(cache.wstring(), database)) state.SkipWithError("cache unreadable");
    benchmark::DoNotOptimize(database.records().data());
  }
  state.counters["MB"] = static_cast<double>(fs::file_size(cache)) / 1e6;
  fs::remove(cache);
}

// One status tick's nearby query over the world database, at a busy spot: on the ground at
// London Heathrow (EGLL), with other airports around.
void nearbyAirportsOfOneTick(benchmark::State& state) {
  const std::unique_ptr<SceneryFileSystem> files = makeSystemSceneryFiles();
  const fs::path cache = fs::temp_directory_path() / "zelto-bench-airports-nearby.dat";
  AirportDatabase database;
  AirportProgressWords words;
  readAirports(*files, kWorld.wstring(), cache.wstring(), database, words);
  fs::remove(cache);
  const std::ptrdiff_t heathrow = database.indexOf("EGLL");
  if (heathrow < 0) {
    state.SkipWithError("EGLL not in the world scenery");
    return;
  }
  const AirportRecord& egll = database.records()[static_cast<std::size_t>(heathrow)];
  const zelto::GeoPosition aircraft{egll.latitude, egll.longitude, egll.altitude + 2};
  const NearbyAirportIndex index(database);
  std::size_t listed = 0;
  for (auto _ : state) {
    const std::vector<NearbyAirport> nearby = index.find(aircraft);
    listed = nearby.size();
    benchmark::DoNotOptimize(nearby.data());
  }
  if (index.find(aircraft) != findNearbyAirportsPlain(database, aircraft)) state.SkipWithError("index differs");
  state.counters["listed"] = static_cast<double>(listed);
}

BENCHMARK_CAPTURE(plainRead, detail, kDetail)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(rebuild, detail, kDetail)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(plainRead, world, kWorld)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(rebuild, world, kWorld)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(loadTheWorldCache)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(nearbyAirportsOfOneTick)->Unit(benchmark::kMicrosecond);

}  // namespace

// A viewpoints.cam of 1,000 viewpoints read and written whole (file system included), and the
// traits of the largest test aircraft.cfg read through the portable reader.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "simlink/aircraft_config.h"
#include "viewpoints/cam_file.h"

namespace zelto {
namespace {

// 500 viewpoints for each of the interior and exterior kinds, 1,000 in all, each with its own name
// and pose; every third has a key whose code cycles through 26 values from 0x41 (viewpoint 27 gets
// 0x42).
ViewpointFile thousandViewpoints() {
  ViewpointFile file;
  file.settingsPresent = file.levelsPresent = true;
  for (ViewKind kind : {ViewKind::Interior, ViewKind::Exterior}) {
    ViewpointList& list = file.list(kind);
    list.present = true;
    for (int i = 0; i < 500; ++i) {
      Viewpoint v = makeViewpoint(kind);
      v.name = L"Viewpoint number " + std::to_wstring(i);
      v.pose = {i * 10.0, 200, -300, 1000.0 + i, -500, 0, 64};
      v.hasKey = i % 3 == 0;
      v.key = {static_cast<std::uint16_t>(0x41 + i % 26), 2};
      list.viewpoints.push_back(v);
    }
  }
  return file;
}

// The bench's files go in the system temporary folder under a zelto-bench- prefix; each benchmark
// removes its file when done.
std::wstring benchFile(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("zelto-bench-") + name)).wstring();
}

void writeThousandViewpoints(benchmark::State& state) {
  const ViewpointFile file = thousandViewpoints();
  const std::wstring path = benchFile("write.cam");
  for (auto _ : state) {
    // Every iteration writes the whole file again to the same path, so the file system's cost is
    // in the timing.
    if (!writeCamFile(path, file)) state.SkipWithError("write failed");
  }
  std::filesystem::remove(path);
}
BENCHMARK(writeThousandViewpoints)->Unit(benchmark::kMillisecond);

void readThousandViewpoints(benchmark::State& state) {
  const std::wstring path = benchFile("read.cam");
  // The file is written once before the loop, so only reading is timed.
  writeCamFile(path, thousandViewpoints());
  for (auto _ : state) {
    const CamFileRead read = readCamFile(path);
    if (read.result != CamReadResult::Read) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(read);
  }
  std::filesystem::remove(path);
}
BENCHMARK(readThousandViewpoints)->Unit(benchmark::kMillisecond);

void deriveTraitsOfTheLargestAircraftCfg(benchmark::State& state) {
  const std::wstring path =
      (std::filesystem::path(ZELTO_TESTDATA_DIR) / "aircraft_cfg" / "nbai_ef2000_fsx.Aircraft.cfg").wstring();
  for (auto _ : state) {
    // The file is read again each iteration, so the time covers reading it as well as deriving
    // traits.
    const std::optional<AircraftConfig> config = readAircraftConfig(path);
    if (!config) state.SkipWithError("no aircraft.cfg");
    benchmark::DoNotOptimize(deriveTraits(*config));
  }
}
BENCHMARK(deriveTraitsOfTheLargestAircraftCfg)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zelto

// The airport rebuild under Windows (Wine): the reading thread's whole work over the world
// scenery through the Win32 file and profile functions, beside a plain read of the same files;
// the median wall time and the mean of the process's CPU time.
//   airports_rebuild_bench [repetitions]      (the worlds generated into the win32 build tree)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "airports/airport_reading.h"
#include "airports/scenery_scan.h"
#include "common/performance_counter_win32.h"

namespace {

using namespace zelto::airports;

struct Times {
  double wallMs = 0;
  double cpuMs = 0;
};

double processCpuMs() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  const auto ms = [](FILETIME t) { return ((std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime) / 1e4; };
  return ms(kernel) + ms(user);
}

// The median wall time, and the mean CPU time: the process's times advance in steps of 10 ms or
// more, so a median of them says little. `prepare` runs before each repetition, untimed.
template <typename Prepare, typename Work>
Times measureRuns(int repetitions, Prepare prepare, Work work) {
  std::vector<double> wall;
  double cpu = 0;
  for (int i = 0; i < repetitions; ++i) {
    prepare();
    const std::int64_t start = zelto::counterNow();
    const double cpuStart = processCpuMs();
    work();
    wall.push_back((zelto::counterNow() - start) * zelto::secondsPerCounterTick() * 1e3);
    cpu += processCpuMs() - cpuStart;
  }
  std::sort(wall.begin(), wall.end());
  return {wall[wall.size() / 2], cpu / repetitions};
}

void measure(const std::wstring& world, int repetitions) {
  const std::unique_ptr<SceneryFileSystem> files = makeSystemSceneryFiles();
  SceneryScan scan;
  if (!scanScenery(*files, world, scan)) {
    std::printf("no scenery.cfg in %ls\n", world.c_str());
    std::exit(1);
  }
  std::vector<std::uint8_t> buffer;
  const Times plain = measureRuns(repetitions, [] {}, [&] {
    for (const SceneryAreaFiles& area : scan.areas)
      for (const SceneryFileEntry& file : area.files) {
        const std::unique_ptr<SceneryFile> f = files->open(file.path);
        buffer.resize(static_cast<std::size_t>(f->size()));
        if (!f->read(0, buffer)) std::exit(1);
      }
  });
  const std::wstring cache = (std::filesystem::temp_directory_path() / "zelto-airports-bench.dat").wstring();
  std::size_t airports = 0;
  std::unique_ptr<AirportDatabase> database;
  const auto prepare = [&] {
    DeleteFileW(cache.c_str());
    database = std::make_unique<AirportDatabase>();  // freeing the last one is not part of building this one
  };
  const Times rebuild = measureRuns(repetitions, prepare, [&] {
    AirportProgressWords words;
    readAirports(*files, world, cache, *database, words);
    airports = database->records().size();
  });
  DeleteFileW(cache.c_str());
  std::printf("%ls: %zu files, %zu airports\n  plain read %.1f ms wall, %.1f ms CPU\n"
              "  rebuild    %.1f ms wall, %.1f ms CPU (%.1fx wall, %.1fx CPU)\n",
              world.c_str(), scan.fileCount(), airports, plain.wallMs, plain.cpuMs, rebuild.wallMs, rebuild.cpuMs,
              rebuild.wallMs / plain.wallMs, plain.cpuMs > 0 ? rebuild.cpuMs / plain.cpuMs : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  measure(L"" ZELTO_WORLD_DETAIL_SCENERY, repetitions);  // shaped like real files: the one judged
  measure(L"" ZELTO_WORLD_SCENERY, repetitions);         // airports alone, beside it
  return 0;
}

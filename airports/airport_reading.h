// The airport reading: once per program run, on a thread of its own, from the simulator's
// scenery (or from airports.dat while the scenery is unchanged) into the airport database.
//
//   state  meaning                                   left by
//   0      not started (simulator folder not known)  start(): 1, or 4 if the thread cannot start
//   1      checking: fingerprint and cache           4 (no scenery.cfg), 3 (cache valid), 2
//   2      reading the scenery files                 3 when all are read; stays 2 if cancelled
//   3      ready: the database is complete           never
//   4      failed                                    never
//
// The state, the counters and the cancel flag are 32-bit atomics: the UI thread reads them at
// any time, and the database only in state 3, after which it never changes.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "airports/airport_database.h"
#include "airports/scenery_files.h"
#include "airports/worker_thread.h"

namespace zelto::airports {

enum class AirportState : std::int32_t { NotStarted = 0, Checking = 1, Reading = 2, Ready = 3, Failed = 4 };

struct AirportProgressWords {
  std::atomic<std::int32_t> state{0};
  std::atomic<std::int32_t> done{0};
  std::atomic<std::int32_t> total{0};
  std::atomic<std::int32_t> cancel{0};
};

struct AirportProgress {
  std::int32_t done = 0;
  std::int32_t total = 0;
  // done × 100 / total in whole percent, 0 while total is 0.
  int percent() const { return total > 0 ? static_cast<int>(std::int64_t{done} * 100 / total) : 0; }
};

// The reading thread's whole work, from state 1 on: scan, cache check, reading and merging each
// file, cache write. Ends in state 3 or 4, or early (in state 2) when the cancel flag is set.
void readAirports(SceneryFileSystem& files, const std::wstring& simulatorFolder, const std::wstring& cachePath,
                  AirportDatabase& database, AirportProgressWords& words);

class AirportReading {
 public:
  explicit AirportReading(SceneryFileSystem& files);
  AirportReading(const AirportReading&) = delete;
  AirportReading& operator=(const AirportReading&) = delete;
  ~AirportReading();  // stops a reading still running

  // Starts the thread unless already started or a folder is not known (empty); the cache is
  // `dataFolder`\airports.dat.
  void start(const std::wstring& simulatorFolder, const std::wstring& dataFolder);
  // Sets the cancel flag, waits for the thread and frees the database.
  void stop();

  AirportState state() const { return static_cast<AirportState>(words_.state.load()); }
  AirportProgress progress() const { return {words_.done.load(), words_.total.load()}; }
  // The complete database in state 3, else null.
  const AirportDatabase* database() const { return state() == AirportState::Ready ? &database_ : nullptr; }

 private:

  SceneryFileSystem& files_;
  std::wstring simulatorFolder_;
  std::wstring cachePath_;
  AirportDatabase database_;
  AirportProgressWords words_;
  std::unique_ptr<WorkerThread> thread_;
};

}  // namespace zelto::airports

#include "airports/airport_reading.h"

#include "airports/airport_cache.h"
#include "airports/scenery_scan.h"
#include "common/path.h"

namespace zelto::airports {

namespace {

void setState(AirportProgressWords& words, AirportState state) {
  words.state.store(static_cast<std::int32_t>(state));
}

}  // namespace

void readAirports(SceneryFileSystem& files, const std::wstring& simulatorFolder, const std::wstring& cachePath,
                  AirportDatabase& database, AirportProgressWords& words) {
  SceneryScan scan;
  if (!scanScenery(files, simulatorFolder, scan)) {
    setState(words, AirportState::Failed);
    return;
  }
  if (readAirportCache(cachePath, database) && database.fingerprint() == scan.fingerprint) {
    setState(words, AirportState::Ready);
    return;
  }
  database.clear();
  words.total.store(static_cast<std::int32_t>(scan.fileCount()));
  words.done.store(0);
  setState(words, AirportState::Reading);
  std::vector<std::uint8_t> buffer;
  std::vector<AirportRecord> airports;
  for (const SceneryAreaFiles& area : scan.areas) {
    for (const SceneryFileEntry& file : area.files) {
      if (words.cancel.load() != 0) return;
      words.done.fetch_add(1);
      airports.clear();
      readSceneryFile(files, file.path, buffer, airports);
      for (AirportRecord& airport : airports) database.merge(std::move(airport));
    }
  }
  database.setFingerprint(scan.fingerprint);
  writeAirportCache(cachePath, database);  // a failed write only means reading again next run
  setState(words, AirportState::Ready);
}

AirportReading::AirportReading(SceneryFileSystem& files) : files_(files) {}

AirportReading::~AirportReading() { stop(); }

void AirportReading::start(const std::wstring& simulatorFolder, const std::wstring& dataFolder) {
  if (state() != AirportState::NotStarted || simulatorFolder.empty() || dataFolder.empty()) return;
  simulatorFolder_ = simulatorFolder;
  cachePath_ = joinPath(dataFolder, kAirportCacheFileName);
  setState(words_, AirportState::Checking);
  thread_ = startWorkerThread([this] { readAirports(files_, simulatorFolder_, cachePath_, database_, words_); });
  if (!thread_) setState(words_, AirportState::Failed);
}

void AirportReading::stop() {
  words_.cancel.store(1);
  if (thread_) {
    thread_->join();
    thread_.reset();
  }
  database_.clear();
}

}  // namespace zelto::airports

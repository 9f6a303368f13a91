#include "airports/airport_reading.h"

#include <algorithm>

#include "airports/airport_cache.h"
#include "airports/scenery_scan.h"
#include "common/path.h"

namespace zelto::airports {

namespace {

void setState(AirportProgressWords& words, AirportState state) {
  words.state.store(static_cast<std::int32_t>(state));
}

// Room for `incoming` more airports, judged for the whole scenery by the airports per byte of
// the files read so far: the list and its ident map then grow about twice in a reading instead
// of at each doubling (each growth moves every record into fresh memory).
void reserveAhead(AirportDatabase& database, std::size_t incoming, std::uint64_t bytesRead,
                  std::uint64_t totalBytes) {
  const std::size_t needed = database.records().size() + incoming;
  if (needed <= database.capacity() || bytesRead == 0) return;
  const double estimate = static_cast<double>(needed) * static_cast<double>(totalBytes) / static_cast<double>(bytesRead);
  const double least = needed * 1.5, most = needed * 4.0;  // a judgement, never far from what is known
  database.reserve(static_cast<std::size_t>(std::clamp(estimate * 1.05, least, most)));
}

}  // namespace

void readAirports(SceneryFileSystem& files, const std::wstring& simulatorFolder, const std::wstring& cachePath,
                  AirportDatabase& database, AirportProgressWords& words) {
  SceneryScan scan;
  if (!scanScenery(files, simulatorFolder, scan)) {
    setState(words, AirportState::Failed);
    return;
  }
  if (readAirportCache(cachePath, scan.fingerprint, database)) {
    setState(words, AirportState::Ready);
    return;
  }
  database.clear();
  words.total.store(static_cast<std::int32_t>(scan.fileCount()));
  words.done.store(0);
  setState(words, AirportState::Reading);
  std::vector<std::uint8_t> buffer;
  std::vector<AirportRecord> airports;
  std::uint64_t totalBytes = 0, bytesRead = 0;
  for (const SceneryAreaFiles& area : scan.areas)
    for (const SceneryFileEntry& file : area.files) totalBytes += file.stamp.size;
  for (const SceneryAreaFiles& area : scan.areas) {
    for (const SceneryFileEntry& file : area.files) {
      if (words.cancel.load() != 0) return;
      words.done.fetch_add(1);
      airports.clear();
      readSceneryFile(files, file.path, buffer, airports);
      bytesRead += file.stamp.size;
      reserveAhead(database, airports.size(), bytesRead, totalBytes);
      database.merge(airports);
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

// The runways near the aircraft, handed from the airport side to the camera thread: the
// publisher replaces the list under its lock and then increments the change counter; the camera
// thread copies the list whenever the counter differs from the one it last saw.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace zelto::camera {

struct RunwayRecord {
  double latitudeDeg = 0, longitudeDeg = 0;  // the runway's centre
  double altitudeMetres = 0;
  double headingDeg = 0;  // true
  double lengthMetres = 0, widthMetres = 0;
};
static_assert(sizeof(RunwayRecord) == 48);

class RunwayList {
 public:
  // Any thread.
  void publish(std::vector<RunwayRecord> runways) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      runways_ = std::move(runways);
    }
    changes_.fetch_add(1, std::memory_order_acq_rel);
  }
  std::uint32_t changeCount() const { return changes_.load(std::memory_order_acquire); }
  // Copies the list when the counter differs from `seen` (which is then updated); false when
  // nothing changed.
  bool copyIfChanged(std::uint32_t& seen, std::vector<RunwayRecord>& out) const {
    const std::uint32_t now = changeCount();
    if (now == seen) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    out = runways_;
    seen = now;
    return true;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<RunwayRecord> runways_;
  std::atomic<std::uint32_t> changes_{0};
};

// Where the aircraft stands on a runway: distance from its start along its heading, offset from
// its centreline, and the cosine between the aircraft's and the runway's headings.
struct RunwayPlace {
  double alongFromStartMetres = 0;
  double lateralMetres = 0;
  double headingCosine = 1;
};

// The runway whose rectangle holds the position (of several, the one with the smallest lateral
// offset); false when none does.
bool findRunwayPlace(const std::vector<RunwayRecord>& runways, double latitudeDeg,
                     double longitudeDeg, double aircraftHeadingDeg, RunwayPlace& place);

}  // namespace zelto::camera

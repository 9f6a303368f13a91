// opentrack's UDP stream received on a thread of its own: each datagram is checked and handed on
// stamped with the moment it was sampled, on the performance counter's clock (SampleClock);
// anything else is dropped and counted. The log says when
// a tracker starts and stops sending.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "headtrack/head_motion.h"
#include "headtrack/sample_clock.h"
#include "headtrack/winsock_api_win32.h"

namespace zelto::headtrack {

class HeadReceiver {
 public:
  using Sink = std::function<void(const StampedHeadSample&)>;
  explicit HeadReceiver(Sink sink) : sink_(std::move(sink)) {}
  ~HeadReceiver() { stop(); }
  HeadReceiver(const HeadReceiver&) = delete;
  HeadReceiver& operator=(const HeadReceiver&) = delete;

  // Listens on the loopback address (or on every address) at `port`. False with the system error
  // when the port cannot be had.
  bool start(std::uint16_t port, bool allAddresses, unsigned long& systemError);
  void stop();

  // flood: heads read together with a newer one, or faster than any tracker sends.
  struct Counts {
    std::uint64_t taken = 0, wrongSize = 0, notFinite = 0, outOfRange = 0, flood = 0;
  };
  Counts counts() const;

 private:
  static DWORD WINAPI threadMain(void* self);
  void run();
  // Counts a datagram that is not a head; true when it is one.
  bool check(const std::uint8_t* data, int size, HeadSample& sample);
  // `heads` read together, `sample` the newest.
  void deliver(const HeadSample& sample, std::uint32_t heads, double now);

  Sink sink_;
  WinsockApi api_;
  SOCKET socket_ = INVALID_SOCKET;
  HANDLE thread_ = nullptr;
  bool winsock_ = false;
  std::atomic<bool> stopping_{false};
  std::string address_;
  std::atomic<std::uint64_t> taken_{0}, wrongSize_{0}, notFinite_{0}, outOfRange_{0}, flood_{0};
  SampleClock clock_;
  std::optional<HeadSample> heldBack_;  // by the sample clock, until it places it
  double lastTakenAt_ = -1;
  bool sending_ = false;
};

}  // namespace zelto::headtrack

#include "headtrack/head_receiver_win32.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/log.h"

namespace zelto::headtrack {
namespace {

// Heads closer together than this come from a flood, not a tracker (opentrack sends at 250 Hz).
constexpr double kMinSampleSeconds = 0.0015;
// This long without a datagram, the tracker has stopped sending.
constexpr double kSilenceSeconds = 2.0;
constexpr int kWaitMs = 100;
// A queue read for this long hands on its newest head so far (a little under a 120 Hz period).
constexpr double kDrainSeconds = 0.006;

double nowSeconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / frequency.QuadPart;
}

// Network byte order for the socket address (htons and htonl live in ws2_32.dll too).
std::uint16_t bigEndian16(std::uint16_t v) { return static_cast<std::uint16_t>((v >> 8) | (v << 8)); }
std::uint32_t bigEndian32(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

}  // namespace

bool HeadReceiver::start(std::uint16_t port, bool allAddresses, unsigned long& systemError) {
  stop();
  address_ = (allAddresses ? std::string("0.0.0.0") : std::string("127.0.0.1")) + ":" + std::to_string(port);
  if (!api_.load()) {
    systemError = GetLastError();
    logf("Head tracking could not listen on %s: no ws2_32.dll (error %lu)", address_.c_str(), systemError);
    return false;
  }
  WSADATA data;
  if (int error = api_.startup(MAKEWORD(2, 2), &data)) {
    systemError = static_cast<unsigned long>(error);
    return false;
  }
  winsock_ = true;
  socket_ = api_.open(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = bigEndian16(port);
  local.sin_addr.s_addr = bigEndian32(allAddresses ? INADDR_ANY : INADDR_LOOPBACK);
  stopping_ = false;
  bool bound = false;
  if (socket_ == INVALID_SOCKET || !(bound = api_.bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0) ||
      !(thread_ = CreateThread(nullptr, 0, threadMain, this, 0, nullptr))) {
    systemError = bound ? GetLastError() : static_cast<unsigned long>(api_.lastError());
    logf("Head tracking could not listen on %s (error %lu)", address_.c_str(), systemError);
    stop();
    return false;
  }
  // A datagram is read as it comes even while the simulator keeps the processor busy: its
  // wait for the thread is packet-to-picture latency (best effort, the thread runs either way).
  SetThreadPriority(thread_, THREAD_PRIORITY_ABOVE_NORMAL);
  logf("Head tracking listens on %s", address_.c_str());
  return true;
}

void HeadReceiver::stop() {
  stopping_ = true;
  if (thread_) {
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  if (socket_ != INVALID_SOCKET) {
    api_.close(socket_);
    socket_ = INVALID_SOCKET;
  }
  if (winsock_) {
    api_.cleanup();
    winsock_ = false;
  }
}

HeadReceiver::Counts HeadReceiver::counts() const {
  return {taken_.load(), wrongSize_.load(), notFinite_.load(), outOfRange_.load(), flood_.load()};
}

DWORD WINAPI HeadReceiver::threadMain(void* self) {
  static_cast<HeadReceiver*>(self)->run();
  return 0;
}

void HeadReceiver::run() {
  std::uint8_t buffer[512];
  u_long nonBlocking = 1;
  api_.control(socket_, FIONBIO, &nonBlocking);
  while (!stopping_) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket_, &readable);
    // Woken in time to hand on a head the sample clock holds back.
    const double untilRelease = clock_.releaseAt() - nowSeconds();
    const long waitUs = untilRelease < kWaitMs / 1000.0 ? std::lround(std::max(0.0, untilRelease) * 1e6) : kWaitMs * 1000L;
    timeval wait{0, waitUs};
    const int ready = api_.select(0, &readable, nullptr, nullptr, &wait);
    const double now = nowSeconds();
    if (ready > 0) {
      // Everything queued is read; only the newest head goes on, placed by the sample clock at
      // the moment it was sampled (the heads read with it count on its beat). A loaded machine
      // makes each read slow, so a long queue hands on its newest head so far every kDrainSeconds
      // rather than leave the picture where it was until the queue is empty.
      const double previousTaken = lastTakenAt_;
      std::optional<HeadSample> newest;
      std::uint32_t heads = 0;
      double drainedFrom = nowSeconds();
      for (;;) {
        const int size = api_.receive(socket_, reinterpret_cast<char*>(buffer), sizeof buffer, 0);
        // A datagram larger than the buffer arrives cut off (WSAEMSGSIZE): it is the wrong size.
        if (size < 0 && api_.lastError() != WSAEMSGSIZE) break;
        HeadSample sample;
        if (!check(buffer, size, sample)) continue;
        if (newest) ++flood_;
        newest = sample;
        ++heads;
        if (nowSeconds() - drainedFrom >= kDrainSeconds) {
          deliver(*newest, heads, nowSeconds());
          newest.reset();
          heads = 0;
          drainedFrom = nowSeconds();
        }
      }
      // Stamped once read: the newest may have come in while the queue was being read, and a
      // stamp before a datagram's arrival would pull the sample clock's line ahead of the stream.
      if (newest) deliver(*newest, heads, nowSeconds());
      // A sender faster than any tracker is read at most once a millisecond or so; the system
      // drops what overflows the socket's buffer meanwhile.
      if (previousTaken >= 0 && lastTakenAt_ - previousTaken < kMinSampleSeconds) Sleep(1);
    }
    if (heldBack_) {
      if (const std::optional<double> placed = clock_.release(nowSeconds())) {
        sink_({*heldBack_, *placed});
        heldBack_.reset();
      }
    }
    if (sending_ && now - lastTakenAt_ > kSilenceSeconds) {
      sending_ = false;
      logf("Head tracker on %s stopped sending", address_.c_str());
    }
  }
}

bool HeadReceiver::check(const std::uint8_t* data, int size, HeadSample& sample) {
  switch (size < 0 ? DatagramVerdict::WrongSize : parseOpentrackDatagram(data, size, sample)) {
    case DatagramVerdict::WrongSize:
      ++wrongSize_;
      return false;
    case DatagramVerdict::NotFinite:
      ++notFinite_;
      return false;
    case DatagramVerdict::OutOfRange:
      ++outOfRange_;
      return false;
    case DatagramVerdict::Taken:
      return true;
  }
  return false;
}

void HeadReceiver::deliver(const HeadSample& sample, std::uint32_t heads, double now) {
  lastTakenAt_ = now;
  ++taken_;
  if (!sending_) {
    sending_ = true;
    logf("Head tracker on %s", address_.c_str());
  }
  heldBack_.reset();
  if (const std::optional<double> placed = clock_.place(now, heads)) {
    sink_({sample, *placed});
  } else {
    heldBack_ = sample;
  }
}

}  // namespace zelto::headtrack

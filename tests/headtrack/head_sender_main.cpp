// A head tracker on the host: plays a recorded head motion to a UDP port of the loopback address
// at a steady rate, as opentrack sends it, each datagram on an absolute schedule so that the
// sender adds no jitter of its own.
//   zelto-head-sender PORT RECORDING TIMES [RATE_HZ]
// RECORDING has one line per sample slot: datagrams separated by ';', each a list of numbers
// sent as little-endian doubles (six make a head: x, y, z cm, yaw, pitch, roll degrees; "nan" is
// read as such), or nothing for a slot left out. TIMES receives, once everything is sent, the
// moment each slot went out in seconds of CLOCK_MONOTONIC_RAW (the clock Wine's performance
// counter reads), one line per slot; it is written whole under another name, then renamed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

static_assert(std::endian::native == std::endian::little, "the wire's doubles are little-endian");

using Datagram = std::vector<double>;
using Slot = std::vector<Datagram>;

bool readRecording(const char* path, std::vector<Slot>& slots) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    Slot slot;
    std::stringstream parts(line);
    std::string part;
    while (std::getline(parts, part, ';')) {
      Datagram d;
      std::stringstream numbers(part);
      std::string word;
      while (numbers >> word) {
        char* end = nullptr;
        d.push_back(std::strtod(word.c_str(), &end));
        if (*end != '\0') return false;
      }
      if (!d.empty()) slot.push_back(d);
    }
    slots.push_back(slot);
  }
  return true;
}

double rawSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_RAW, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

timespec later(const timespec& start, double seconds) {
  const long long ns = static_cast<long long>(start.tv_nsec) + std::llround(seconds * 1e9);
  return {start.tv_sec + static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: zelto-head-sender PORT RECORDING TIMES [RATE_HZ]\n");
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const double rate = argc > 4 ? std::atof(argv[4]) : 120.0;
  std::vector<Slot> slots;
  if (port <= 0 || port > 65535 || !(rate > 0) || !readRecording(argv[2], slots)) {
    std::fprintf(stderr, "zelto-head-sender: bad port, rate or recording %s\n", argv[2]);
    return 2;
  }
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::vector<double> sentAt;
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const timespec due = later(start, i / rate);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
    }
    sentAt.push_back(rawSeconds());
    for (const Datagram& d : slots[i]) {
      sendto(s, d.data(), d.size() * sizeof(double), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
  }
  close(s);
  const std::string times = argv[3], partial = times + ".tmp";
  {
    std::ofstream out(partial);
    out.precision(9);
    for (double t : sentAt) out << std::fixed << t << "\n";
    if (!out.flush()) return 1;
  }
  return std::rename(partial.c_str(), times.c_str()) == 0 ? 0 : 1;
}

// A head tracker's end of the wire in tests: datagrams sent to a port of the loopback address.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <cstdint>

namespace zelto::headtrack {

class UdpSender {
 public:
  explicit UdpSender(std::uint16_t port) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    socket_ = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    to_.sin_family = AF_INET;
    to_.sin_port = htons(port);
    to_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  }
  ~UdpSender() {
    closesocket(socket_);
    WSACleanup();
  }
  UdpSender(const UdpSender&) = delete;
  UdpSender& operator=(const UdpSender&) = delete;

  void send(const void* bytes, int size) {
    sendto(socket_, static_cast<const char*>(bytes), size, 0, reinterpret_cast<sockaddr*>(&to_), sizeof to_);
  }

 private:
  SOCKET socket_;
  sockaddr_in to_{};
};

}  // namespace zelto::headtrack

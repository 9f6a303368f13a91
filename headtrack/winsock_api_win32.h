// The few Winsock functions the head tracker needs, looked up in ws2_32.dll from the system
// folder at run time: Zelto.exe imports only the system's known DLLs, and Winsock's functions
// are declared for a direct import, which cannot be delayed.
#pragma once

#include <winsock2.h>
#include <windows.h>

namespace zelto::headtrack {

struct WinsockApi {
  decltype(&::WSAStartup) startup = nullptr;
  decltype(&::WSACleanup) cleanup = nullptr;
  decltype(&::WSAGetLastError) lastError = nullptr;
  decltype(&::socket) open = nullptr;
  decltype(&::bind) bind = nullptr;
  decltype(&::ioctlsocket) control = nullptr;
  decltype(&::select) select = nullptr;
  decltype(&::recv) receive = nullptr;
  decltype(&::closesocket) close = nullptr;

  // False when the library or any function is missing.
  bool load();
};

}  // namespace zelto::headtrack

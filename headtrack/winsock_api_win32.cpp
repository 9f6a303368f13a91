/*
 * Fills WinsockApi's pointers from ws2_32.dll, one exported name per member.
 */
#include "headtrack/winsock_api_win32.h"

#include "app/safe_library_win32.h"

namespace zelto::headtrack {

bool WinsockApi::load() {
  if (startup) return true;
  HMODULE library = residentSystemLibrary(L"ws2_32.dll");
  // The && chain stops at the first library or name that is missing and returns false.
  return library && resolveFunction(library, "WSAStartup", startup) &&
         resolveFunction(library, "WSACleanup", cleanup) && resolveFunction(library, "WSAGetLastError", lastError) &&
         resolveFunction(library, "socket", open) && resolveFunction(library, "bind", bind) &&
         resolveFunction(library, "ioctlsocket", control) && resolveFunction(library, "select", select) &&
         resolveFunction(library, "recv", receive) && resolveFunction(library, "closesocket", close);
}

}  // namespace zelto::headtrack

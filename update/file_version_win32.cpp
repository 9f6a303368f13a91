/*
 * Reads a file's four-part version number from its fixed version resource. fileVersion loads
 * version.dll from the system folder and frees it again after the read; readVersion resolves the
 * three functions it needs, copies the whole version resource into a buffer and queries its root
 * block. Any missing function, absent resource, short block or wrong signature yields nullopt.
 */
#include <windows.h>

#include "app/safe_library_win32.h"
#include "update/update_win32.h"

namespace zelto::update {
namespace {

using GetSizeFunction = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
using GetInfoFunction = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
using QueryFunction = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);

// The value the fixed block's signature field must hold; any other value is rejected.
constexpr DWORD kFixedInfoSignature = 0xFEEF04BD;

std::optional<Version> readVersion(HMODULE library, const std::wstring& path) {
  GetSizeFunction getSize = nullptr;
  GetInfoFunction getInfo = nullptr;
  QueryFunction query = nullptr;
  if (!resolveFunction(library, "GetFileVersionInfoSizeW", getSize) ||
      !resolveFunction(library, "GetFileVersionInfoW", getInfo) || !resolveFunction(library, "VerQueryValueW", query)) {
    return std::nullopt;
  }
  DWORD ignored = 0;
  // Zero means the file has no version resource or could not be read.
  const DWORD size = getSize(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<std::uint8_t> info(size);
  void* fixed = nullptr;
  UINT fixedBytes = 0;
  // The root path "\\" points at the fixed block inside `info`, so the buffer must outlive `file`
  // below.
  if (!getInfo(path.c_str(), 0, size, info.data()) || !query(info.data(), L"\\", &fixed, &fixedBytes) ||
      !fixed || fixedBytes < sizeof(VS_FIXEDFILEINFO)) {
    return std::nullopt;
  }
  const auto* file = static_cast<const VS_FIXEDFILEINFO*>(fixed);
  if (file->dwSignature != kFixedInfoSignature) return std::nullopt;
  // Each DWORD holds two parts, high word first: MS 0x00010002 and LS 0x00030004 give 1.2.3.4.
  return Version{HIWORD(file->dwFileVersionMS), LOWORD(file->dwFileVersionMS), HIWORD(file->dwFileVersionLS),
                 LOWORD(file->dwFileVersionLS)};
}

}  // namespace

std::optional<Version> fileVersion(const std::wstring& path) {
  HMODULE library = loadSystemLibrary(L"version.dll");
  if (!library) return std::nullopt;
  auto version = readVersion(library, path);
  FreeLibrary(library);
  return version;
}

}  // namespace zelto::update

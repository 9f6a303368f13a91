/*
 * Builds, in this process, an aircraft record whose accessor word holds the address of
 * aircraftAccessor, a function that returns aircraftPointer. It also builds a chain of nodes from
 * that pointer to the aircraft's folder path, written in the ANSI code page. load builds the new
 * chain in whichever of the two Chain buffers is not in use, and only then repoints
 * aircraftPointer, so the chain the pointer leads to is never the one being rewritten. unload sets
 * the pointer back to 0. All offsets and identifiers come from sim_layout.
 */
#include "testbed/app/aircraft_record_win32.h"

#include <windows.h>

#include <cstring>

#include "common/sim_layout.h"
#include "testbed/core/byte_fields.h"
#include "testbed/core/standin_layout.h"

extern "C" {
// The aircraft pointer variable the accessor loads; 0 while no aircraft is loaded.
volatile std::uint32_t aircraftPointer = 0;
std::uint32_t aircraftAccessor();
}

// A1 <address of aircraftPointer> C3.
asm(".text\n"
    ".globl _aircraftAccessor\n"
    "_aircraftAccessor:\n"
    "  movl _aircraftPointer, %eax\n"
    "  ret\n");

namespace zelto::testbed {
namespace {

struct Chain {
  alignas(4) std::uint8_t first[kAircraftChainNodeSize];   // +12 -> second
  alignas(4) std::uint8_t second[kAircraftChainNodeSize];  // +8 -> path node
  alignas(4) std::uint8_t pathNode[kAircraftPathNodeSize]; // +8: the path
};

// This single static record is zeroed and filled by each AircraftRecord constructor, and record()
// hands out the same buffer every time.
alignas(4) std::uint8_t record23[kAircraftRecordSize];
Chain chains[2];
// Holds -1 while no aircraft is loaded; otherwise it holds the index of the chain that
// aircraftPointer leads to.
int chainInUse = -1;

std::uint32_t address32(const void* p) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

bool toAnsi(const std::wstring& text, char* out, int outBytes) {
  // An empty path, a path longer than the buffer, or any character the ANSI code page cannot
  // represent fails the conversion; one byte is kept back for the terminator.
  if (text.empty()) return false;
  BOOL lossy = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), out,
                                    outBytes - 1, nullptr, &lossy);
  if (n <= 0 || lossy) return false;
  out[n] = '\0';
  return true;
}

std::wstring fromUtf8(const std::string& text) {
  // Because of MB_ERR_INVALID_CHARS, invalid UTF-8 yields an empty string, which load treats as
  // failure.
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                    static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                      wide.data(), n);
  return wide;
}

}  // namespace

AircraftRecord::AircraftRecord() {
  std::memset(record23, 0, sizeof record23);
  storeField(record23, sim::linkage::kIdentifier, sim::kAircraftRecordId);
  storeField(record23, sim::kAircraftAccessorWord, address32(reinterpret_cast<const void*>(&aircraftAccessor)));
}

std::uint8_t* AircraftRecord::record() { return record23; }

bool AircraftRecord::load(const std::wstring& aircraftFolder, const std::string& folderUtf8) {
  std::wstring folder = fromUtf8(folderUtf8);
  if (folder.empty()) return false;
  for (wchar_t& c : folder) {
    if (c == L'/') c = L'\\';
  }
  const std::wstring path = aircraftFolder + L"\\" + folder;
  // Picks the chain not in use (chain 0 when none or chain 1 is in use), so the published chain
  // stays intact while the new one is built.
  Chain& c = chains[chainInUse == 0 ? 1 : 0];
  std::memset(&c, 0, sizeof c);
  if (!toAnsi(path, reinterpret_cast<char*>(c.pathNode + sim::kAircraftPath), sim::kAircraftPathBytes)) {
    return false;
  }
  // The links are filled from the tail: the path node, then second, then first, and
  // aircraftPointer last, so the pointer only ever leads to a finished chain.
  storeField(c.second, sim::kAircraftChain2, address32(c.pathNode));
  storeField(c.first, sim::kAircraftChain1, address32(c.second));
  aircraftPointer = address32(c.first);
  chainInUse = &c == &chains[0] ? 0 : 1;
  return true;
}

void AircraftRecord::unload() {
  // With the pointer at 0 the accessor reports that no aircraft is loaded; the chain buffers keep
  // their old bytes until the next load overwrites them.
  aircraftPointer = 0;
  chainInUse = -1;
}

}  // namespace zelto::testbed

/*
 * Finds the shared view block and the simulator's global record inside another process, then reads
 * and writes them there. `locate` walks the target's module list with a Toolhelp snapshot to get
 * the load bases of the module's own library and the simulator's global library. It then loads the
 * same two files from the test's bin folder to learn each export's offset from its base, and adds
 * that offset to the remote base. `read` and `write` wrap the cross-process memory calls. The
 * other accessors and `publishPose` build their addresses from `block_` and `globalRecord_`, which
 * stay 0 until `locate` has returned true, so `locate` must succeed first.
 */
#include "tests/module/remote_block_win32.h"

#include <tlhelp32.h>

#include <cstddef>
#include <string>

#include "common/sim_layout.h"
#include "tests/module/module_test_support_win32.h"

namespace zelto::module::test {
namespace {

// The export's offset from its library's base, from the same file beside the test.
std::uint32_t exportOffset(const std::wstring& file, const char* name) {
  // Loading with DONT_RESOLVE_DLL_REFERENCES maps the file without running its entry point or
  // loading its imports, which is enough for GetProcAddress. The result is 0 when the file is
  // missing or the export is absent, and `locate` treats 0 as failure.
  HMODULE library = LoadLibraryExW(file.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  if (library == nullptr) return 0;
  const auto address = reinterpret_cast<std::uintptr_t>(GetProcAddress(library, name));
  // The module handle is the library's base, so an export at base + 0x1234 gives 0x1234. That
  // offset only holds in the other process if the file beside the test is the one it loaded.
  const std::uint32_t offset =
      address == 0 ? 0 : std::uint32_t(address - reinterpret_cast<std::uintptr_t>(library));
  FreeLibrary(library);
  return offset;
}

}  // namespace

bool RemoteBlock::locate() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId_);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  MODULEENTRY32W entry = {};
  // The Toolhelp module functions reject an entry whose dwSize is not set to the structure's size.
  entry.dwSize = sizeof(entry);
  std::uint32_t zeltoBase = 0, globalBase = 0;
  for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry)) {
    const std::wstring name = entry.szModule;
    // Addresses are kept in 32 bits throughout this class, so the base is truncated to 32 bits
    // here.
    const auto base = std::uint32_t(reinterpret_cast<std::uintptr_t>(entry.modBaseAddr));
    // Names are compared case-insensitively. If a name occurred twice, the later entry would win.
    if (_wcsicmp(name.c_str(), L"ZeltoFS9.dll") == 0) zeltoBase = base;
    if (_wcsicmp(name.c_str(), sim::kGlobalDll) == 0) globalBase = base;
  }
  CloseHandle(snapshot);
  // Both libraries must already be loaded in the target, so callers retry `locate` until it
  // returns true.
  if (zeltoBase == 0 || globalBase == 0) return false;
  const std::uint32_t blockOffset = exportOffset(binFolder() + L"ZeltoFS9.dll", kViewBlockExport);
  const std::uint32_t linkageOffset = exportOffset(binFolder() + sim::kGlobalDll, sim::kLinkageExport);
  if (blockOffset == 0 || linkageOffset == 0) return false;
  block_ = zeltoBase + blockOffset;
  globalRecord_ = globalBase + linkageOffset;
  return true;
}

// The call counts as a success only when every requested byte was transferred; a partial read
// returns false.
bool RemoteBlock::read(std::uint32_t address, void* out, std::size_t size) const {
  SIZE_T done = 0;
  return ReadProcessMemory(process_, reinterpret_cast<const void*>(std::uintptr_t(address)), out,
                           size, &done) &&
         done == size;
}

bool RemoteBlock::write(std::uint32_t address, const void* data, std::size_t size) const {
  SIZE_T done = 0;
  return WriteProcessMemory(process_, reinterpret_cast<void*>(std::uintptr_t(address)), data, size,
                            &done) &&
         done == size;
}

bool RemoteBlock::moduleStatus(std::uint32_t& status) const {
  // Reads the 4-byte field at its offset inside the remote block, so it relies on the test and the
  // module sharing the ViewBlock layout.
  return read(block_ + offsetof(ViewBlock, moduleStatus), &status, 4);
}

std::uint32_t RemoteBlock::currentView() const {
  std::uint32_t view = 0;
  // A failed read and a null current view both come back as 0, so callers cannot tell them apart.
  return read(globalRecord_ + sim::kCurrentViewWord, &view, 4) ? view : 0;
}

bool RemoteBlock::publishPose(const PoseRecord& pose) const {
  std::uint32_t sequence = 0;
  if (!read(block_ + block_offset::kPoseSequence, &sequence, 4)) return false;
  // Unsigned wrap-around keeps the alternation intact: 0xFFFFFFFF + 1 is 0, and 0 % 2 still
  // selects the buffer other than 0xFFFFFFFF % 2 = 1. For example, sequence 4 gives next 5, which
  // writes buffer 1.
  const std::uint32_t next = sequence + 1;
  // The buffer is written before the sequence, so a reader that sees the new sequence finds a
  // complete pose. If the buffer write fails, && skips the sequence write and the old pose stays
  // current.
  return write(block_ + block_offset::kPoseBuffer0 + (next % 2) * sizeof(PoseRecord), &pose,
               sizeof(pose)) &&
         write(block_ + block_offset::kPoseSequence, &next, 4);
}

}  // namespace zelto::module::test

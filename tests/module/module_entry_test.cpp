// ZeltoFS9.dll as the simulator loads it, without the simulator's libraries: its exports, its
// refusal beside incompatible modules, and the program started from the launch marker.
#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/process_names.h"
#include "common/view_block.h"
#include "tests/module/module_test_support_win32.h"

namespace zelto::module::test {
namespace {

// Field order and sizes must match the module's export, or the checks below read the wrong bytes.
struct Linkage {
  char identifier[4];
  void (*init)();
  void (*deinit)();
  std::uint32_t flags;
  std::uint32_t priority;
  std::uint32_t interfaceVersion;
  void* moduleTable;
};

std::wstring versionString(const std::wstring& path, const wchar_t* name) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  std::vector<std::uint8_t> data(size);
  // A size of 0 gives an empty vector; "?" makes a mismatch show in the expectation rather than
  // fail the read.
  if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return L"?";
  wchar_t* value = nullptr;
  UINT length = 0;
  const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &length)) {
    return L"?";
  }
  // The value points into data, so it is copied before data goes out of scope.
  return std::wstring(value);
}

TEST(ModuleEntry, ExportsLinkageImportTableAndVersion) {
  const std::wstring path = binFolder() + L"ZeltoFS9.dll";
  HMODULE module = LoadLibraryW(path.c_str());
  ASSERT_NE(nullptr, module);
  const auto* linkage = reinterpret_cast<const Linkage*>(GetProcAddress(module, "Linkage"));
  const auto* imports = reinterpret_cast<const std::uint32_t*>(GetProcAddress(module, "ImportTable"));
  auto* block = reinterpret_cast<ViewBlock*>(GetProcAddress(module, kViewBlockExport));
  ASSERT_NE(nullptr, linkage);
  ASSERT_NE(nullptr, imports);
  ASSERT_NE(nullptr, block);
  EXPECT_EQ(0, std::memcmp(linkage->identifier, "ZLTO", 4));
  EXPECT_NE(nullptr, linkage->init);
  EXPECT_NE(nullptr, linkage->deinit);
  EXPECT_EQ(0u, linkage->flags);
  EXPECT_EQ(0u, linkage->priority);
  EXPECT_EQ(0x0900u, linkage->interfaceVersion);
  EXPECT_EQ(nullptr, linkage->moduleTable);
  EXPECT_EQ(0u, imports[0]);
  EXPECT_EQ(0u, imports[1]);

  // Without the simulator's libraries the camera patches are refused.
  linkage->init();
  EXPECT_EQ(2u, block->moduleStatus);
  linkage->deinit();
  EXPECT_EQ(0u, block->moduleStatus);
  FreeLibrary(module);

  EXPECT_EQ(L"Zelto module for Flight Simulator 2004", versionString(path, L"FileDescription"));
  EXPECT_EQ(L"1.0.0.0", versionString(path, L"FileVersion"));
  EXPECT_EQ(L"ZeltoFS9", versionString(path, L"InternalName"));
  EXPECT_EQ(L"ZeltoFS9.dll", versionString(path, L"OriginalFilename"));
}

// Watches for the module's message box, reads its text and closes it.
class MessageBoxCloser {
 public:
  // thread_ is declared last, so stop_ and text_ exist before the thread starts polling.
  MessageBoxCloser() : thread_([this] { run(); }) {}
  ~MessageBoxCloser() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // Stops and joins first, so text_ is not read while the thread may still write it.
  std::wstring text() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return text_;
  }

 private:
  void run() {
    while (!stop_) {
      // "#32770" is the dialog class that message boxes use.
      HWND box = FindWindowW(L"#32770", L"Zelto");
      if (box != nullptr) {
        wchar_t text[1024] = {};
        // 0xFFFF is the id of a message box's text control.
        GetDlgItemTextW(box, 0xFFFF, text, 1024);
        // Keeps the last non-empty text, so a box read before its text is set does not blank it.
        if (text[0] != 0) text_ = text;
        // Answers the box with OK so the host process can go on; polling continues every 20 ms
        // until stopped.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
      }
      Sleep(20);
    }
  }
  std::atomic<bool> stop_{false};
  std::wstring text_;
  std::thread thread_;
};

// Returns the exit code of module_host_probe.exe run on the copied module's quoted path.
int hostModuleIn(const TempFolder& modules) {
  return runToEnd(L"\"" + binFolder() + L"module_host_probe.exe\" \"" + modules.file(L"ZeltoFS9.dll") +
                  L"\"");
}

TEST(ModuleEntry, RefusesToLoadBesideIncompatibleModules) {
  TempFolder modules(L"incompatible");
  ASSERT_TRUE(copyFromBin(L"ZeltoFS9.dll", modules.file(L"ZeltoFS9.dll")));
  // A folder of that name is not a module.
  ASSERT_TRUE(CreateDirectoryW(modules.file(L"F1_view.dll").c_str(), nullptr));
  // A directory under that name does not count, so the host exits with 12, as with no conflict.
  EXPECT_EQ(12, hostModuleIn(modules));

  // Only the file's name matters here; its contents are arbitrary bytes.
  ASSERT_TRUE(writeBytes(modules.file(L"FSRecorder_FS9.dll"), {1, 2, 3}));
  // Created before the host runs, so the box is answered while the host waits on it.
  MessageBoxCloser closer;
  EXPECT_EQ(3, hostModuleIn(modules));
  EXPECT_EQ(L"The following modules are present in FS9's modules folder: FSRecorder_FS9.dll. These "
            L"modules are incompatible with Zelto and must be uninstalled before using Zelto. "
            L"Zelto will now unload.",
            closer.text());
}

// Copies wchar_t memory directly, which gives the same low-byte-first layout on Windows.
std::vector<std::uint8_t> utf16(const std::wstring& text) {
  std::vector<std::uint8_t> bytes(text.size() * 2);
  std::memcpy(bytes.data(), text.data(), bytes.size());
  return bytes;
}

// A Modules folder with the module and a program folder with the launch probe in it.
struct LaunchFixture {
  TempFolder modules{L"modules"};
  TempFolder program{L"program"};
  LaunchFixture() {
    EXPECT_TRUE(copyFromBin(L"ZeltoFS9.dll", modules.file(L"ZeltoFS9.dll")));
    EXPECT_TRUE(copyFromBin(L"launch_probe.exe", program.file(L"launch_probe.exe")));
  }
  std::wstring probePath() const { return program.file(L"launch_probe.exe"); }
  bool writeMarker(const std::vector<std::uint8_t>& bytes) {
    return writeBytes(modules.file(L"ZeltoFS9.launch"), bytes);
  }
  // What the started probe wrote, waiting a little for it; empty when nothing was started.
  std::wstring probeOutput(DWORD waitMs) {
    std::wstring text;
    // Polls every 50 ms; a wait of 10000 ms gives 201 reads before giving up with an empty string.
    for (DWORD waited = 0; waited <= waitMs; waited += 50) {
      if (readWholeFile(program.file(L"launch_probe.out"), text)) return text;
      Sleep(50);
    }
    return L"";
  }
};

TEST(ModuleEntry, StartsTheProgramNamedByTheLaunchMarker) {
  LaunchFixture fixture;
  ASSERT_TRUE(fixture.writeMarker(utf16(fixture.probePath())));
  EXPECT_EQ(12, hostModuleIn(fixture.modules));
  std::wstring folder = fixture.program.path();
  // path() ends in a separator, while the probe writes the directory without one.
  folder.pop_back();
  EXPECT_EQ(L"\"" + fixture.probePath() + L"\" /autolaunch\n" + folder, fixture.probeOutput(10000));
}

TEST(ModuleEntry, StartsNothingForMalformedMarkersOrARunningProgram) {
  struct Case {
    const char* what;
    int markerBytes;  // -1: no marker; otherwise the first bytes of the probe's path
    bool programRunning;
  } cases[] = {
      {"no marker", -1, false}, {"empty marker", 0, false}, {"one byte", 1, false},
      {"three bytes", 3, false}, {"odd length", 7, false}, {"program running", 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LaunchFixture fixture;
    std::vector<std::uint8_t> marker = utf16(fixture.probePath());
    if (c.markerBytes >= 0) {
      // std::min keeps 1000 from padding the marker, so that case writes the whole path and only
      // the mutex stops the launch.
      marker.resize(std::min<std::size_t>(marker.size(), c.markerBytes));
      ASSERT_TRUE(fixture.writeMarker(marker));
    }
    // Holding the single-instance mutex makes the program count as running; it is released after
    // the check.
    HANDLE mutex = c.programRunning ? CreateMutexW(nullptr, TRUE, kSingleInstanceMutex) : nullptr;
    EXPECT_EQ(12, hostModuleIn(fixture.modules));
    // A wait of 1500 ms is 31 reads, which is long enough for a probe that had been started to
    // write its output.
    EXPECT_EQ(L"", fixture.probeOutput(1500));
    if (mutex != nullptr) CloseHandle(mutex);
  }
}

}  // namespace
}  // namespace zelto::module::test

// Measures one whole status tick of Zelto's main window (the window's own WM_TIMER 1 handling)
// with every page built and the key bindings page shown: the camera's records and the link state
// copied, the viewpoints page and airport panel followed with the world's airports read from
// airports.dat, the aircraft standing at London Heathrow (the busiest corner of the world's
// database), the camera, effects and key bindings pages refreshed, the status line, the launch
// marker's upkeep and the missing-module rule. The camera engine runs on a stand-in simulator.
//   ZELTO_WORLD=<the world scenery folder, as Wine sees it> wine build/win32/bin/main_window_tick_bench.exe
// (the bench preset generates the world into build/bench/world-scenery).
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/head_tracking_win32.h"
#include "app/main_window_win32.h"
#include "bench/ui_timing_win32.h"
#include "input/hooks_win32.h"
#include "tests/camera/fake_ports.h"

namespace {

using namespace zelto;
using zelto::bench::milliseconds;
using zelto::bench::threadCpuMilliseconds;

constexpr int kRuns = 400;
constexpr int kWarmUp = 20;
constexpr UINT_PTR kStatusTimer = 1;
constexpr int kKeyBindingsPage = 4;

// The simulator flying with the module active, in the world scenery's folder.
struct FlyingLink final : LinkReportSource {
  std::wstring folder;
  LinkReport linkReport() override { return {4, 4}; }
  std::wstring simulatorFolder() override { return folder; }
};

std::wstring environment(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD length = GetEnvironmentVariableW(name, value, static_cast<DWORD>(std::size(value)));
  return length && length < std::size(value) ? std::wstring(value, length) : std::wstring();
}

void pump(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  MSG message;
  while (GetTickCount64() < end) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

// The camera thread's part, run here: the flight comes up and settles, the aircraft is
// identified and its position published.
void flyOnce(camera::CameraEngine& engine) {
  LARGE_INTEGER now;
  for (int i = 0; i < 100; ++i) {
    QueryPerformanceCounter(&now);
    engine.tick(now.QuadPart, i % 10 == 0, false, 0.01);
  }
}

int measure(HWND window) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> ticks;
  double cpuStart = 0;
  for (int i = 0; i < kRuns + kWarmUp; ++i) {
    if (i == kWarmUp) cpuStart = threadCpuMilliseconds();
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    SendMessageW(window, WM_TIMER, kStatusTimer, 0);
    QueryPerformanceCounter(&end);
    if (i >= kWarmUp) ticks.push_back(milliseconds(end.QuadPart - start.QuadPart, frequency.QuadPart));
  }
  const double cpuPerTick = (threadCpuMilliseconds() - cpuStart) / kRuns;
  std::sort(ticks.begin(), ticks.end());
  std::printf("main_window_tick_bench: a whole status tick, every page built, the key bindings page shown, at EGLL "
              "over the world's airports: median %.3f ms (p90 %.3f, max %.3f), UI thread processor time %.3f ms a "
              "tick over %d ticks\n",
              ticks[ticks.size() / 2], ticks[ticks.size() * 9 / 10], ticks.back(), cpuPerTick, kRuns);
  return 0;
}

}  // namespace

int main() {
  const std::wstring world = environment(L"ZELTO_WORLD");
  if (world.empty() || GetFileAttributesW((world + L"\\scenery.cfg").c_str()) == INVALID_FILE_ATTRIBUTES) {
    std::fprintf(stderr, "main_window_tick_bench: ZELTO_WORLD must name the generated world scenery\n");
    return 2;
  }
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring data = std::wstring(temp) + L"zelto-tick-bench-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(data.c_str(), nullptr);
  SetEnvironmentVariableW(L"ZELTO_DATA_FOLDER", data.c_str());
  SetEnvironmentVariableW(L"ZELTO_START_PAGE", std::to_wstring(kKeyBindingsPage).c_str());

  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput gdiplus;
  if (Gdiplus::GdiplusStartup(&token, &gdiplus, nullptr) != Gdiplus::Ok) return 2;
  int code = 1;
  {
    camera::testing::FakeSimulator simulator;
    simulator.folder = world + L"\\";
    simulator.aircraft.valid = true;
    simulator.aircraft.position = {51.4706, -0.4619, 25};  // London Heathrow
    AircraftIdentity identity;
    identity.name = L"beech_baron_58";
    simulator.aircraftIdentity = identity;
    camera::testing::FakeInput cameraInput;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    camera::CameraEngine engine(simulator, cameraInput, 1.0 / static_cast<double>(frequency.QuadPart));
    flyOnce(engine);
    const AircraftPosition position = engine.readAircraftPosition();
    if (!position.valid || !engine.readAircraft() || engine.readSimulatorFolder().empty()) {
      std::fprintf(stderr, "main_window_tick_bench: the stand-in's flight did not come up\n");
      return 1;
    }
    input::InputExchange exchange;
    input::Win32HookSystem hookSystem;
    input::HookState hooks(exchange, hookSystem);
    input::ControllerInput controllers;
    FlyingLink link;
    link.folder = simulator.folder;
    HeadTracking headTracking(engine);
    MainWindow window(GetModuleHandleW(nullptr), engine, exchange, hooks, controllers, link, headTracking);
    DWORD error = 0;
    if (!window.create(SW_SHOWNOACTIVATE, error)) {
      std::fprintf(stderr, "main_window_tick_bench: no window (error %lu)\n", error);
    } else {
      // The airport reading thread reads the world once and writes airports.dat; the ticks follow it.
      const std::wstring cache = data + L"\\airports.dat";
      for (int i = 0; i < 600 && GetFileAttributesW(cache.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) pump(100);
      pump(1500);
      if (GetFileAttributesW(cache.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "main_window_tick_bench: the world's airports were not read\n");
      } else {
        WIN32_FILE_ATTRIBUTE_DATA cacheData{};
        GetFileAttributesExW(cache.c_str(), GetFileExInfoStandard, &cacheData);
        std::printf("main_window_tick_bench: airports.dat %lu bytes, the aircraft at %.4f %.4f\n",
                    cacheData.nFileSizeLow, position.position.latitudeDeg, position.position.longitudeDeg);
        code = measure(window.handle());
      }
    }
  }
  Gdiplus::GdiplusShutdown(token);
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  return code;
}

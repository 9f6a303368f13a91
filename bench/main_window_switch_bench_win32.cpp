// Measures switching pages in the main window's layer with every page built: the next page is
// shown (the selector, the title, the pages' visibility), then the window repaints whole (back
// buffer painted, then blitted). The viewpoints page holds 20 viewpoints of each kind and 20
// nearby airports; the key bindings page the default bindings.
// 2000 x 1960 units at scale factor 0.625: 1250 x 1225 pixels.
//   wine build/win32/bin/main_window_switch_bench.exe   (on a screen at least 1225 pixels high)
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/ui_timing_win32.h"
#include "tests/pages/fake_capture_input.h"
#include "tests/pages/fake_keybinds.h"
#include "ui/pages/fixed_viewports_model.h"
#include "ui/pages/keybinds_page.h"
#include "ui/pages/main_layer.h"
#include "ui/pages/memory_page_models.h"
#include "ui/pages/settings_page.h"
#include "ui/pages/viewpoints_page.h"
#include "ui/widget_window_win32.h"

namespace {

using namespace zelto;
using namespace zelto::ui;
using zelto::bench::milliseconds;
using zelto::bench::threadCpuMilliseconds;

constexpr double kFactor = 0.625;
constexpr int kRuns = 200;
// The first kWarmUp steps are still checked for their page but are left out of the times and the
// processor time.
constexpr int kWarmUp = 10;

// 20 viewpoints of each kind, 20 airports nearby, 12 cameras at the selected one.
ViewportsView busyViewpoints() {
  // Each list's current row 3 is its fourth, named 'Viewpoint 4' since rows count from 1, as the
  // save label says; the airports run from EG10 to EG29.
  ViewportsView view;
  view.aircraftLine = L"Aircraft: Beech Baron 58";
  for (auto& list : view.lists) {
    for (int i = 0; i < 20; ++i) list.rows.push_back(L"Viewpoint " + std::to_wstring(i + 1));
    list.current = 3;
    list.addable = true;
  }
  view.saveLabel = L"Save 'Viewpoint 4'";
  view.transferAllowed = true;
  for (int i = 0; i < 20; ++i) view.airports.airports.push_back(L"EG" + std::to_wstring(10 + i) + L"  Airfield");
  view.airports.selectedAirport = 0;
  for (int i = 0; i < 12; ++i) view.airports.cameras.push_back(L"Runway " + std::to_wstring(i + 1));
  return view;
}

// Both callbacks do nothing, so changes on the settings page go nowhere.
struct QuietSettings final : SettingsPageOwner {
  void settingsChanged(const SettingsFlags&) override {}
  void headTrackingChanged(const headtrack::HeadTrackSettings&) override {}
};

// Returns 1 when any step, warm-ups included, ended on another page or left the new page hidden,
// and 0 otherwise.
int measure(WidgetWindow& window, MainLayer& layer) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  HDC screen = GetDC(window.handle());
  std::vector<double> steps;
  int wrong = 0;
  double cpuStart = 0;
  for (int i = 0; i < kRuns + kWarmUp; ++i) {
    // The processor time starts at the first timed step and is divided by kRuns, so the warm-up
    // work is left out of it.
    if (i == kWarmUp) cpuStart = threadCpuMilliseconds();
    // Pages are taken in turn by id, so each step switches away from the page the step before it
    // showed.
    const auto next = static_cast<PageId>(i % kPageIdCount);
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    layer.showPage(next);
    window.repaintBuffer();
    // SendMessageW runs the window's handling before it returns, so the copy to the screen falls
    // inside the measured span.
    SendMessageW(window.handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(screen), PRF_CLIENT);
    QueryPerformanceCounter(&end);
    if (layer.currentPage() != next || !layer.page(next)->visible()) ++wrong;
    if (i >= kWarmUp) steps.push_back(milliseconds(end.QuadPart - start.QuadPart, frequency.QuadPart));
  }
  const double cpuPerStep = (threadCpuMilliseconds() - cpuStart) / kRuns;
  ReleaseDC(window.handle(), screen);
  // With 200 runs the median is element 100, p90 is element 180, and the last element is the
  // maximum.
  std::sort(steps.begin(), steps.end());
  std::printf("main_window_switch_bench: %dx%d pixels, five pages: a page switch with its repaint, median %.2f ms "
              "(p90 %.2f, max %.2f), UI thread processor time %.2f ms a switch; %d switches missed their page\n",
              window.clientSize().width, window.clientSize().height, steps[steps.size() / 2],
              steps[steps.size() * 9 / 10], steps.back(), cpuPerStep, wrong);
  return wrong == 0 ? 0 : 1;
}

}  // namespace

int main() {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  // Exit code 2 tells a failed GDI+ start apart from 1, which means no window or a missed page.
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 2;
  int code = 0;
  {
    FixedViewportsModel viewpoints(busyViewpoints());
    MemoryCameraModel cameraModel;
    MemoryEffectsModel effectsModel({ViewKind::Interior, 0, L"", defaultEffectLevels(ViewKind::Interior)});
    QuietSettings settings;
    testing::FakeKeybindsModel keybinds;
    testing::FakeCaptureInput capture;
    testing::EditingOwner keybindsOwner;
    MainLayer layer;
    layer.addPage(PageId::Viewpoints, std::make_unique<ViewportsPage>(viewpoints));
    layer.addPage(PageId::Camera, std::make_unique<CameraPage>(cameraModel));
    layer.addPage(PageId::Effects, std::make_unique<EffectsPage>(effectsModel));
    layer.addPage(PageId::Settings, std::make_unique<SettingsPage>(settings));
    // addPage hands back the added page, which the layer keeps; it is cast back to KeybindsPage so
    // the owner can attach to it.
    keybindsOwner.attach(keybinds, static_cast<KeybindsPage&>(layer.addPage(
                                       PageId::KeyBindings, std::make_unique<KeybindsPage>(keybinds, keybindsOwner, capture))));
    WidgetWindow window(kFactor);
    if (!window.create(L"Page switch measurement", kMainWindowDesignSize, layer)) {
      std::fprintf(stderr, "main_window_switch_bench: no window\n");
      code = 1;
    } else {
      // The window is shown without taking activation, so the measurement does not pull focus from
      // other windows.
      ShowWindow(window.handle(), SW_SHOWNOACTIVATE);
      code = measure(window, layer);
    }
  }
  Gdiplus::GdiplusShutdown(token);
  return code;
}

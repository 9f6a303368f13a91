// Measures one step of a slider drag on the camera page in the main window's layer: the pointer
// moves one pixel along the pan speed slider (the value snaps, is stored through the page's model
// and shown in the row), then the window repaints whole (back buffer painted, then blitted).
// 2000 x 1960 units at scale factor 0.625: 1250 x 1225 pixels.
//   wine build/win32/bin/pages_drag_bench.exe   (on a screen at least 1225 pixels high)
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/ui_timing_win32.h"
#include "ui/pages/main_layer.h"
#include "ui/pages/memory_page_models.h"
#include "ui/widget_window_win32.h"

namespace {

using namespace zelto;
using namespace zelto::ui;
using zelto::bench::milliseconds;
using zelto::bench::threadCpuMilliseconds;

constexpr double kFactor = 0.625;
constexpr int kRuns = 400;
constexpr int kWarmUp = 20;

int measure(WidgetWindow& window, CameraPage& page, const MemoryCameraModel& model) {
  Slider& slider = page.row(CameraParameter::PanSpeed).slider();
  const int y = slider.bounds().y + slider.bounds().height / 2;
  int x = slider.trackLeft();
  window.mouseDown({x, y}, MouseButton::Left, false);
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  HDC screen = GetDC(window.handle());
  std::vector<double> steps;
  int changes = 0;
  double last = slider.value();
  double cpuStart = 0;
  for (int i = 0; i < kRuns + kWarmUp; ++i) {
    if (i == kWarmUp) cpuStart = threadCpuMilliseconds();
    // Back and forth along the track, one pixel a step.
    x += (i / (slider.trackRight() - slider.trackLeft())) % 2 == 0 ? 1 : -1;
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    window.mouseMove({x, y});
    window.repaintBuffer();
    SendMessageW(window.handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(screen), PRF_CLIENT);
    QueryPerformanceCounter(&end);
    const double value = model.cameraSettings().forKind(ViewKind::Interior)[InputGroup::Keyboard][CameraParameter::PanSpeed];
    if (value != last) ++changes;
    last = value;
    if (i >= kWarmUp) steps.push_back(milliseconds(end.QuadPart - start.QuadPart, frequency.QuadPart));
  }
  const double cpuPerStep = (threadCpuMilliseconds() - cpuStart) / kRuns;
  window.mouseUp({x, y}, MouseButton::Left);
  ReleaseDC(window.handle(), screen);
  std::sort(steps.begin(), steps.end());
  std::printf("pages_drag_bench: %dx%d pixels, pan speed slider %d pixels long: a drag step with its repaint, median "
              "%.2f ms (p90 %.2f, max %.2f), UI thread processor time %.2f ms a step; the stored value changed in %d of %d "
              "steps\n",
              window.clientSize().width, window.clientSize().height, slider.trackRight() - slider.trackLeft(),
              steps[steps.size() / 2], steps[steps.size() * 9 / 10], steps.back(), cpuPerStep, changes, kRuns + kWarmUp);
  return changes > 0 ? 0 : 1;
}

}  // namespace

int main() {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 2;
  int code = 0;
  {
    MemoryCameraModel cameraModel;
    MemoryEffectsModel effectsModel({ViewKind::Interior, 0, L"", defaultEffectLevels(ViewKind::Interior)});
    MainLayer layer;
    auto& page = static_cast<CameraPage&>(layer.addPage(PageId::Camera, std::make_unique<CameraPage>(cameraModel)));
    layer.addPage(PageId::Effects, std::make_unique<EffectsPage>(effectsModel));
    WidgetWindow window(kFactor);
    if (!window.create(L"Drag measurement", kMainWindowDesignSize, layer)) {
      std::fprintf(stderr, "pages_drag_bench: no window\n");
      code = 1;
    } else {
      ShowWindow(window.handle(), SW_SHOWNOACTIVATE);
      code = measure(window, page, cameraModel);
    }
  }
  Gdiplus::GdiplusShutdown(token);
  return code;
}

// Measures a full repaint of a widget window of the main window's design size (2000 x 1800
// units at scale factor 0.625, 1250 x 1125 pixels) holding a page's worth of controls (about 60):
// the whole layer stack painted into the back buffer and blitted to the window.
//   wine build/win32/bin/ui_repaint_bench.exe   (on a screen at least 1125 pixels high, or Wine
//   shrinks the window to the screen)
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/ui_timing_win32.h"
#include "ui/buttons.h"
#include "ui/lists.h"
#include "ui/popup.h"
#include "ui/slider.h"
#include "ui/theme.h"
#include "ui/widget_window_win32.h"

namespace {

using namespace zelto::ui;
using zelto::bench::milliseconds;
using zelto::bench::threadCpuMilliseconds;

// The page's rectangles are in design units; boundsChanged turns them into pixels through
// scale().px with this factor.
constexpr double kFactor = 0.625;
// Number of timed repaints; 20 untimed warm-up repaints run before them, so the loop makes 420
// passes.
constexpr int kRuns = 400;

// A settings-and-camera page: navigation, headings, 13 switches, 10 slider rows with their
// labels and values, a list, a table, buttons and a dropdown.
class BenchPage : public Layer {
 public:
  // Each control is added and its design rectangle recorded through put; no pixel bounds are set
  // here, only later in boundsChanged.
  BenchPage() {
    put(add<SegmentedControl>(std::vector<std::wstring>{L"Viewpoints", L"Camera", L"Effects", L"Settings", L"Key bindings"}),
        {40, 40, 1920, 80});
    put(add<Label>(L"Settings", TextStyle{theme::kTitleFont, theme::kText}), {40, 150, 1000, 70});
    put(add<Label>(L"General settings", TextStyle{theme::kHeadingFont, theme::kText}), {40, 240, 900, 60});
    put(add<Label>(L"Camera settings", TextStyle{theme::kHeadingFont, theme::kText}), {1020, 240, 900, 60});
    // Thirteen switches in two columns: the first six at x 40, the rest at x 1020, the row being i
    // % 7, so switch 6 sits at (1020, 910) and switch 7 at (1020, 310); switches 0, 3, 6, 9 and 12
    // start on.
    for (int i = 0; i < 13; ++i) {
      auto& toggle = add<ToggleSwitch>(L"Setting number " + std::to_wstring(i));
      toggle.setOn(i % 3 == 0);
      put(toggle, {i < 6 ? 40 : 1020, 310 + (i % 7) * 100, 900, 90});
    }
    // Ten slider rows from y 1030 in two columns of five: a 300-unit label, a 460-unit slider set
    // to i * 10 and a right-aligned label showing that number, e.g. row 7 at (1020, 1230) showing
    // 70.
    for (int i = 0; i < 10; ++i) {
      const int x = i < 5 ? 40 : 1020;
      const int y = 1030 + (i % 5) * 100;
      put(add<Label>(L"Effect " + std::to_wstring(i), TextStyle{theme::kBodyFont, theme::kSecondaryText}), {x, y, 300, 90});
      auto& slider = add<Slider>(SliderRange{0, 100, 1});
      slider.setValue(i * 10);
      put(slider, {x + 300, y, 460, 90});
      put(add<Label>(std::to_wstring(i * 10), TextStyle{theme::kBodyFont, theme::kText, TextAlign::Right}), {x + 780, y, 120, 90});
    }
    auto& list = add<ItemList>();
    list.setItems({L"Captain", L"First officer", L"Overhead", L"Pedestal", L"Wing", L"Tail"});
    list.setSelected(1);
    put(list, {40, 1540, 600, 220});
    auto& table = add<TableView>(std::vector<TableColumn>{{L"Command", 50}, {L"Keys", 50}});
    table.setRows({{L"Pan left", L"Left"}, {L"Pan right", L"Right"}});
    put(table, {680, 1540, 600, 220});
    // Four text buttons in a 2 x 2 grid from (1320, 1540), 320 units apart across and 110 down;
    // only the first gets true as its third argument.
    const wchar_t* buttons[] = {L"Add...", L"Remove...", L"Export", L"Import"};
    for (int i = 0; i < 4; ++i) put(add<TextButton>(buttons[i], nullptr, i == 0), {1320 + (i % 2) * 320, 1540 + (i / 2) * 110, 300, 90});
    put(add<ImageButton>(ImageId::Plus), {1320, 1370, 90, 90});
    put(add<ImageButton>(ImageId::Gear), {1430, 1370, 90, 90});
    put(add<Dropdown>(std::vector<std::wstring>{L"Smooth", L"Linear"}), {1660, 150, 300, 80});
  }

 protected:
  // Places every recorded widget at its design rectangle converted by the current scale, so the
  // layout follows the window's factor.
  void boundsChanged() override {
    for (auto& [widget, design] : placed_) widget->setBounds(scale().px(design));
  }

 private:
  // Keeps a raw pointer with the design rectangle; the widget is positioned only when
  // boundsChanged runs.
  void put(Widget& widget, Rect design) { placed_.push_back({&widget, design}); }
  std::vector<std::pair<Widget*, Rect>> placed_;
};

}  // namespace

int main() {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 2;
  int code = 0;
  {
    // page is declared before window, so window is destroyed first.
    BenchPage page;
    WidgetWindow window(kFactor);
    if (!window.create(L"Repaint measurement", kDesignWindowSize, page)) {
      std::fprintf(stderr, "ui_repaint_bench: no window\n");
      code = 1;
    } else {
      ShowWindow(window.handle(), SW_SHOWNOACTIVATE);
      int controls = 0;
      // Only non-null children count toward the printed number of controls.
      for (const auto& child : page.children()) controls += child ? 1 : 0;
      LARGE_INTEGER frequency;
      QueryPerformanceFrequency(&frequency);
      // The window's DC is fetched once, outside the timing, reused for every WM_PRINTCLIENT and
      // released after the loop.
      HDC screen = GetDC(window.handle());
      std::vector<double> totals, paints;
      double cpuStart = 0;
      // Each pass has two timed parts: repaintBuffer (start to painted) paints the back buffer,
      // and WM_PRINTCLIENT (painted to end) draws it onto the window's DC; totals cover both.
      for (int i = 0; i < kRuns + 20; ++i) {
        // Processor time is read from the first timed pass, so the warm-up is left out of
        // cpuPerRepaint.
        if (i == 20) cpuStart = threadCpuMilliseconds();
        LARGE_INTEGER start, painted, end;
        QueryPerformanceCounter(&start);
        window.repaintBuffer();
        QueryPerformanceCounter(&painted);
        SendMessageW(window.handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(screen), PRF_CLIENT);
        QueryPerformanceCounter(&end);
        if (i < 20) continue;  // warming up: glyphs and scaled images are made once
        totals.push_back(milliseconds(end.QuadPart - start.QuadPart, frequency.QuadPart));
        paints.push_back(milliseconds(painted.QuadPart - start.QuadPart, frequency.QuadPart));
      }
      const double cpuPerRepaint = (threadCpuMilliseconds() - cpuStart) / kRuns;
      ReleaseDC(window.handle(), screen);
      // Once sorted, index size / 2 is the median and size * 9 / 10 the 90th percentile: with 400
      // runs, elements 200 and 360.
      std::sort(totals.begin(), totals.end());
      std::sort(paints.begin(), paints.end());
      std::printf("ui_repaint_bench: %d controls, %dx%d pixels: full repaint median %.2f ms (p90 %.2f), of which "
                  "painting the back buffer %.2f ms; UI thread processor time %.2f ms a repaint; over %d runs\n",
                  controls, window.clientSize().width, window.clientSize().height, totals[totals.size() / 2],
                  totals[totals.size() * 9 / 10], paints[paints.size() / 2], cpuPerRepaint, kRuns);
    }
  }
  // Shutdown comes after the inner block closes, so every object made in it is gone before GDI+ is
  // shut down.
  Gdiplus::GdiplusShutdown(token);
  return code;
}

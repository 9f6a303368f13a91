// The main window's layer: the selector holds only the pages built, in their fixed order; a
// click on a segment shows that page alone; clicks reach the shown page only.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/test_host.h"
#include "ui/keys.h"
#include "ui/pages/main_layer.h"
#include "ui/pages/page_area.h"
#include "ui/recording_painter.h"
#include "ui/theme.h"

namespace zelto::ui {
namespace {

// Records each page the layer reports as shown, in order.
struct Listener : PageSelectionListener {
  std::vector<PageId> shown;
  void pageShown(PageId page) override { shown.push_back(page); }
};

// A page holding one probe over its whole area.
std::unique_ptr<Panel> probePage(testing::Probe*& probe) {
  // The probe starts with an empty rect; callers give it the page's bounds once the layer has
  // placed the page.
  auto page = std::make_unique<Panel>();
  probe = &page->add<testing::Probe>(Rect{});
  return page;
}

Point centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

struct Fixture {
  // The host is the main window design size scaled by factor, 0.5 unless given; the layer is shown
  // and the listener attached before any page is added.
  explicit Fixture(double factor = 0.5)
      : host(factor, {scaleLength(kMainWindowDesignSize.width, factor), scaleLength(kMainWindowDesignSize.height, factor)}) {
    host.showLayer(layer);
    layer.setSelectionListener(&listener);
  }
  void click(Point p) {
    host.mouseDown(p, MouseButton::Left, false);
    host.mouseUp(p, MouseButton::Left);
  }
  // host comes before layer and listener, and all three exist before the constructor body uses
  // them.
  testing::TestHost host;
  MainLayer layer;
  Listener listener;
};

// Settings is added first and shown first, yet the selector's fixed order puts Viewpoints before
// it, so Settings sits at index 1.
TEST(MainLayer, SelectorListsTheBuiltPagesInTheirOrderAndShowsTheChosenOneAlone) {
  Fixture f;
  testing::Probe* settingsProbe = nullptr;
  testing::Probe* viewpointsProbe = nullptr;
  Panel& settings = f.layer.addPage(PageId::Settings, probePage(settingsProbe));
  Panel& viewpoints = f.layer.addPage(PageId::Viewpoints, probePage(viewpointsProbe));
  settingsProbe->setBounds(settings.bounds());
  viewpointsProbe->setBounds(viewpoints.bounds());

  ASSERT_NE(f.layer.selector(), nullptr);
  SegmentedControl& selector = *f.layer.selector();
  ASSERT_EQ(selector.count(), 2) << "pages not built are not offered";
  EXPECT_EQ(f.layer.currentPage(), PageId::Settings) << "the first page built shows";
  EXPECT_EQ(selector.selected(), 1) << "Settings comes after Viewpoints";
  EXPECT_TRUE(settings.visible());
  EXPECT_FALSE(viewpoints.visible());

  // Clicking segment 0 switches to Viewpoints, hides Settings and tells the listener once.
  f.click(centre(selector.segmentRect(0)));
  EXPECT_EQ(f.layer.currentPage(), PageId::Viewpoints);
  EXPECT_EQ(f.listener.shown, std::vector<PageId>{PageId::Viewpoints});
  EXPECT_TRUE(viewpoints.visible());
  EXPECT_FALSE(settings.visible());

  RecordingPainter painter(0.5);
  f.host.paintAll(painter, f.layer.bounds());
  const PaintOp* title = painter.findText(pageName(PageId::Viewpoints));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->font, theme::kTitleFont) << "the page's title heads the window";

  // A click in the page area reaches the shown page's probe only.
  const Point inPage = centre(viewpoints.bounds());
  f.click(inPage);
  const auto& got = viewpointsProbe->events;
  EXPECT_NE(std::find(got.begin(), got.end(), "down"), got.end()) << "the shown page takes the click";
  EXPECT_TRUE(settingsProbe->events.empty()) << "a hidden page takes nothing";
}

// Without the mouse: Tab reaches the selector before any page's controls, the arrows change page.
TEST(MainLayer, TheKeyboardChangesPageThroughTheSelector) {
  // Right on the last page changes nothing, so the listener hears two changes, not three.
  Fixture f;
  testing::Probe* probes[2] = {};
  f.layer.addPage(PageId::Camera, probePage(probes[0]));
  f.layer.addPage(PageId::Effects, probePage(probes[1]));
  EXPECT_TRUE(f.host.keyDown(keys::kTab));
  EXPECT_EQ(f.host.focus(), f.layer.selector());
  f.host.keyDown(keys::kRight);
  EXPECT_EQ(f.layer.currentPage(), PageId::Effects);
  f.host.keyDown(keys::kRight);
  EXPECT_EQ(f.layer.currentPage(), PageId::Effects) << "the last page stays";
  f.host.keyDown(keys::kLeft);
  EXPECT_EQ(f.layer.currentPage(), PageId::Camera);
  EXPECT_EQ(f.listener.shown, (std::vector<PageId>{PageId::Effects, PageId::Camera}));
}

TEST(MainLayer, PagesGetTheirDesignAreaScaledBelowTheSelector) {
  // At both factors the page area is the design size scaled, begins below the selector and ends
  // above the status line, within one unit.
  for (double factor : {0.3, 0.625}) {
    Fixture f(factor);
    testing::Probe* probe = nullptr;
    Panel& page = f.layer.addPage(PageId::Camera, probePage(probe));
    const Rect area = page.bounds();
    EXPECT_EQ(area.width, scaleLength(kPageDesignSize.width, factor));
    EXPECT_EQ(area.height, scaleLength(kPageDesignSize.height, factor));
    EXPECT_GE(area.y, f.layer.selector()->bounds().y + f.layer.selector()->bounds().height);
    EXPECT_LE(area.y + area.height, f.layer.bounds().height - scaleLength(kStatusLineHeight, factor) + 1);
  }
}

// setStatusText returns true only when the text changes: the empty text is already there, and
// setting the same text again returns false.
TEST(MainLayer, StatusLineRepaintsOnlyWhenItsTextChanges) {
  Fixture f;
  EXPECT_FALSE(f.layer.setStatusText(L""));
  EXPECT_TRUE(f.layer.setStatusText(L"Module connection OK."));
  EXPECT_FALSE(f.layer.setStatusText(L"Module connection OK."));
  RecordingPainter painter(0.5);
  f.host.paintAll(painter, f.layer.bounds());
  const PaintOp* line = painter.findText(L"Module connection OK.");
  ASSERT_NE(line, nullptr);
  // The line is painted in theme::kSuccess within the bottom tenth of the layer.
  EXPECT_EQ(line->color, theme::kSuccess);
  EXPECT_GT(line->rect.y, f.layer.bounds().height * 9 / 10) << "along the bottom edge";
}

}  // namespace
}  // namespace zelto::ui

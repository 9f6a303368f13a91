// A window-less host showing one page on the 1970 x 1770 design area at factor 1, with the user's
// keys and a painter that records what the page shows.
#pragma once

#include <string>
#include <vector>

#include "tests/ui/test_host.h"
#include "ui/recording_painter.h"
#include "ui/widget.h"

namespace zelto::ui::testing {

template <class Page>
struct PageFixture {
  TestHost host;
  Layer layer;
  Page* page = nullptr;

  template <class... Args>
  explicit PageFixture(Args&... args) {
    page = &layer.add<Page>(args...);
    host.showLayer(layer);
    page->setBounds({0, 0, 1970, 1770});
  }
  void press(Widget& widget, int key) {
    host.setFocus(&widget);
    host.keyDown(key);
  }
  // The texts the page paints now.
  RecordingPainter paint() {
    RecordingPainter painter(1.0);
    host.paintAll(painter, {0, 0, 2000, 1800});
    return painter;
  }
  bool shows(const std::wstring& text) { return paint().findText(text) != nullptr; }
  // Tab pressed `count` times from nothing focused: the widgets it reached.
  std::vector<Widget*> tabOrder(int count, bool backwards = false) {
    host.setFocus(nullptr);
    std::vector<Widget*> order;
    for (int i = 0; i < count; ++i) {
      host.keyDown(0x09, backwards);
      order.push_back(host.focus());
    }
    return order;
  }
};

}  // namespace zelto::ui::testing

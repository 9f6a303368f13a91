// A window-less host showing one page, over which the dialog under test runs modally.
#pragma once

#include <string>

#include "tests/ui/test_host.h"
#include "ui/widget.h"

namespace zelto::ui::testing {

struct DialogFixture {
  TestHost host;
  Layer page;
  DialogFixture() { host.showLayer(page); }
  // The user focuses `widget` and presses `key`.
  void press(Widget& widget, int key) {
    host.setFocus(&widget);
    host.keyDown(key);
  }
  // The user replaces the text of the newest edit field, as the native field reports it.
  void type(const std::wstring& text) { host.owners.back()->textEdited(text); }
};

}  // namespace zelto::ui::testing

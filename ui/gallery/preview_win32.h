// The frame of the toolkit's preview programs (the widget gallery, the pages' previews): one
// layer in a widget window, shown until closed, for screenshots and input tests.
//   --ready-file PATH   once painted, writes the client area's screen rectangle "x y w h" there
//   --exit-after MS     closes itself after that many milliseconds
#pragma once

#include <functional>
#include <string>

#include "ui/widget.h"
#include "ui/widget_window_win32.h"

namespace zelto::ui {

// The command line's switches after the ones above, in order.
std::vector<std::wstring> previewArguments();

// Starts GDI+, shows `layer` in a window of `designSize` units and runs its messages until the
// window closes or the time is up. 0 when it ran; 1 without a window, 2 without GDI+.
int runPreview(const std::wstring& title, Size designSize, Layer& layer);

}  // namespace zelto::ui

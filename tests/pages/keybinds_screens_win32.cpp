// keybinds_screens.exe: the key bindings page, alone or under one of its dialogs, for screenshots.
//   keybinds_screens.exe page | set-key | add-axis | axis-settings  [preview switches]
// The page is scrolled to the axes and shows a few bindings beyond the defaults, a viewpoint
// sharing a key and a connected pad; nothing is written.
#include <windows.h>

#include <memory>
#include <string>

#include "tests/pages/fake_capture_input.h"
#include "tests/pages/fake_keybinds.h"
#include "ui/gallery/preview_win32.h"
#include "ui/pages/axis_settings_dialog.h"
#include "ui/pages/keybinds_page.h"

namespace {

using namespace zelto;
using namespace zelto::ui;

constexpr Size kWindowDesignSize{2000, 1800};
constexpr Rect kPageDesignRect{15, 15, 1970, 1770};

// The page under an optional dialog that covers the window. A picture: the pointer, wherever
// the screen left it, hovers nothing.
class ScreensLayer : public Layer {
 public:
  ScreensLayer(KeybindsModel& model, CaptureInput& input)
      : page_(owner_.attach(model, add<KeybindsPage>(model, owner_, input))) {}
  KeybindsPage& page() { return page_; }
  void showDialog(std::unique_ptr<ModalDialog> dialog) {
    dialog_ = dialog.get();
    adopt(std::move(dialog));
  }
  Widget* hitTest(Point) override { return nullptr; }

 protected:
  void boundsChanged() override {
    page_.setBounds(scale().px(kPageDesignRect).offset(bounds().x, bounds().y));
    page_.table().setSelected(page_.table().selected());  // scrolled into view, now that it has a size
    if (dialog_) dialog_->setBounds(bounds());
  }

 private:
  testing::EditingOwner owner_;
  KeybindsPage& page_;
  ModalDialog* dialog_ = nullptr;
};

void fillDemo(testing::FakeKeybindsModel& model, testing::FakeCaptureInput& input) {
  model.lists.addKey(input::kPanLeft, {'J', 0});
  model.lists.addKey(input::kNextViewpoint, {input::kKeyWheelUp, 0});
  model.lists.addButton(input::kNextViewpoint, {0, 0, 0, 5, 0});
  model.lists.addButton(input::kMouseLook, {0, 0, 0, 9, input::kModShift});
  input::AxisBinding throttle{0, 0, 0, 2, 0, 10, 0, input::kAxisSlider | input::kAxisIdlesLow};
  model.lists.addAxis(input::kAxisZoom, throttle);
  model.lists.addAxis(input::kAxisForwardBack, {0, 0, 0, 1, 0, 10, 0, 0});
  model.viewpoints = {{L"Captain's seat", input::KeyBinding{'J', 0}, std::nullopt}};
  model.devices = {testing::pad()};
  model.devices[0].axisValue[2] = 0.4;  // the left trigger partly pressed
  input.devices = model.devices;
}

std::unique_ptr<ModalDialog> dialogOf(const std::wstring& view, const input::BindingLists& lists,
                                      CaptureInput& input) {
  if (view == L"set-key") return std::make_unique<KeyCaptureDialog>(L"Pan left", input);
  if (view == L"add-axis") return std::make_unique<AxisCaptureDialog>(input::kAxisZoom, input);
  if (view == L"axis-settings")
    return std::make_unique<AxisSettingsDialog>(input::kAxisZoom, lists.axes[input::kAxisZoom].front(),
                                                L"Xbox controller: Left trigger", input);
  return nullptr;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::vector<std::wstring> args = previewArguments();
  const std::wstring view = args.empty() ? L"page" : args.front();
  testing::FakeKeybindsModel model;
  testing::FakeCaptureInput input;
  fillDemo(model, input);
  ScreensLayer layer(model, input);
  layer.page().table().setSelected(kKeybindRowCount - 1);  // the axes, at the table's end
  layer.page().refresh();
  std::unique_ptr<ModalDialog> dialog = dialogOf(view, model.lists, input);
  if (dialog) layer.showDialog(std::move(dialog));
  else if (view != L"page") return 3;
  return runPreview(L"Zelto key bindings", kWindowDesignSize, layer);
}

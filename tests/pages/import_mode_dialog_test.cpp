// The import question: Add, Replace, or Escape for neither.
#include <gtest/gtest.h>

#include "tests/pages/dialog_fixture.h"
#include "ui/keys.h"
#include "ui/pages/import_mode_dialog.h"
#include "ui/recording_painter.h"

namespace zelto::ui {
namespace {

// Each case gets a fresh fixture and dialog. Button 0 maps to Add and button 1 to Replace, while
// Escape with no button yields Cancel.
TEST(ImportModeDialog, AddReplaceOrCancel) {
  const struct {
    int button;  // -1: Escape
    ImportMode mode;
  } cases[] = {{0, ImportMode::Add}, {1, ImportMode::Replace}, {-1, ImportMode::Cancel}};
  for (const auto& c : cases) {
    testing::DialogFixture f;
    ImportModeDialog dialog;
    RecordingPainter painter(1.0);
    // The steps run inside ask()'s modal loop, painting once before the dialog is ended so its
    // texts can be checked afterwards.
    f.host.post([&] {
      f.host.paintAll(painter, {0, 0, 2000, 1800});
      if (c.button >= 0) {
        f.press(dialog.button(c.button), keys::kReturn);
      } else {
        f.host.keyDown(keys::kEscape);
      }
    });
    // The case's button index is printed when the mode does not match.
    EXPECT_EQ(dialog.ask(f.host), c.mode) << c.button;
    // Both buttons and the question are painted in every case, whichever way the dialog ends.
    EXPECT_NE(painter.findText(L"Add"), nullptr);
    EXPECT_NE(painter.findText(L"Replace"), nullptr);
    EXPECT_NE(painter.findText(L"This aircraft has viewpoints already. Add the file's viewpoints to them, or "
                               L"replace this aircraft's viewpoints and camera settings with the file's?"),
              nullptr);
  }
}

}  // namespace
}  // namespace zelto::ui

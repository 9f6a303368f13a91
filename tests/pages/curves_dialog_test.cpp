// The curves dialog: it starts from the viewpoint's glide, the user changes curve, form and time
// with the keyboard, the preview follows the eased curve, and Cancel leaves nothing.
#include <gtest/gtest.h>

#include "camera/transitions.h"
#include "tests/pages/dialog_fixture.h"
#include "ui/keys.h"
#include "ui/pages/curves_dialog.h"
#include "ui/recording_painter.h"

namespace zelto::ui {
namespace {

using Fixture = testing::DialogFixture;

// The dialog opens on glide {3, 2, 1000}, painted as "Cubic, Out" and "1000 ms". Down on the curve
// list, Left on the form and Right on the time each move their control one step: the curve goes
// from 3 to 4, the form from 2 to 1, and the time from 1000 to 1050 ms.
TEST(CurvesDialog, TheKeyboardChangesCurveFormAndTimeAndThePreviewFollows) {
  Fixture f;
  CurvesDialog dialog(L"Seat", {3, 2, 1000});
  RecordingPainter before(1.0), after(1.0);
  // The key presses are posted so that they run inside ask()'s modal loop. ask() does not return
  // until the dialog ends, which here happens when button 0 gets Return.
  f.host.post([&] {
    f.host.paintAll(before, {0, 0, 2000, 1800});
    f.press(dialog.curves(), keys::kDown);  // Quartic
    f.press(dialog.forms(), keys::kLeft);   // In-out
    f.press(dialog.time(), keys::kRight);   // 1050 ms
    f.host.paintAll(after, {0, 0, 2000, 1800});
    f.press(dialog.button(0), keys::kReturn);
  });
  // ask() gives back the edited glide when button 0 ends the dialog. Ending with Cancel gives no
  // value, as the next test checks.
  const std::optional<ViewpointGlide> glide = dialog.ask(f.host);
  ASSERT_TRUE(glide);
  EXPECT_EQ(*glide, (ViewpointGlide{4, 1, 1050}));
  EXPECT_NE(before.findText(L"Edit curves: Seat"), nullptr);
  EXPECT_NE(before.findText(L"Cubic, Out"), nullptr);
  EXPECT_NE(before.findText(L"1000 ms"), nullptr);
  EXPECT_NE(before.findText(L"Transition time"), nullptr);
  EXPECT_NE(after.findText(L"Quartic, In-out"), nullptr);
  EXPECT_NE(after.findText(L"1050 ms"), nullptr);
}

TEST(CurvesDialog, ThePreviewIsTheEasedCurve) {
  // Each glide has a different curve and form, and each one gets its own fixture and dialog.
  for (const ViewpointGlide& g : {ViewpointGlide{3, 2, 1000}, ViewpointGlide{6, 0, 1000}, ViewpointGlide{1, 1, 1000}}) {
    Fixture f;
    CurvesDialog dialog(L"Seat", g);
    RecordingPainter painter(1.0);
    f.host.post([&] {
      f.host.paintAll(painter, {0, 0, 2000, 1800});
      // The dialog is ended with Cancel right after one paint, so ask() returns an empty optional.
      dialog.end(static_cast<int>(DialogResult::Cancel));
    });
    EXPECT_FALSE(dialog.ask(f.host));
    // The plot area is the preview inset by 20 on each side. t runs from 0 at area.x to 1 at its
    // right edge, and the eased value runs from 0 at area.bottom() to 1 at its top.
    const Rect area = dialog.preview().inset(20, 20);
    int lines = 0;
    for (const PaintOp& op : painter.ops()) {
      // Only lines whose start point lies inside the preview count, so other lines the dialog
      // paints are skipped.
      if (op.kind != PaintOp::Kind::Line || !dialog.preview().contains({op.rect.x, op.rect.y})) continue;
      ++lines;
      // For example, with area.x 100 and width 400, a line starting at x 300 gives t = 0.5.
      const double t = static_cast<double>(op.rect.x - area.x) / area.width;
      const double expected = camera::ease(g.curve, g.easing, t);
      // The tolerance is 2 pixels, written as a fraction of the area's height.
      EXPECT_NEAR(static_cast<double>(area.bottom() - op.rect.y) / area.height, expected, 2.0 / area.height)
          << "curve " << g.curve << " form " << g.easing << " at t = " << t;
    }
    // The preview is drawn as exactly 48 line segments for every curve and form checked.
    EXPECT_EQ(lines, 48);
  }
}

}  // namespace
}  // namespace zelto::ui

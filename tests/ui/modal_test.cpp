// Modal layers: nested runs restore focus and capture, and a quit message ends every loop.
#include <gtest/gtest.h>

#include "tests/ui/test_host.h"
#include "ui/dialogs.h"

namespace zelto::ui {
namespace {

using testing::Probe;
using testing::TestHost;

Point centre(const Widget& w) { return {w.bounds().x + w.bounds().width / 2, w.bounds().y + w.bounds().height / 2}; }

// Common start for each test: a page with one focusable probe, shown in a host and pressed without
// release. Focus and capture therefore sit on the probe before any dialog opens.
struct Page {
  TestHost host;
  Layer layer;
  Probe* probe;
  Page() {
    probe = &layer.add<Probe>(Rect{0, 0, 100, 100}, true);
    host.showLayer(layer);
    host.mouseDown({10, 10}, MouseButton::Left, false);  // the page's widget opens the dialog
  }
};

TEST(ModalLayers, NestedDialogsRestoreFocusAndCaptureWhenEachEnds) {
  Page page;
  TestHost& host = page.host;
  MessageDialog outer(MessageKind::Question, L"Outer?", L"Zelto");
  MessageDialog inner(MessageKind::Information, L"Inner.", L"Zelto");
  DialogResult innerResult = DialogResult::None;

  // A modal run takes its work from the host's queue, so this runs only once outer.run pumps it.
  // The inner post is likewise queued before inner.run starts, because a run on an empty queue
  // throws.
  host.post([&] {
    EXPECT_EQ(host.topLayer(), &outer);
    EXPECT_EQ(host.focus(), &outer.button(0));  // the default button
    EXPECT_EQ(host.captured(), nullptr);
    EXPECT_FALSE(host.nativeCapture);
    host.mouseDown(centre(outer.button(1)), MouseButton::Left, false);  // "No" pressed and held
    host.post([&] {
      EXPECT_EQ(host.layerCount(), 3);
      EXPECT_EQ(host.focus(), &inner.button(0));
      inner.end(static_cast<int>(DialogResult::Ok));
    });
    // The press on No stays held during the inner run. When the run ends, focus and capture return
    // to that button, and native capture comes back because the host still reports the button
    // held.
    innerResult = inner.run(host);
    EXPECT_EQ(host.focus(), &outer.button(1));
    EXPECT_EQ(host.captured(), &outer.button(1));
    EXPECT_TRUE(host.nativeCapture);
    host.mouseUp(centre(outer.button(1)), MouseButton::Left);  // releases on "No": it acts
  });
  EXPECT_EQ(outer.run(host), DialogResult::No);
  EXPECT_EQ(innerResult, DialogResult::Ok);
  EXPECT_EQ(host.layerCount(), 1);
  // The press from the Page constructor regains focus and capture, because buttonHeld was never
  // cleared.
  EXPECT_EQ(host.focus(), page.probe);
  EXPECT_EQ(host.captured(), page.probe);
  EXPECT_TRUE(host.nativeCapture);
}

TEST(ModalLayers, ACaptureWhoseButtonWasReleasedDuringTheRunIsNotGivenBack) {
  Page page;
  TestHost& host = page.host;
  Layer dialog;
  host.post([&] {
    host.mouseUp({500, 500}, MouseButton::Left);  // released over the dialog
    // Tells the host the button is now up, so at the run's end the page's capture is cancelled
    // instead of restored.
    host.buttonHeld = false;
    dialog.end(1);
  });
  host.runModal(dialog);
  EXPECT_EQ(host.captured(), nullptr);
  EXPECT_FALSE(host.nativeCapture);
  EXPECT_EQ(page.probe->events.back(), "cancel");
  host.mouseMove({500, 500});  // the pointer is free again
  EXPECT_EQ(host.hovered(), &page.layer);
}

TEST(ModalLayers, QuitInsideANestedLoopEndsEveryLoop) {
  Page page;
  TestHost& host = page.host;
  Layer outer, inner;
  int innerResult = 0;
  host.post([&] {
    // The quit is queued first, so inner's run pumps it at once and pushes it back to the front.
    // Outer's run then meets the same quit and pushes it back again, which makes the count of two.
    host.postQuit();
    innerResult = host.runModal(inner);
  });
  EXPECT_EQ(host.runModal(outer), TestHost::kModalQuit);
  EXPECT_EQ(innerResult, TestHost::kModalQuit);
  EXPECT_EQ(host.quitsReposted, 2);
  EXPECT_TRUE(host.quitPending());  // for the program's own loop
  EXPECT_EQ(host.layerCount(), 1);
  EXPECT_EQ(host.focus(), page.probe);
}

TEST(ModalLayers, InputGoesToTheTopLayerOnly) {
  Page page;
  TestHost& host = page.host;
  // Releases the press made by Page, so no capture is left to hand back.
  host.mouseUp({10, 10}, MouseButton::Left);
  page.probe->events.clear();
  Layer dialog;
  auto& inDialog = dialog.add<Probe>(Rect{0, 0, 100, 100}, true);
  host.post([&] {
    host.mouseDown({10, 10}, MouseButton::Left, false);
    host.mouseUp({10, 10}, MouseButton::Left);
    host.keyDown('A');
    dialog.end(5);
  });
  EXPECT_EQ(host.runModal(dialog), 5);
  EXPECT_EQ(page.probe->events, (std::vector<std::string>{"leave"}));  // hover ends when the dialog opens
  EXPECT_EQ(inDialog.events, (std::vector<std::string>{"down", "up", "key"}));
}

}  // namespace
}  // namespace zelto::ui

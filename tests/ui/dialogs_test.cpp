/*
 * Drives message dialogs through the test host: a key sequence posted into the dialog's run loop
 * must yield a given result, and one painted frame must show the title, the text, the stock button
 * and one kind image inside the card. Each keyboard case uses a fresh host and page, so no focus
 * or layer carries over.
 */
#include <gtest/gtest.h>

#include "tests/ui/test_host.h"
#include "ui/dialogs.h"
#include "ui/keys.h"
#include "ui/recording_painter.h"

namespace zelto::ui {
namespace {

using testing::TestHost;

TEST(MessageDialog, AnsweredWithTheKeyboard) {
  struct Case {
    MessageKind kind;
    std::vector<int> keys;
    DialogResult result;
  };
  // Return takes the default button, which is Yes for a question. Right or Tab moves to No.
  // Escape, Y and N answer directly. A warning or error has only OK, so Y does nothing there and
  // both Return and Escape give Ok.
  const Case cases[] = {
      {MessageKind::Question, {keys::kReturn}, DialogResult::Yes},
      {MessageKind::Question, {keys::kRight, keys::kReturn}, DialogResult::No},
      {MessageKind::Question, {keys::kTab, keys::kSpace}, DialogResult::No},
      {MessageKind::Question, {keys::kEscape}, DialogResult::No},
      {MessageKind::Question, {'Y'}, DialogResult::Yes},
      {MessageKind::Question, {'N'}, DialogResult::No},
      {MessageKind::Warning, {'Y', keys::kReturn}, DialogResult::Ok},
      {MessageKind::Error, {keys::kEscape}, DialogResult::Ok},
  };
  for (const Case& c : cases) {
    TestHost host;
    Layer page;
    host.showLayer(page);
    MessageDialog dialog(c.kind, L"Reset every key binding?", L"Zelto");
    // The keys are posted so they arrive once run() has shown the dialog and is waiting.
    host.post([&] {
      for (int key : c.keys) host.keyDown(key);
    });
    EXPECT_EQ(dialog.run(host), c.result) << static_cast<int>(c.kind) << " " << c.keys.front();
  }
}

TEST(MessageDialog, DrawsTitleTextStockButtonsAndItsKind) {
  // The host and the painter share the 0.625 factor on a 1250 × 1125 surface. The test checks that
  // the message text and the first button's bottom-right pixel fall inside the card.
  TestHost host(0.625, {1250, 1125});
  Layer page;
  host.showLayer(page);
  MessageDialog dialog(MessageKind::Warning, L"The scenery could not be read.", L"Zelto");
  RecordingPainter painter(0.625);
  host.post([&] {
    host.paintAll(painter, {0, 0, 1250, 1125});
    dialog.end(1);
  });
  dialog.run(host);
  ASSERT_NE(painter.findText(L"Zelto"), nullptr);
  ASSERT_NE(painter.findText(L"OK"), nullptr);
  const PaintOp* text = painter.findText(L"The scenery could not be read.");
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(dialog.card().contains({text->rect.x, text->rect.y}));
  EXPECT_TRUE(dialog.card().contains({dialog.button(0).bounds().right() - 1, dialog.button(0).bounds().bottom() - 1}));
  EXPECT_EQ(painter.count(PaintOp::Kind::Image), 1);
  EXPECT_EQ(dialogButtonText(DialogResult::No), L"No");
}

}  // namespace
}  // namespace zelto::ui

// The viewpoints' name dialog, answered as the user would: typing into its field, Return, OK,
// Escape; an empty name is refused with a message and the dialog stays open.
#include <gtest/gtest.h>

#include "tests/pages/dialog_fixture.h"
#include "ui/keys.h"
#include "ui/pages/name_dialog.h"
#include "ui/recording_painter.h"

namespace zelto::ui {
namespace {

struct Fixture : testing::DialogFixture {
  void type(NameDialog& dialog, const std::wstring& text) {
    DialogFixture::type(text);
    EXPECT_EQ(dialog.field().text(), text);
  }
};

TEST(NameDialog, ReturnsTheNameAsViewpointsKeepItOrNothingWhenCancelled) {
  const struct {
    std::wstring typed;
    int key;
    std::optional<std::wstring> result;
  } cases[] = {
      {L"  Gate\t12 ", keys::kReturn, L"Gate 12"},
      {L"Gate", keys::kEscape, std::nullopt},
  };
  for (const auto& c : cases) {
    Fixture f;
    NameDialog dialog(4004, L"");
    f.host.post([&] {
      f.type(dialog, c.typed);
      f.host.keyDown(c.key);
    });
    EXPECT_EQ(dialog.ask(f.host), c.result);
  }
}

TEST(NameDialog, RefusesAnEmptyNameAndStaysOpen) {
  Fixture f;
  NameDialog dialog(4037, L"Seat");
  RecordingPainter painter(1.0);
  f.host.post([&] {
    f.host.paintAll(painter, {0, 0, 2000, 1800});
    EXPECT_EQ(f.host.fields.front()->text, L"Seat") << "the field starts with the current name";
    EXPECT_TRUE(f.host.fields.front()->focused) << "the user types at once";
    f.type(dialog, L" \t ");
    f.host.keyDown(keys::kReturn);  // refused: the message opens over the dialog
  });
  f.host.post([&] {
    EXPECT_NE(f.host.topLayer(), &dialog) << "the refusal shows over the dialog";
    f.host.keyDown(keys::kReturn);  // OK on the message
  });
  f.host.post([&] {
    EXPECT_EQ(f.host.topLayer(), &dialog);
    EXPECT_FALSE(dialog.ended());
    f.type(dialog, L"Pilot");
    f.host.keyDown(keys::kReturn);
  });
  EXPECT_EQ(dialog.ask(f.host), std::optional<std::wstring>(L"Pilot"));
  EXPECT_NE(painter.findText(L"Rename viewpoint"), nullptr);
  EXPECT_NE(painter.findText(L"Name:"), nullptr);
}

}  // namespace
}  // namespace zelto::ui

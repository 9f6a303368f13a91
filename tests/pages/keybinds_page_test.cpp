// The key bindings page on a window-less host: its hint, columns and rows, the buttons that
// apply to the selected row, and the user's actions through the real dialogs: a key pressed in
// Set a key, a binding removed from the menu, the reset question.
#include <gtest/gtest.h>

#include "input/hook_state.h"
#include "tests/pages/dialog_fixture.h"
#include "tests/pages/fake_capture_input.h"
#include "tests/pages/fake_keybinds.h"
#include "ui/keys.h"
#include "ui/pages/keybinds_page.h"
#include "ui/recording_painter.h"

namespace zelto::ui {
namespace {

// A page on the test host with a real EditingOwner, so Add, Remove and Reset run the real dialogs
// and change the fake model; the page sits 15 units in from the left of a 2000 by 1800 area.
struct PageFixture : testing::DialogFixture {
  testing::FakeKeybindsModel model;
  testing::FakeCaptureInput input;
  testing::EditingOwner owner;
  KeybindsPage& keybinds = owner.attach(model, page.add<KeybindsPage>(model, owner, input));
  PageFixture() {
    page.setBounds({0, 0, 2000, 1800});
    keybinds.setBounds({15, 0, 1970, 1770});
  }
  // The centre of a row of the table as it is scrolled now.
  Point rowCentre(int row) {
    const Rect r = keybinds.table().rowRect(row);
    // Checks that the hit test maps the centre back to the same row, so a click there lands on it.
    EXPECT_EQ(row, keybinds.table().rowAt({r.x + r.width / 2, r.y + r.height / 2}));
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // twice marks the press as a double click.
  void click(Point point, bool twice = false) {
    host.mouseDown(point, MouseButton::Left, twice);
    host.mouseUp(point, MouseButton::Left);
  }
  void click(Widget& widget) {
    const Rect& r = widget.bounds();
    click({r.x + r.width / 2, r.y + r.height / 2});
  }
};

// The page's requests as its owner hears them: what was asked, about which row.
struct RecordingOwner final : KeyBindingsOwner {
  // Pairs of request name and row; reset has no row, so it is recorded with -1.
  std::vector<std::pair<std::string, int>> requests;
  void addBinding(int row) override { requests.emplace_back("add", row); }
  void removeBinding(int row) override { requests.emplace_back("remove", row); }
  void editAxisSettings(int row) override { requests.emplace_back("axis settings", row); }
  void resetBindingsToDefaults() override { requests.emplace_back("reset", -1); }
};

// The page only reports: Space on each button and Return in the table reach the owner with the
// selected row, and the model never changes.
TEST(KeybindsPage, ReportsEachRequestAboutTheSelectedRowToItsOwner) {
  testing::DialogFixture f;
  testing::FakeKeybindsModel model;
  // Zoom's axis gets a binding so Remove and Axis settings are enabled on its row and their
  // presses are reported.
  model.lists.addAxis(input::kAxisZoom, {});
  testing::FakeCaptureInput input;
  RecordingOwner owner;
  KeybindsPage& keybinds = f.page.add<KeybindsPage>(model, owner, input);
  keybinds.setBounds({15, 0, 1970, 1770});
  const int axisRow = static_cast<int>(input::kCommandCount + input::kAxisZoom);
  keybinds.table().setSelected(axisRow);
  keybinds.refresh();
  for (TextButton* button : {&keybinds.addButton(), &keybinds.removeButton(), &keybinds.axisSettingsButton(),
                             &keybinds.resetButton()})
    f.press(*button, keys::kSpace);
  keybinds.table().setSelected(input::kPanLeft);
  f.press(keybinds.table(), keys::kReturn);  // a row confirmed is Add
  const std::vector<std::pair<std::string, int>> expected{
      {"add", axisRow}, {"remove", axisRow}, {"axis settings", axisRow}, {"reset", -1}, {"add", input::kPanLeft}};
  EXPECT_EQ(expected, owner.requests);
  EXPECT_EQ(0, model.saves) << "the owner decides what changes";
}

// Paints everything and looks for the headings, the buttons, a command name and a default key
// text, then checks for 30 rows.
TEST(KeybindsPage, ShowsTheHintTheColumnsAndARowPerCommandAndAxis) {
  PageFixture f;
  RecordingPainter painter(1.0);
  f.host.paintAll(painter, {0, 0, 2000, 1800});
  for (const std::wstring& text : {std::wstring(L"Command"), std::wstring(L"Keys"), std::wstring(L"Buttons"),
                                   std::wstring(L"Axis"), std::wstring(L"Shared with"), std::wstring(L"Add..."),
                                   std::wstring(L"Remove..."), std::wstring(L"Axis settings..."),
                                   std::wstring(L"Reset to defaults"), std::wstring(L"Move camera forward"),
                                   testing::keyText(0x26, input::kModShift)})
    EXPECT_NE(painter.findText(text), nullptr) << text;
  EXPECT_NE(painter.findText(L"Select a row and click Add... (or double-click it) to give a command a key, a mouse "
                             L"button, the wheel or a controller button, or to give an axis a controller axis."),
            nullptr);
  EXPECT_EQ(30, f.keybinds.table().rowCount());
  // The five column widths add up to the 1000-wide row, so the columns fill it exactly.
  const Rect row{0, 0, 1000, 90};
  const int widths[] = {290, 200, 210, 150, 150};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(widths[c], f.keybinds.table().columnRect(c, row).width) << c;
}

// Nothing is selected at first, so Add is off; then Remove needs a binding on the row, Axis
// settings needs an axis row with a binding, and Reset is always on.
TEST(KeybindsPage, TheButtonsFollowTheSelectedRow) {
  struct Case {
    int row;
    bool add, remove, axisSettings;
  };
  PageFixture f;
  f.model.lists.addAxis(input::kAxisZoom, {});
  f.keybinds.refresh();
  EXPECT_FALSE(f.keybinds.addButton().enabled());
  for (const Case& c : {Case{0, true, true, false}, Case{14, true, false, false},
                        Case{static_cast<int>(input::kCommandCount + input::kAxisRoll), true, false, false},
                        Case{static_cast<int>(input::kCommandCount + input::kAxisZoom), true, true, true}}) {
    f.keybinds.table().setSelected(c.row);
    f.keybinds.refresh();
    EXPECT_EQ(c.add, f.keybinds.addButton().enabled()) << c.row;
    EXPECT_EQ(c.remove, f.keybinds.removeButton().enabled()) << c.row;
    EXPECT_EQ(c.axisSettings, f.keybinds.axisSettingsButton().enabled()) << c.row;
    EXPECT_TRUE(f.keybinds.resetButton().enabled());
  }
}

TEST(KeybindsPage, DoubleClickingARowSetsAKeyPressedInTheDialog) {
  PageFixture f;
  f.keybinds.table().setSelected(input::kPanLeft);
  // The double click opens the Set a key dialog modally, so the posted callback runs while it is
  // open: key capture is on, and the capture message carries 'A'.
  f.host.post([&] {
    EXPECT_TRUE(f.input.keyCapture);
    f.host.appMessage(input::kCaptureMessage - 0x8010, 'A', 0);
  });
  f.click(f.rowCentre(input::kPanLeft), true);
  // Closing the dialog stops the capture.
  EXPECT_FALSE(f.input.keyCapture);
  EXPECT_EQ(1, f.model.saves);
  // 'A' is appended after Pan left's default key and saved once; the table text and the painted
  // page both show the new list.
  EXPECT_EQ((std::vector<input::KeyBinding>{{0x25, input::kModShift}, {'A', 0}}), f.model.lists.keys[input::kPanLeft]);
  const std::wstring keys = testing::keyText(0x25, input::kModShift) + L", " + testing::keyText('A');
  EXPECT_EQ(keys, keybindRows(f.model)[input::kPanLeft][kKeysColumn]);
  RecordingPainter painter(1.0);
  f.host.paintAll(painter, {0, 0, 2000, 1800});
  EXPECT_NE(painter.findText(keys), nullptr);
}

TEST(KeybindsPage, RemoveOpensAMenuOfTheRowsBindings) {
  PageFixture f;
  f.keybinds.table().setSelected(input::kZoomIn);
  f.keybinds.refresh();
  f.host.post([&] {
    for (int i = 0; i < 3; ++i) f.host.keyDown(keys::kDown);  // the two keys, Remove all
    f.host.keyDown(keys::kReturn);
  });
  f.click(f.keybinds.removeButton());
  // Remove all empties the row, and with no binding left Remove is disabled.
  EXPECT_TRUE(f.model.lists.keys[input::kZoomIn].empty());
  EXPECT_FALSE(f.keybinds.removeButton().enabled());
}

// N answers the question with no and saves nothing; Y restores the defaults, so Move camera
// forward gets its default key back.
TEST(KeybindsPage, ResetAsksFirst) {
  PageFixture f;
  f.model.lists.keys[input::kMoveForward].clear();
  f.host.post([&] { f.host.keyDown(keys::kN); });
  f.click(f.keybinds.resetButton());
  EXPECT_EQ(0, f.model.saves);
  f.host.post([&] { f.host.keyDown(keys::kY); });
  f.click(f.keybinds.resetButton());
  EXPECT_EQ(input::BindingLists::defaults(), f.model.lists);
  EXPECT_EQ(testing::keyText(0x26), keybindRows(f.model)[input::kMoveForward][kKeysColumn]);
}

}  // namespace
}  // namespace zelto::ui

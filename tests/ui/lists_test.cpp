/*
 * Exercises the list widgets through the test host: wheel scrolling handed from a list to its
 * enclosing scroll area, selection by click and keys with activation, percentage columns and
 * header hit-testing in a table, and an empty list's placeholder. The fixture's numbers drive
 * every offset the assertions expect.
 */
#include <gtest/gtest.h>

#include "tests/ui/test_host.h"
#include "ui/keys.h"
#include "ui/lists.h"
#include "ui/recording_painter.h"

namespace zelto::ui {
namespace {

using testing::TestHost;

// Records each activated row in order and counts selection changes.
struct Rows : WidgetListener {
  int changes = 0;
  std::vector<int> activated;
  void valueChanged(Widget&) override { ++changes; }
  void rowActivated(Widget&, int row) override { activated.push_back(row); }
};

std::vector<std::wstring> names(int n) {
  std::vector<std::wstring> out;
  for (int i = 0; i < n; ++i) out.push_back(L"Row " + std::to_wstring(i));
  return out;
}

// A list of 20 rows (90 px each at factor 1) showing 5, inside a scroll area.
struct ListFixture : ::testing::Test {
  TestHost host;
  Layer layer;
  Rows rows;
  ScrollArea* area;
  ItemList* list;
  ListFixture() {
    area = &layer.add<ScrollArea>();
    area->setBounds({0, 0, 600, 900});
    area->setContentHeight(1500);
    list = &area->add<ItemList>(&rows);
    list->setBounds({0, 0, 600, 450});
    list->setItems(names(20));
    host.showLayer(layer);
  }
};

// One notch of −120 scrolls 270 px, which is 3 rows, so row 3 is at the top. Once the list reaches
// 1350, further notches move the area to 600. A notch below the list, with both at their ends, is
// not handled.
TEST_F(ListFixture, WheelScrollsTheListUnderThePointerThenTheAreaAtItsEnd) {
  EXPECT_TRUE(host.wheel(-120, {100, 100}));
  EXPECT_EQ(list->scrollTop(), 270);
  EXPECT_EQ(list->firstVisibleRow(), 3);
  EXPECT_EQ(list->rowAt({100, 10}), 3);
  for (int i = 0; i < 10; ++i) host.wheel(-120, {100, 100});
  EXPECT_EQ(list->scrollTop(), 20 * 90 - 450);
  EXPECT_EQ(area->offset(), 600 - 0);  // the area took the wheel once the list was at its end
  EXPECT_FALSE(host.wheel(-120, {100, 700}));  // both at their ends
}

// y = 100 falls in row 1 (90..180), and the press with the double-click flag activates it. End
// selects row 19 and scrolls to 1350. The three changes are the click, End and Home. Shrinking the
// list to 2 rows drops the old selection.
TEST_F(ListFixture, SelectionByClickAndKeysScrollsIntoViewAndActivates) {
  host.mouseDown({100, 100}, MouseButton::Left, false);
  EXPECT_EQ(list->selected(), 1);
  host.mouseUp({100, 100}, MouseButton::Left);
  host.mouseDown({100, 100}, MouseButton::Left, true);
  host.mouseUp({100, 100}, MouseButton::Left);
  EXPECT_EQ(rows.activated, std::vector<int>{1});
  host.keyDown(keys::kEnd);
  EXPECT_EQ(list->selected(), 19);
  EXPECT_EQ(list->scrollTop(), 20 * 90 - 450);
  host.keyDown(keys::kHome);
  EXPECT_EQ(list->scrollTop(), 0);
  host.keyDown(keys::kReturn);
  EXPECT_EQ(rows.activated, (std::vector<int>{1, 0}));
  EXPECT_EQ(rows.changes, 3);
  list->setItems(names(2));  // selection beyond the rows is dropped
  host.keyDown(keys::kEnd);
  EXPECT_EQ(list->selected(), 1);
}

TEST(TableView, ColumnsByPercentAndRowsUnderTheHeader) {
  TestHost host;
  Layer layer;
  auto& table = layer.add<TableView>(std::vector<TableColumn>{{L"Command", 29}, {L"Keys", 20}, {L"Buttons", 21},
                                                                {L"Axis", 15}, {L"Shared with", 15}});
  table.setBounds({0, 0, 1000, 500});
  table.setRows({{L"Pan left", L"Left"}, {L"Pan right", L"Right"}});
  host.showLayer(layer);
  const Rect row{0, 0, 1000, 90};
  // Widths are percentages of 1000: column 1 starts at 290 with width 200, and column 4 starts at
  // 850 with width 150. The 70 px header makes y = 30 return −1 and y = 165 fall in row 1, whose
  // text is drawn at y = 160.
  EXPECT_EQ(table.columnRect(1, row), (Rect{290, 0, 200, 90}));
  EXPECT_EQ(table.columnRect(4, row), (Rect{850, 0, 150, 90}));
  EXPECT_EQ(table.rowAt({10, 30}), -1);  // the header
  EXPECT_EQ(table.rowAt({10, 70 + 95}), 1);
  RecordingPainter painter;
  table.paint(painter);
  ASSERT_NE(painter.findText(L"Shared with"), nullptr);
  ASSERT_NE(painter.findText(L"Right"), nullptr);
  EXPECT_EQ(painter.findText(L"Right")->rect.y, 70 + 90);
  // A clip depth of zero means every clip the paint pushed was popped.
  EXPECT_EQ(painter.clipDepth(), 0);
}

// An empty list paints its placeholder text, and Down is not handled because there is no row to
// select.
TEST(ItemList, EmptyListShowsItsText) {
  ItemList list;
  list.setBounds({0, 0, 600, 400});
  list.setEmptyText(L"No viewpoints yet");
  RecordingPainter painter;
  list.paint(painter);
  ASSERT_NE(painter.findText(L"No viewpoints yet"), nullptr);
  EXPECT_FALSE(list.keyDown(keys::kDown));
}

}  // namespace
}  // namespace zelto::ui

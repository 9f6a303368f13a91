// The viewpoints page against a model that records what the page asked for: what it shows, and
// which operation each click, button and menu item starts, as a user would reach them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/utf8.h"
#include "tests/pages/dialog_fixture.h"
#include "ui/keys.h"
#include "ui/pages/viewpoints_page.h"
#include "ui/popup.h"
#include "ui/recording_painter.h"

namespace zelto::ui {
namespace {

// Records each call as a string in the same format as action() below. view() returns `shown`.
class RecordingModel final : public ViewportsModel {
 public:
  ViewportsView shown;
  std::vector<std::string> calls;
  // What the model shows after the next call (the operation's outcome).
  std::optional<ViewportsView> afterCall;

  ViewportsView view() const override { return shown; }
  void viewpointAction(ViewpointAction action, ViewKind kind, std::size_t row) override {
    record("action " + std::to_string(static_cast<int>(action)) + " kind " +
           std::to_string(static_cast<int>(kind)) + " row " + std::to_string(row));
  }
  void saveCurrentPose() override { record("save"); }
  void exportViewpoints() override { record("export"); }
  void importViewpoints() override { record("import"); }
  void selectAirport(std::size_t row) override { record("airport " + std::to_string(row)); }
  void goToAirportCamera(std::size_t row) override { record("camera " + std::to_string(row)); }

 private:
  // If afterCall is set, it replaces `shown` after every recorded call, not only the first, so the
  // page's refresh after any operation shows the outcome.
  void record(std::string call) {
    calls.push_back(std::move(call));
    if (afterCall) shown = *afterCall;
  }
};

// Must build exactly the string that viewpointAction records, or the call expectations cannot
// match.
std::string action(ViewpointAction a, ViewKind kind, std::size_t row) {
  return "action " + std::to_string(static_cast<int>(a)) + " kind " + std::to_string(static_cast<int>(kind)) +
         " row " + std::to_string(row);
}

// Each list is given its rows, current row, empty text and addable flag. Interior has row 1
// (Panel) current, exterior is empty with its text, and static has no selection. The airport panel
// has no status text, airport row 0 selected and camera row 2 current.
ViewportsView sampleView() {
  ViewportsView v;
  v.aircraftLine = L"Aircraft: Cessna";
  v.lists[0] = {{L"Seat", L"Panel"}, 1, {}, true};
  v.lists[1] = {{}, -1, L"No viewpoints yet. Press + below, or right-click here, to add one.", true};
  v.lists[2] = {{L"Tower 1"}, -1, {}, true};
  v.saveLabel = L"Save 'Panel'";
  v.transferAllowed = true;
  v.airports = {{}, {L"LSZH  Zurich", L"LSZB  Bern"}, 0, {L"Tower", L"Runway 14", L"Runway 32"}, 2};
  return v;
}

// The page as a child of the window's bottom layer, laid out on the design area.
struct Fixture : testing::DialogFixture {
  RecordingModel model;
  ViewportsPage* page = nullptr;
  // Both the fixture's page layer and the viewpoints page are set to the 1970 x 1770 design area.
  explicit Fixture(ViewportsView v = sampleView()) {
    model.shown = std::move(v);
    page = &DialogFixture::page.add<ViewportsPage>(model);
    DialogFixture::page.setBounds({0, 0, 1970, 1770});
    page->setBounds({0, 0, 1970, 1770});
  }
  static Point centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
  // Returns the centre of a row: the list's top + row * rowHeight + rowHeight / 2. With the top at
  // 300 and rows 40 high, row 1 gives y 360.
  static Point rowPoint(ActionList& list, int row) {
    return {list.bounds().x + list.bounds().width / 2, list.bounds().y + row * list.rowHeight() + list.rowHeight() / 2};
  }
  // Moves the pointer to the point before pressing, as a real click would.
  void click(Point p, MouseButton button = MouseButton::Left) {
    host.mouseMove(p);
    host.mouseDown(p, button, false);
    host.mouseUp(p, button);
  }
  void click(Widget& w) { click(centre(w.bounds())); }
  RecordingPainter paint() {
    RecordingPainter painter(1.0);
    host.paintAll(painter, {0, 0, 2000, 1800});
    return painter;
  }
};

TEST(ViewportsPage, ShowsTheModelsLinesListsAndButtons) {
  Fixture f;
  PresetPanel& p = f.page->presets();
  EXPECT_EQ(p.aircraftLine().text(), L"Aircraft: Cessna");
  EXPECT_EQ(p.list(ViewKind::Interior).items(), (std::vector<std::wstring>{L"Seat", L"Panel"}));
  EXPECT_EQ(p.list(ViewKind::Interior).selected(), 1) << "the selected viewpoint is marked";
  EXPECT_TRUE(p.saveButton().visible());
  EXPECT_EQ(p.saveButton().text(), L"Save 'Panel'");
  const RecordingPainter painter = f.paint();
  for (const wchar_t* text : {L"Interior", L"Exterior", L"Static", L"Export", L"Import", L"Airport cameras",
                              L"No viewpoints yet. Press + below, or right-click here, to add one.", L"Runway 32"})
    EXPECT_NE(painter.findText(text), nullptr) << toUtf8(text);
  const Rect list = p.list(ViewKind::Exterior).bounds(), plus = p.addButton(ViewKind::Exterior).bounds();
  EXPECT_GE(plus.y, list.bottom()) << "the + button sits beneath its list";
  EXPECT_LE(list.bottom(), f.page->airports().bounds().y) << "the panels do not overlap";

  // With the save label empty, the save button is hidden. With transfer off, export and import are
  // disabled. With interior addable off, only the interior + is disabled; the static + stays
  // enabled.
  ViewportsView hidden = sampleView();
  hidden.saveLabel.clear();
  hidden.transferAllowed = false;
  hidden.aircraftLine = L"Aircraft: none identified yet.";
  hidden.lists[0].addable = false;
  f.model.shown = hidden;
  f.page->refresh();
  EXPECT_FALSE(p.saveButton().visible());
  EXPECT_FALSE(p.exportButton().enabled());
  EXPECT_FALSE(p.importButton().enabled());
  EXPECT_EQ(p.aircraftLine().text(), L"Aircraft: none identified yet.");
  EXPECT_FALSE(p.addButton(ViewKind::Interior).enabled());
  EXPECT_TRUE(p.addButton(ViewKind::Static).enabled());
}

// A refresh with an unchanged view must not add to the host's repaint count; adding one static row
// must add to it.
TEST(ViewportsPage, ARefreshThatChangesNothingRepaintsNothing) {
  Fixture f;
  f.paint();
  const int repaints = f.host.repaints;
  f.page->refresh();
  f.paint();
  EXPECT_EQ(f.host.repaints, repaints);
  f.model.shown.lists[2].rows.push_back(L"Apron");
  f.page->refresh();
  EXPECT_GT(f.host.repaints, repaints);
}

// afterCall is set before the first click, so every click leaves the model showing `after`. That
// view still has the interior and static rows that the later row clicks need.
TEST(ViewportsPage, ButtonsAndRowClicksStartTheirOperationsAndShowTheOutcome) {
  Fixture f;
  PresetPanel& p = f.page->presets();
  ViewportsView after = sampleView();
  after.lists[1].rows = {L"Wing"};
  f.model.afterCall = after;
  f.click(p.addButton(ViewKind::Exterior));
  EXPECT_EQ(p.list(ViewKind::Exterior).items(), std::vector<std::wstring>{L"Wing"}) << "refreshed after the add";
  f.click(p.saveButton());
  f.click(p.exportButton());
  f.click(p.importButton());
  // Clicking the row that is already selected still sends GoTo. A click at row 5, below the two
  // interior rows, sends nothing.
  f.click(Fixture::rowPoint(p.list(ViewKind::Interior), 1));  // the selected row goes there again
  f.click(Fixture::rowPoint(p.list(ViewKind::Static), 0));
  f.click(Fixture::rowPoint(p.list(ViewKind::Interior), 5));  // below the rows: nothing
  EXPECT_EQ(f.model.calls, (std::vector<std::string>{action(ViewpointAction::Add, ViewKind::Exterior, 0), "save",
                                                     "export", "import",
                                                     action(ViewpointAction::GoTo, ViewKind::Interior, 1),
                                                     action(ViewpointAction::GoTo, ViewKind::Static, 0)}));
}

// After row 0 is clicked, a refresh in which the model still names row 1 leaves row 0 marked. Once
// the model has named row 0 and then row 1, the list follows it to row 1.
TEST(ViewportsPage, AClickedRowStaysMarkedUntilTheModelNamesAnotherOne) {
  Fixture f;
  ActionList& interior = f.page->presets().list(ViewKind::Interior);
  f.click(Fixture::rowPoint(interior, 0));
  f.page->refresh();  // the camera has not echoed the new viewpoint yet
  EXPECT_EQ(interior.selected(), 0);
  f.model.shown.lists[0].current = 0;
  f.page->refresh();
  f.model.shown.lists[0].current = 1;  // stepped by a key
  f.page->refresh();
  EXPECT_EQ(interior.selected(), 1);
}

// A right-click on a row gives six items in this order: Add, Rename, Delete, SetKey, RemoveKey and
// EditCurves. A right-click below the rows gives only Add, sent with row 0. Escape sends nothing.
TEST(ViewportsPage, TheRowMenuOffersEveryOperationAndTheEmptyPartOnlyAdding) {
  const struct {
    int row;       // right-clicked row, -1 below the rows
    int item;      // chosen menu item, -1 dismissed
    std::size_t items;
    std::vector<std::string> calls;
  } cases[] = {
      {1, 0, 6, {action(ViewpointAction::Add, ViewKind::Interior, 1)}},
      {1, 1, 6, {action(ViewpointAction::Rename, ViewKind::Interior, 1)}},
      {0, 2, 6, {action(ViewpointAction::Delete, ViewKind::Interior, 0)}},
      {0, 3, 6, {action(ViewpointAction::SetKey, ViewKind::Interior, 0)}},
      {1, 4, 6, {action(ViewpointAction::RemoveKey, ViewKind::Interior, 1)}},
      {1, 5, 6, {action(ViewpointAction::EditCurves, ViewKind::Interior, 1)}},
      {-1, 0, 1, {action(ViewpointAction::Add, ViewKind::Interior, 0)}},
      {1, -1, 6, {}},
  };
  // A fresh fixture for each case keeps the recorded calls of one case out of the next.
  for (const auto& c : cases) {
    Fixture f;
    ActionList& list = f.page->presets().list(ViewKind::Interior);
    // Row 4 lies below the interior list's two rows and stands for the list's empty part.
    const Point at = c.row >= 0 ? Fixture::rowPoint(list, c.row) : Fixture::rowPoint(list, 4);
    // Posted before the right-click because the menu runs its own loop; the task runs inside that
    // loop. The menu has no highlight at first, so item n needs n + 1 Down presses.
    f.host.post([&] {
      auto* menu = dynamic_cast<PopupMenu*>(f.host.topLayer());
      ASSERT_NE(menu, nullptr);
      EXPECT_EQ(menu->list().count(), static_cast<int>(c.items));
      if (c.item < 0) {
        f.host.keyDown(keys::kEscape);
      } else {
        for (int i = 0; i <= c.item; ++i) f.host.keyDown(keys::kDown);
        f.host.keyDown(keys::kReturn);
      }
    });
    f.click(at, MouseButton::Right);
    EXPECT_EQ(f.model.calls, c.calls) << "row " << c.row << " item " << c.item;
  }
}

// Down selects the first static row and Return goes to it. The Apps key then opens that row's
// menu, where two Downs choose item 1, Rename.
TEST(ViewportsPage, TheMenuKeyOpensTheMenuOfTheSelectedRowAndReturnGoesThere) {
  Fixture f;
  ActionList& list = f.page->presets().list(ViewKind::Static);
  f.host.setFocus(&list);
  f.host.keyDown(keys::kDown);  // selects the first row
  f.host.keyDown(keys::kReturn);
  f.host.post([&] {
    ASSERT_NE(dynamic_cast<PopupMenu*>(f.host.topLayer()), nullptr);
    f.host.keyDown(keys::kDown);
    f.host.keyDown(keys::kDown);
    f.host.keyDown(keys::kReturn);
  });
  f.host.keyDown(keys::kApps);
  EXPECT_EQ(f.model.calls, (std::vector<std::string>{action(ViewpointAction::GoTo, ViewKind::Static, 0),
                                                     action(ViewpointAction::Rename, ViewKind::Static, 0)}));
}

TEST(ViewportsPage, TabGoesThroughTheControlsInReadingOrderAndSpaceUsesThem) {
  Fixture f;
  PresetPanel& p = f.page->presets();
  AirportPanel& a = f.page->airports();
  // Tab starts from no focus. The aircraft line is not in the order, and each list is followed by
  // its own + button.
  const std::vector<Widget*> order = {&p.saveButton(), &p.exportButton(), &p.importButton(),
                                      &p.list(ViewKind::Interior), &p.addButton(ViewKind::Interior),
                                      &p.list(ViewKind::Exterior), &p.addButton(ViewKind::Exterior),
                                      &p.list(ViewKind::Static), &p.addButton(ViewKind::Static),
                                      &a.airports(), &a.cameras()};
  for (Widget* expected : order) {
    f.host.keyDown(keys::kTab);
    EXPECT_EQ(f.host.focus(), expected);
  }
  // Space on a focused + button works as a click: it adds to the static list with row 0.
  f.host.setFocus(&p.addButton(ViewKind::Static));
  f.host.keyDown(keys::kSpace);
  EXPECT_EQ(f.model.calls, std::vector<std::string>{action(ViewpointAction::Add, ViewKind::Static, 0)});
}

// The camera row marked at start comes from the view's current camera (2), not from a click.
TEST(ViewportsPage, AirportRowsSelectTheAirportAndCameraRowsGoToTheCamera) {
  Fixture f;
  AirportPanel& a = f.page->airports();
  EXPECT_EQ(a.airports().selected(), 0);
  EXPECT_EQ(a.cameras().selected(), 2) << "the camera the view looks through is marked";
  f.click(Fixture::rowPoint(a.airports(), 1));
  f.click(Fixture::rowPoint(a.cameras(), 0));
  EXPECT_EQ(f.model.calls, (std::vector<std::string>{"airport 1", "camera 0"}));
}

// With a status text, both airport lists have no rows and the text is painted instead. A refresh
// without the text brings back the two airport rows.
TEST(ViewportsPage, AnAirportStatusTextStandsInPlaceOfTheLists) {
  ViewportsView v = sampleView();
  v.airports.statusText = L"Reading FS2004's airports (once): 42%...";
  Fixture f(v);
  AirportPanel& a = f.page->airports();
  EXPECT_EQ(a.airports().rowCount(), 0);
  EXPECT_EQ(a.cameras().rowCount(), 0);
  EXPECT_NE(f.paint().findText(L"Reading FS2004's airports (once): 42%..."), nullptr);
  f.model.shown = sampleView();
  f.page->refresh();
  EXPECT_EQ(a.airports().rowCount(), 2);
}

}  // namespace
}  // namespace zelto::ui

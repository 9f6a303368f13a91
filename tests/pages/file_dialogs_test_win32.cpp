// Export and import through the system's own file dialogs, answered from another thread as a
// user would answer them (a path typed into the file name box, then Save or Open, or Cancel):
// one aircraft's viewpoints exported, then imported into another aircraft by adding and by
// replacing.
#include <windows.h>

#include <gtest/gtest.h>

#include "resources/strings.h"
#include "tests/support/file_dialog_answer_win32.h"
#include "tests/viewpoints/operations_fixture.h"
#include "ui/pages/file_dialogs_win32.h"

namespace zelto {
namespace {

using test::FileDialogAnswer;

// The scripted dialogs, except that file paths come from the system's dialogs.
class SystemPathDialogs final : public ViewpointDialogs {
 public:
  // Every question except the two path questions is passed to the scripted dialogs, so scripted
  // answers and the record of shown texts still apply.
  explicit SystemPathDialogs(test::ScriptedDialogs& scripted) : scripted_(scripted) {}
  void show(const std::wstring& text) override { scripted_.show(text); }
  std::optional<std::wstring> askName(unsigned id, const std::wstring& c) override { return scripted_.askName(id, c); }
  bool askYesNo(const std::wstring& q) override { return scripted_.askYesNo(q); }
  std::optional<ViewpointTrigger> askTrigger(const std::wstring& n) override { return scripted_.askTrigger(n); }
  std::optional<ViewpointGlide> askGlide(const Viewpoint& v) override { return scripted_.askGlide(v); }
  ImportMode askImportMode(const std::wstring& q) override { return scripted_.askImportMode(q); }
  // Save and open paths come from ui::SystemFileDialogs, and FileDialogAnswer answers those
  // dialogs.
  std::optional<std::wstring> askSavePath(const FileDialogRequest& r) override { return system_.askSavePath(r); }
  std::optional<std::wstring> askOpenPath(const FileDialogRequest& r) override { return system_.askOpenPath(r); }

 private:
  test::ScriptedDialogs& scripted_;
  ui::SystemFileDialogs system_;
};

// The fixture adds a second ViewpointOperations that shares the base fixture's store and camera
// but asks through systemDialogs.
class SystemFileDialogsTest : public test::ViewpointOperationsTest {
 protected:
  void SetUp() override {
    ViewpointOperationsTest::SetUp();
    // The bindings source always returns the default lists.
    systemOps.emplace(*store, camera, systemDialogs, [] { return input::BindingLists::defaults(); });
    systemOps->setSurroundings(surroundings);
  }
  // refresh() follows the load so that systemOps sees the newly loaded aircraft.
  void reload(const std::wstring& aircraft) {
    loadAircraft(aircraft);
    systemOps->refresh();
  }

  // systemDialogs forwards to the fixture's `dialogs`, so `dialogs.shown` and `dialogs.modes`
  // serve both operations objects.
  SystemPathDialogs systemDialogs{dialogs};
  // This is an optional because it can only be built in SetUp, after the base SetUp has created
  // the store.
  std::optional<ViewpointOperations> systemOps;
};

TEST_F(SystemFileDialogsTest, ExportedViewpointsAreImportedIntoAnotherAircraftByAddingAndByReplacing) {
  reload(L"plane");
  Viewpoint seat = test::namedViewpoint(ViewKind::Interior, L"Seat");
  seat.hasKey = true;
  // This is the same key that gate is given below, so the import meets a key already in use.
  seat.key = {0x31, 0};
  seed(ViewKind::Interior, {seat});
  seed(ViewKind::Exterior, {test::namedViewpoint(ViewKind::Exterior, L"Wing")});
  const std::wstring exported = path("shared.cam");
  {
    // The answer waits for a dialog titled with string 4404 formatted with the aircraft name, and
    // answers it with `exported`. found() reports whether such a dialog appeared.
    FileDialogAnswer answer(formatString(4404, L"plane"), exported);
    systemOps->exportViewpoints();
    EXPECT_TRUE(answer.found()) << "the save dialog is titled with the aircraft's name";
  }
  ASSERT_TRUE(std::filesystem::exists(exported));
  // After a successful export, the last text shown is string 4408 with the aircraft name and the
  // path.
  EXPECT_EQ(dialogs.shown.back(), toUtf8(formatString(4408, L"plane", exported.c_str())));

  // The other aircraft gets "seat" in lowercase with the same key, so both the name and the key
  // clash with the file's Seat.
  reload(L"other");
  Viewpoint gate = test::namedViewpoint(ViewKind::Interior, L"seat");
  gate.hasKey = true;
  gate.key = {0x31, 0};  // the same key as the file's Seat
  seed(ViewKind::Interior, {gate});
  // The import asks its mode once, and the script answers Add.
  dialogs.modes = {{ImportMode::Add, {}}};
  {
    FileDialogAnswer answer(formatString(4405, L"other"), exported);
    systemOps->importViewpoints();
    EXPECT_TRUE(answer.found());
  }
  // Adding keeps the aircraft's "seat" and renames the file's Seat to "Seat (2)", so names are
  // compared without regard to case.
  EXPECT_EQ(namesInFile(aircraftFile("other"), ViewKind::Interior), (std::vector<std::string>{"seat", "Seat (2)"}));
  EXPECT_FALSE(store->viewpoints(ViewKind::Interior)[1].hasKey) << "the key the aircraft uses already is left off";
  EXPECT_EQ(namesInFile(aircraftFile("other"), ViewKind::Exterior), std::vector<std::string>{"Wing"});
  // The report joins string 4412, with the path, and string 4413.
  EXPECT_EQ(dialogs.shown.back(), toUtf8(formatString(4412, exported.c_str()) + std::wstring(stringText(4413))));

  // The same file is imported again, this time answering Replace.
  dialogs.modes = {{ImportMode::Replace, {}}};
  {
    FileDialogAnswer answer(formatString(4405, L"other"), exported);
    systemOps->importViewpoints();
  }
  // Replace drops the aircraft's own "seat" and leaves only the file's Seat.
  EXPECT_EQ(namesInFile(aircraftFile("other"), ViewKind::Interior), std::vector<std::string>{"Seat"});
  EXPECT_TRUE(store->viewpoints(ViewKind::Interior)[0].hasKey) << "replacing keeps the file's keys";
}

TEST_F(SystemFileDialogsTest, CancellingTheDialogWritesAndSaysNothing) {
  reload(L"plane");
  seed(ViewKind::Interior, {test::namedViewpoint(ViewKind::Interior, L"Seat")});
  {
    // An empty answer cancels the dialog, and the same holds for the open dialog below.
    FileDialogAnswer answer(formatString(4404, L"plane"), L"");
    systemOps->exportViewpoints();
    EXPECT_TRUE(answer.found());
  }
  {
    FileDialogAnswer answer(formatString(4405, L"plane"), L"");
    systemOps->importViewpoints();
    EXPECT_TRUE(answer.found());
  }
  // Cancelling either dialog shows no message at all.
  EXPECT_TRUE(dialogs.shown.empty());
  // The temporary folder holds nothing but the data folder, so no export file was written.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1) << "only the data folder";
}

}  // namespace
}  // namespace zelto

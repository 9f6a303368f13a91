/*
 * Tests the view-name rows and how menu items are relabelled between the simulator's texts and the
 * module's own names. It also covers recording command identifiers and mapping them back to view
 * modes, the bounded list of relabelled menus, telling menu picks apart from other commands, and
 * listing and describing incompatible modules found in a folder. `makeViewNames` starts with only
 * the module's own texts; `simulatorNames` adds the simulator's texts as if they had been found,
 * and most relabel cases run against it.
 */
#include "module/view_entries.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "module/incompatible_modules.h"

namespace zelto::module {
namespace {

// The gaps are deliberate: row 0 has both the menu and the string form, row 1 only the menu form,
// and row 2 only the string form. The cases below rely on exactly these gaps.
ViewNames simulatorNames() {
  ViewNames names = makeViewNames();
  names.rows[0].menuText = L"&Virtual Cockpit";
  names.rows[0].stringText = L"Virtual Cockpit";
  names.rows[1].menuText = L"&Spot Plane";
  names.rows[2].stringText = L"Tower";  // no menu item for this row
  return names;
}

TEST(ViewNames, OwnNamesAndStrings) {
  const ViewNames names = makeViewNames();
  EXPECT_EQ(L"Interior (Zelto)", names.rows[0].ownName);
  EXPECT_EQ(L"&Exterior (Zelto)", names.rows[1].ownStringText);
  EXPECT_EQ(L"Static (Zelto)", names.rows[2].ownName);
  // With no simulator text filled in, no row counts as found. Filling in any one text makes
  // `anyRowFound` true.
  EXPECT_FALSE(anyRowFound(names));
  EXPECT_TRUE(anyRowFound(simulatorNames()));
  EXPECT_EQ(2u, kViewEntries[0].viewMode);
  EXPECT_EQ(4u, kViewEntries[1].viewMode);
  EXPECT_EQ(3u, kViewEntries[2].viewMode);
}

TEST(ViewNames, RelabelFollowsFreshness) {
  const ViewNames names = simulatorNames();
  // An item in a simulator menu form becomes the row's plain own name when the pose is fresh, and
  // an item in the string form becomes the own name with its &. A stale pose maps each own form
  // back to the simulator text of the same form. Matching is exact, so a different case, a
  // trailing space or an empty item matches no row.
  struct Case {
    const wchar_t* item;
    bool fresh;
    int row;               // -1: no match
    const wchar_t* wanted;
  } cases[] = {
      {L"&Virtual Cockpit", true, 0, L"Interior (Zelto)"},
      {L"&Virtual Cockpit", false, 0, L"&Virtual Cockpit"},
      {L"Interior (Zelto)", false, 0, L"&Virtual Cockpit"},  // stale: back to the simulator's
      {L"Interior (Zelto)", true, 0, L"Interior (Zelto)"},
      {L"Virtual Cockpit", true, 0, L"&Interior (Zelto)"},    // the string form
      {L"&Interior (Zelto)", false, 0, L"Virtual Cockpit"},
      {L"&Spot Plane", true, 1, L"Exterior (Zelto)"},
      {L"Tower", true, 2, L"&Static (Zelto)"},
      {L"Static (Zelto)", true, -1, nullptr},  // row 2 has no menu text to match against
      {L"&virtual cockpit", true, -1, nullptr},   // case-sensitive
      {L"&Virtual Cockpit ", true, -1, nullptr},  // length-sensitive
      {L"", true, -1, nullptr},
  };
  for (const Case& c : cases) {
    // Each wchar_t is narrowed to a char one by one, which is only meant for labelling these ASCII
    // items in the failure output.
    SCOPED_TRACE(std::string(c.item, c.item + std::wcslen(c.item)));
    const auto decision = relabelItem(names, c.item, c.fresh);
    // A row of -1 means `relabelItem` must return no decision at all, not a decision that keeps
    // the text.
    if (c.row < 0) {
      EXPECT_FALSE(decision.has_value()) << c.row;
      continue;
    }
    ASSERT_TRUE(decision.has_value());
    EXPECT_EQ(c.row, decision->row);
    EXPECT_EQ(std::wstring(c.wanted), *decision->wantedText);
  }
}

// Without simulator texts, neither an empty item nor an own name may match, so an empty item must
// not equal an unfilled simulator text.
TEST(ViewNames, EmptySimulatorTextsNeverMatch) {
  const ViewNames names = makeViewNames();
  EXPECT_FALSE(relabelItem(names, L"", true).has_value());
  EXPECT_FALSE(relabelItem(names, L"Interior (Zelto)", true).has_value());
}

// `addCommandId` returns true only when it records the identifier. It refuses the invalid
// identifier, refuses a duplicate within the row, and refuses a fifth identifier once four are
// held.
TEST(ViewNames, CommandIdsKeepAtMostFourDistinctValid) {
  ViewNamesRow row;
  EXPECT_FALSE(addCommandId(row, kInvalidCommandId));
  EXPECT_TRUE(addCommandId(row, 40001));
  EXPECT_FALSE(addCommandId(row, 40001));
  EXPECT_TRUE(addCommandId(row, 40002));
  EXPECT_TRUE(addCommandId(row, 40003));
  EXPECT_TRUE(addCommandId(row, 40004));
  EXPECT_FALSE(addCommandId(row, 40005));  // a fifth identifier is not recorded
  EXPECT_EQ(4, row.commandCount);
  EXPECT_EQ(40004u, row.commandIds[3]);
}

TEST(ViewNames, PickedCommandGivesTheRowsViewMode) {
  ViewNames names = makeViewNames();
  addCommandId(names.rows[1], 7);
  addCommandId(names.rows[2], 9);
  // Command 7 is in both rows 1 and 2. The first row in order wins, so 7 gives row 1's mode 4,
  // while 9 is only in row 2 and gives 3.
  addCommandId(names.rows[2], 7);  // rows are searched in order
  EXPECT_EQ(4u, viewModeForCommand(names, 7));
  EXPECT_EQ(3u, viewModeForCommand(names, 9));
  EXPECT_FALSE(viewModeForCommand(names, 8).has_value());
}

TEST(RelabelledMenusTest, StaysBoundedDroppingGoneMenusFirstThenTheOldest) {
  RelabelledMenus menus;
  for (std::uintptr_t m = 1; m <= 1000; ++m) {  // each opening a new menu, none destroyed
    // The predicate says whether a remembered handle is still a menu. Here every one is, so only
    // age can decide what is dropped, and the newest kCapacity handles remain.
    menus.remember(m, [](std::uintptr_t) { return true; });
  }
  EXPECT_EQ(RelabelledMenus::kCapacity, menus.menus().size());
  EXPECT_EQ(1000 - RelabelledMenus::kCapacity + 1, menus.menus().front()) << "the oldest went";

  menus.clear();
  const std::vector<std::uintptr_t> alive = {1, 3};
  auto stillAMenu = [&](std::uintptr_t m) { return std::find(alive.begin(), alive.end(), m) != alive.end(); };
  // The list is filled to capacity while only 1 and 3 still exist. Remembering 1 again adds
  // nothing; remembering 100 on a full list removes every gone handle instead of only the oldest,
  // keeping the survivors in their order.
  for (std::uintptr_t m = 1; m <= RelabelledMenus::kCapacity; ++m) menus.remember(m, stillAMenu);
  menus.remember(1, stillAMenu);  // known already
  menus.remember(100, stillAMenu);
  EXPECT_EQ((std::vector<std::uintptr_t>{1, 3, 100}), menus.menus()) << "the gone ones made room";
  menus.forget(3);
  EXPECT_EQ((std::vector<std::uintptr_t>{1, 100}), menus.menus());
}

TEST(MenuPicks, OnlyMenuCommandsWithoutControl) {
  EXPECT_EQ(0x1234u, pickFromReturnedCall(kCommandMessage, 0x1234, 0));
  // A command counts as a menu pick only when the high word of its third argument is zero and its
  // last argument is zero. 0x10001234 fails the first rule and 0x5678 the second.
  EXPECT_FALSE(pickFromReturnedCall(kCommandMessage, 0x10001234, 0));  // accelerator / control
  EXPECT_FALSE(pickFromReturnedCall(kCommandMessage, 0x1234, 0x5678));
  EXPECT_FALSE(pickFromReturnedCall(0x0112, 0x1234, 0));
  EXPECT_EQ(0x1234u, pickFromRetrievedMessage(true, kCommandMessage, 0x1234, 0));
  // The retrieved-message form also needs its first argument true, so a message that was only
  // peeked at is never taken as a pick.
  EXPECT_FALSE(pickFromRetrievedMessage(false, kCommandMessage, 0x1234, 0));  // only peeked
  EXPECT_FALSE(pickFromRetrievedMessage(true, kCommandMessage, 0x00011234, 0));
  EXPECT_FALSE(pickFromRetrievedMessage(true, kCommandMessage, 0x1234, 1));
}

TEST(IncompatibleModules, ListsPresentFilesInOrder) {
  auto present = [](std::initializer_list<const wchar_t*> files) {
    std::vector<std::wstring> paths;
    for (const wchar_t* f : files) paths.push_back(std::wstring(L"C:\\FS9\\Modules\\") + f);
    // The predicate answers true only for full paths under the folder with a listed file name,
    // standing in for a file-existence check.
    return [paths](const std::wstring& path) {
      for (const std::wstring& p : paths) {
        if (p == path) return true;
      }
      return false;
    };
  };
  const std::wstring folder = L"C:\\FS9\\Modules\\";
  EXPECT_EQ(L"", presentIncompatibleModules(folder, present({})));
  EXPECT_EQ(L"FSRecorder_FS9.dll",
            presentIncompatibleModules(folder, present({L"FSRecorder_FS9.dll"})));
  // The files are passed in the other order, so the output follows the module's own list order
  // rather than the order in which they were found, joined with ", ". With none present the result
  // is empty.
  EXPECT_EQ(L"F1_view.dll, ActiveCamera2004.dll",
            presentIncompatibleModules(folder, present({L"ActiveCamera2004.dll", L"F1_view.dll"})));
  EXPECT_EQ(
      L"The following modules are present in FS9's modules folder: FSRecorder_FS9.dll. These "
      L"modules are incompatible with Zelto and must be uninstalled before using Zelto. Zelto "
      L"will now unload.",
      incompatibleModulesMessage(L"FSRecorder_FS9.dll"));
}

}  // namespace
}  // namespace zelto::module

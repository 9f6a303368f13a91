// The key bindings editor: the table's cells, the add flow's checks and questions, removing one
// binding or all of a row, the axis settings and the reset, each saved once when it changed and
// not at all when the user backs out.
#include <gtest/gtest.h>

#include "tests/pages/fake_capture_input.h"
#include "tests/pages/fake_keybinds.h"
#include "ui/pages/keybinds_editor.h"

namespace zelto::ui {
namespace {

using testing::buttonTrigger;
using testing::FakeKeybindsModel;
using testing::keyText;
using testing::keyTrigger;
using testing::ScriptedKeybindsDialogs;

// Axis rows come after every command row, so an axis's row is the command count plus the axis
// index; the tests pass such rows to the editor and index keybindRows with them.
constexpr int kRowOf(unsigned axis) { return static_cast<int>(input::kCommandCount + axis); }

// Builds a binding on one fixed controller with deadzone 10, so two calls with the same axis and
// flags compare equal and can serve as expected values; highZone is not set here, so tests that
// tune it change it afterwards.
input::AxisBinding stickAxis(std::uint16_t axis, std::uint8_t flags = 0) {
  input::AxisBinding binding;
  binding.vendorId = 0x06A3;
  binding.productId = 0x0762;
  binding.axis = axis;
  binding.deadzone = 10;
  binding.flags = flags;
  return binding;
}

// The editor is declared last because members are built in declaration order and it is given the
// model and the dialogs, which must exist first; each test makes a fresh fixture, so saves and
// scripted answers never carry over.
struct EditorFixture {
  FakeKeybindsModel model;
  ScriptedKeybindsDialogs dialogs;
  KeybindsEditor editor{model, dialogs};
};

// Each row holds command, keys, buttons, axis and shared with: command rows leave the axis cell
// empty, axis rows leave the key and button cells empty, and an empty list shows as (none).
TEST(KeybindsEditor, RowsShowEachCommandAndAxisWithItsBindingsAndWhatSharesThem) {
  EditorFixture f;
  f.model.lists.addKey(input::kNextViewpoint, {0x26, 0});  // the Up arrow also steps viewpoints
  f.model.lists.addButton(input::kPanLeft, {0, 0, 0, 131, 0});
  // Forward/back and tilt get the same stick axis with the same flags, so each axis row names the
  // other under shared with.
  f.model.lists.addAxis(input::kAxisForwardBack, stickAxis(1, input::kAxisReverse));
  f.model.lists.addAxis(input::kAxisZoom, stickAxis(6, input::kAxisSlider | input::kAxisReverse));
  f.model.lists.addAxis(input::kAxisTiltUpDown, stickAxis(1, input::kAxisReverse));
  // Seat takes the same key as Next viewpoint and Wing the same button as Pan left, so each
  // appears in the shared column of those rows.
  f.model.viewpoints = {{L"Seat", input::KeyBinding{0x26, 0}, std::nullopt},
                        {L"Wing", std::nullopt, input::ButtonBinding{0, 0, 0, 131, 0}}};
  const auto rows = keybindRows(f.model);
  // 30 rows: every command, then every axis.
  ASSERT_EQ(30u, rows.size());
  using Row = std::vector<std::wstring>;
  // Move camera forward keeps its default Up and lists Next viewpoint and the viewpoint Seat,
  // which use that key too.
  EXPECT_EQ((Row{L"Move camera forward", keyText(0x26), L"(none)", L"", L"Next viewpoint, the viewpoint 'Seat'"}), rows[0]);
  EXPECT_EQ((Row{L"Roll camera left", keyText(0x25, input::kModCtrl), L"(none)", L"", L"(none)"}), rows[6]);
  EXPECT_EQ((Row{L"Zoom in", keyText(0xBB) + L", " + keyText(0x6B), L"(none)", L"", L"(none)"}), rows[8]);
  // A button on vendor and product zero is named with the expected Xbox controller text, and its
  // use by Wing is listed.
  EXPECT_EQ((Row{L"Pan left", keyText(0x25, input::kModShift), L"Xbox controller: D-pad left", L"", L"the viewpoint 'Wing'"}),
            rows[12]);
  // Sharing shows from both sides: Next viewpoint names Move camera forward in turn.
  EXPECT_EQ((Row{L"Next viewpoint", keyText(0x26), L"(none)", L"", L"Move camera forward, the viewpoint 'Seat'"}),
            rows[16]);
  EXPECT_EQ((Row{L"Mouse look", L"Middle mouse button", L"(none)", L"", L"(none)"}), rows[22]);
  // Flags show in brackets after the axis name, kAxisReverse as reversed and kAxisSlider as
  // slider; axis 1 is named Y axis and axis 6 Slider 1.
  EXPECT_EQ((Row{L"Move forward/back", L"", L"", L"Controller 06A3:0762: Y axis (reversed)", L"Tilt up/down"}),
            rows[kRowOf(input::kAxisForwardBack)]);
  EXPECT_EQ((Row{L"Move left/right", L"", L"", L"(none)", L"(none)"}), rows[kRowOf(input::kAxisLeftRight)]);
  EXPECT_EQ((Row{L"Zoom in/out", L"", L"", L"Controller 06A3:0762: Slider 1 (slider, reversed)", L"(none)"}),
            rows[kRowOf(input::kAxisZoom)]);
}

// With two connected controllers of the same vendor and product, the binding's instance picks the
// device entry and its name: instance 1 is shown as #2 and button 2 as Button 3, with Ctrl as a
// prefix.
TEST(KeybindsEditor, ConnectedControllersNameTheirBindings) {
  EditorFixture f;
  f.model.lists.addButton(input::kZoomIn, {0x06A3, 0x0762, 1, 2, input::kModCtrl});
  input::ControllerDevice first, second;
  first.vendorId = second.vendorId = 0x06A3;
  first.productId = second.productId = 0x0762;
  second.instance = 1;
  first.name = second.name = L"Flight Stick";
  f.model.devices = {first, second};
  EXPECT_EQ(L"Ctrl+Flight Stick #2: Button 3", keybindRows(f.model)[input::kZoomIn][2]);
}

// Each case scripts one capture result and the answers to any question; shown records every
// message in order, and a binding is saved once only when it is added.
TEST(KeybindsEditor, AddingATriggerToACommand) {
  struct Case {
    const char* what;
    unsigned command;
    std::optional<ViewpointTrigger> trigger;
    std::deque<bool> answers;
    std::vector<std::wstring> shown;
    bool added;
  };
  const ViewpointTrigger up = keyTrigger(0x26, 0, L"Up");
  const ViewpointTrigger wheelUp = keyTrigger(input::kKeyWheelUp, 0, L"Mouse wheel up");
  const ViewpointTrigger j = keyTrigger('J', input::kModAlt, L"Alt+J");
  const ViewpointTrigger pad = buttonTrigger({0, 0, 0, 0, 0}, L"Xbox controller: A");
  // The question asked when Up, already on Move camera forward and the viewpoint Seat, is given to
  // Pan up; it names every current use.
  const std::wstring upShared =
      L"Up is already used for: Move camera forward, the viewpoint 'Seat'.\n\nIf you keep it, it does both. "
      L"Use it for \x22Pan up\x22 as well?";
  // A nullopt trigger is a cancelled capture; the wheel is refused for a held command but accepted
  // for zooming and for stepping viewpoints.
  const Case cases[] = {
      {"cancelled", input::kPanUp, std::nullopt, {}, {}, false},
      {"a new key", input::kPanUp, j, {}, {}, true},
      {"a controller button", input::kNextViewpoint, pad, {}, {}, true},
      {"the wheel cannot be held",
       input::kMoveForward,
       wheelUp,
       {},
       {L"The mouse wheel cannot be held down, so it cannot do \x22Move camera forward\x22. It can zoom, and do the "
        L"commands that act once per press."},
       false},
      {"the wheel may zoom", input::kZoomIn, wheelUp, {}, {}, true},
      {"the wheel may step viewpoints", input::kNextViewpoint, wheelUp, {}, {}, true},
      {"already there", input::kMoveForward, up, {}, {L"Up is already bound to \x22Move camera forward\x22."}, false},
      {"shared, declined", input::kPanUp, up, {false}, {upShared}, false},
      {"shared, agreed", input::kPanUp, up, {true}, {upShared}, true},
  };
  for (const Case& c : cases) {
    EditorFixture f;
    // Seat holds Up so that the sharing question lists a viewpoint next to the command.
    f.model.viewpoints = {{L"Seat", input::KeyBinding{0x26, 0}, std::nullopt}};
    f.dialogs.triggers = {c.trigger};
    f.dialogs.answers = c.answers;
    const input::BindingLists before = f.model.lists;
    f.editor.addBinding(static_cast<int>(c.command));
    EXPECT_EQ(c.shown, f.dialogs.shown) << c.what;
    // An empty answer queue means every scripted answer was used, so each expected question was
    // asked.
    EXPECT_TRUE(f.dialogs.answers.empty()) << c.what;
    EXPECT_EQ(c.added ? 1 : 0, f.model.saves) << c.what;
    // Refusing, declining or cancelling must leave the whole binding lists as they were and save
    // nothing.
    if (!c.added) {
      EXPECT_EQ(before, f.model.lists) << c.what;
      continue;
    }
    // A new trigger goes at the end of the command's key or button list.
    if (c.trigger->isButton) {
      EXPECT_EQ(c.trigger->button, f.model.lists.buttons[c.command].back()) << c.what;
    } else {
      EXPECT_EQ(c.trigger->key, f.model.lists.keys[c.command].back()) << c.what;
    }
    EXPECT_EQ(before.keys[input::kMoveForward], f.model.lists.keys[input::kMoveForward]) << c.what;  // sharing keeps it
  }
}

// An axis capture leads straight into the settings dialog, which receives the captured binding and
// its display name; the settings result replaces the captured binding, and each step saves.
TEST(KeybindsEditor, AnAddedAxisGoesOnToItsSettings) {
  EditorFixture f;
  input::AxisBinding tuned = stickAxis(6, input::kAxisSlider);
  tuned.highZone = 5;
  f.dialogs.axes = {stickAxis(6)};
  f.dialogs.settings = {tuned};
  f.editor.addBinding(kRowOf(input::kAxisZoom));
  EXPECT_EQ(std::vector<input::AxisBinding>{stickAxis(6)}, f.dialogs.settingsAsked);
  EXPECT_EQ(std::vector<std::wstring>{L"Controller 06A3:0762: Slider 1"}, f.dialogs.settingsNames);
  EXPECT_EQ(std::vector<input::AxisBinding>{tuned}, f.model.lists.axes[input::kAxisZoom]);
  EXPECT_EQ(2, f.model.saves);  // the capture, then its settings

  // Cancelling the settings keeps the captured binding as it came.
  EditorFixture g;
  g.dialogs.axes = {stickAxis(0)};
  // A nullopt from the settings dialog is a cancelled dialog.
  g.dialogs.settings = {std::nullopt};
  g.editor.addBinding(kRowOf(input::kAxisLeftRight));
  EXPECT_EQ(std::vector<input::AxisBinding>{stickAxis(0)}, g.model.lists.axes[input::kAxisLeftRight]);
  EXPECT_EQ(1, g.model.saves);
}

// The capture is matched by device and axis number, not flags: the reversed capture on
// Forward/back is refused as already bound, while the same axis on Tilt asks first, declined once
// and then agreed.
TEST(KeybindsEditor, AnAxisAlreadyUsedIsRefusedOnItsOwnAxisAndSharedOnlyWhenAgreed) {
  EditorFixture f;
  f.model.lists.addAxis(input::kAxisForwardBack, stickAxis(1));
  // Three captures for three adds: the first on Forward/back itself, the other two on Tilt.
  f.dialogs.axes = {stickAxis(1, input::kAxisReverse), stickAxis(1), stickAxis(1)};
  f.dialogs.answers = {false, true};
  f.dialogs.settings = {std::nullopt};
  f.editor.addBinding(kRowOf(input::kAxisForwardBack));
  f.editor.addBinding(kRowOf(input::kAxisTiltUpDown));
  // Neither the refusal nor the declined question saves.
  EXPECT_EQ(0, f.model.saves);
  f.editor.addBinding(kRowOf(input::kAxisTiltUpDown));
  // The agreed add saves once; the settings dialog then returns nullopt, so there is no second
  // save.
  EXPECT_EQ(1, f.model.saves);
  EXPECT_EQ(1u, f.model.lists.axes[input::kAxisTiltUpDown].size());
  // Three messages: the refusal and the same question twice; only the first two are checked.
  ASSERT_EQ(3u, f.dialogs.shown.size());
  EXPECT_EQ(L"Controller 06A3:0762: Y axis is already bound to \x22Move forward/back\x22.", f.dialogs.shown[0]);
  EXPECT_EQ(L"Controller 06A3:0762: Y axis is already used for: Move forward/back.\n\nIf you keep it, it does both. "
            L"Use it for \x22Tilt up/down\x22 as well?",
            f.dialogs.shown[1]);
}

// The menu lists the row's keys, then its buttons, then Remove all, and a choice is an index into
// that list: 2 picks the button after the two default Zoom in keys, 3 removes everything, and a
// dismissed menu saves nothing.
TEST(KeybindsEditor, RemoveOffersTheRowsBindingsAndRemoveAll) {
  struct Case {
    const char* what;
    std::optional<std::size_t> choice;
    std::vector<input::KeyBinding> keys;
    std::size_t buttons;
  };
  const Case cases[] = {
      {"dismissed", std::nullopt, {{0xBB, 0}, {0x6B, 0}}, 1},
      {"the first key", 0, {{0x6B, 0}}, 1},
      {"the second key", 1, {{0xBB, 0}}, 1},
      {"the button", 2, {{0xBB, 0}, {0x6B, 0}}, 0},
      {"remove all", 3, {}, 0},
  };
  for (const Case& c : cases) {
    EditorFixture f;
    f.model.lists.addButton(input::kZoomIn, {0, 0, 0, 4, 0});
    f.dialogs.menuChoices = {c.choice};
    f.editor.removeBinding(input::kZoomIn);
    ASSERT_EQ(1u, f.dialogs.menus.size()) << c.what;
    EXPECT_EQ((std::vector<std::wstring>{keyText(0xBB), keyText(0x6B), L"Xbox controller: Left bumper", L"Remove all"}),
              f.dialogs.menus[0])
        << c.what;
    EXPECT_EQ(c.keys, f.model.lists.keys[input::kZoomIn]) << c.what;
    EXPECT_EQ(c.buttons, f.model.lists.buttons[input::kZoomIn].size()) << c.what;
    EXPECT_EQ(c.choice ? 1 : 0, f.model.saves) << c.what;
  }
}

// On an axis row the menu lists the axis bindings and choice 1 removes the second; a row without
// bindings or row -1 opens no menu and saves nothing.
TEST(KeybindsEditor, RemoveOnAnAxisRowAndOnARowWithoutBindings) {
  EditorFixture f;
  f.model.lists.addAxis(input::kAxisRoll, stickAxis(0));
  f.model.lists.addAxis(input::kAxisRoll, stickAxis(2));
  f.dialogs.menuChoices = {1};
  f.editor.removeBinding(kRowOf(input::kAxisRoll));
  EXPECT_EQ(std::vector<input::AxisBinding>{stickAxis(0)}, f.model.lists.axes[input::kAxisRoll]);
  f.editor.removeBinding(input::kNextCamera);  // nothing to remove: no menu
  // A row of -1 is ignored as well.
  f.editor.removeBinding(-1);
  EXPECT_EQ(1u, f.dialogs.menus.size());
  EXPECT_EQ(1, f.model.saves);
}

// With two bindings, a menu of their names picks one; the settings result replaces that binding in
// place, so the untouched one keeps its position.
TEST(KeybindsEditor, AxisSettingsAskWhichBindingWhenThereAreSeveral) {
  EditorFixture f;
  f.model.lists.addAxis(input::kAxisZoom, stickAxis(6));
  f.model.lists.addAxis(input::kAxisZoom, stickAxis(7, input::kAxisSlider));
  input::AxisBinding tuned = stickAxis(7, input::kAxisSlider | input::kAxisIdlesLow);
  tuned.deadzone = 45;
  tuned.highZone = 45;
  f.dialogs.menuChoices = {1};
  f.dialogs.settings = {tuned};
  f.editor.editAxisSettings(kRowOf(input::kAxisZoom));
  EXPECT_EQ((std::vector<std::wstring>{L"Controller 06A3:0762: Slider 1", L"Controller 06A3:0762: Slider 2 (slider)"}),
            f.dialogs.menus.at(0));
  EXPECT_EQ((std::vector<input::AxisBinding>{stickAxis(6), tuned}), f.model.lists.axes[input::kAxisZoom]);
  EXPECT_EQ(1, f.model.saves);

  f.editor.editAxisSettings(input::kPanLeft);                 // a command row has no axis settings
  f.editor.editAxisSettings(kRowOf(input::kAxisLeftRight));  // nor has an axis without bindings
  // Neither call opened a menu or a settings dialog.
  EXPECT_EQ(1u, f.dialogs.menus.size());
  EXPECT_EQ(1u, f.dialogs.settingsAsked.size());
}

// The reset asks the same question each time; a no leaves the changed lists untouched, a yes
// restores BindingLists::defaults(), and only the yes saves.
TEST(KeybindsEditor, ResetPutsTheDefaultsBackOnlyOnYes) {
  EditorFixture f;
  f.model.lists.keys[input::kMoveForward].clear();
  f.model.lists.addAxis(input::kAxisRoll, stickAxis(0));
  const input::BindingLists changed = f.model.lists;
  f.dialogs.answers = {false, true};
  f.editor.resetBindingsToDefaults();
  EXPECT_EQ(changed, f.model.lists);
  f.editor.resetBindingsToDefaults();
  EXPECT_EQ(input::BindingLists::defaults(), f.model.lists);
  EXPECT_EQ((std::vector<std::wstring>{L"Put every key back to Zelto's defaults?",
                                       L"Put every key back to Zelto's defaults?"}),
            f.dialogs.shown);
  EXPECT_EQ(1, f.model.saves);
}

// viewpointTriggerUses keeps only viewpoints with a key or a button, in the order met here,
// Interior's Seat before Static's Tower, and fills only the trigger each one has.
TEST(KeybindsEditor, TheViewpointsWithAKeyOrAButtonShareTheirTriggers) {
  // Stubs that let the store be built: no camera settings, and messages are dropped.
  struct NoCamera : CameraSettingsPort {
    CameraSettings readCameraSettings() const override { return {}; }
    void setCameraSettings(const CameraSettings&) override {}
  } camera;
  struct NoMessages : ViewpointMessages {
    void show(const std::wstring&) override {}
  } messages;
  ViewpointStore store(L"", [](const std::wstring&) { return true; }, camera, messages);
  // wing is copied from seat before seat gets its name and key, so wing has neither.
  Viewpoint seat = makeViewpoint(ViewKind::Interior), wing = seat, tower = makeViewpoint(ViewKind::Static);
  seat.name = L"Seat";
  seat.hasKey = true;
  seat.key = {'S', input::kModCtrl};
  wing.name = L"Wing";  // neither key nor button
  tower.name = L"Tower";
  tower.hasButton = true;
  tower.button = {0, 0, 0, 3, 0};
  store.viewpoints(ViewKind::Interior) = {seat, wing};
  store.viewpoints(ViewKind::Static) = {tower};
  const std::vector<ViewpointTriggerUse> uses = viewpointTriggerUses(store);
  // Wing is left out, so there are two uses.
  ASSERT_EQ(2u, uses.size());
  EXPECT_EQ(L"Seat", uses[0].name);
  EXPECT_EQ((input::KeyBinding{'S', input::kModCtrl}), uses[0].key);
  EXPECT_FALSE(uses[0].button);
  EXPECT_EQ(L"Tower", uses[1].name);
  EXPECT_FALSE(uses[1].key);
  EXPECT_EQ((input::ButtonBinding{0, 0, 0, 3, 0}), uses[1].button);
}

}  // namespace
}  // namespace zelto::ui

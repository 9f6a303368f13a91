/*
 * Drives ControllerLoop one pass at a time with explicit millisecond timestamps and checks what it
 * publishes into the shared ControllerInput. Devices come from a ControllerSource whose devices
 * each test sets by hand. A ControllerHost records the modifiers it is asked for, the mouse-look
 * flag and the messages it is told to post. Bindings enter ControllerInput as snapshots, and the
 * loop copies the newest one on a later pass. The last test checks that each updateBindings call
 * advances the bindings version.
 */
#include <gtest/gtest.h>

#include "input/controller_loop.h"

namespace zelto::input {
namespace {

// A source whose devices the test sets directly.
class ScriptedSource : public ControllerSource {
 public:
  // Counts calls so the tests can see on which passes the loop probed again; the device list is
  // left as it is.
  void enumerate() override { ++enumerations; }
  // Appends rather than replaces, so devices from both sources end up in one list, in the order
  // the loop asks them.
  void poll(std::vector<ControllerDevice>& out) override {
    out.insert(out.end(), devices.begin(), devices.end());
  }
  int enumerations = 0;
  std::vector<ControllerDevice> devices;
};

class RecordingHost : public ControllerHost {
 public:
  std::uint16_t modifiers() override { return heldModifiers; }
  std::uint32_t resolutionMode() override { return mode; }
  void setLookFromController(bool held) override { look = held; }
  void post(const ControllerMessage& message) override { posted.push_back(message); }

  std::uint16_t heldModifiers = 0;
  // Starts at kModeAll; no test here changes it.
  std::uint32_t mode = kModeAll;
  bool look = false;
  std::vector<ControllerMessage> posted;
};

// Builds an XInput pad for one user slot from an empty gamepad, so every button starts up and
// tests set down[] by hand; the checks below show the user number coming back as the instance.
ControllerDevice pad(unsigned user) {
  ControllerDevice device;
  fillXInputDevice(user, {}, device);
  return device;
}

class ControllerLoopTest : public ::testing::Test {
 protected:
  ControllerInput shared;
  RecordingHost host;
  ScriptedSource first, second;
  // The loop is given both sources in this order, which is the order the device list comes back
  // in.
  ControllerSource* sources[2] = {&first, &second};
};

TEST_F(ControllerLoopTest, EnumeratesAtOnceThenEveryTwoSecondsAcrossTheCounterWrap) {
  ControllerLoop loop(shared, host, sources);
  const std::uint32_t start = 0xFFFFF000;  // the millisecond counter wraps 4 s later
  loop.runPass(start);
  EXPECT_EQ(1, first.enumerations);
  EXPECT_EQ(1, second.enumerations);
  // 1990 ms after the first pass is still short of the 2000 ms interval, so no second probe.
  loop.runPass(start + 1990);
  EXPECT_EQ(1, first.enumerations);
  // Exactly 2000 ms later counts as elapsed: equality is enough.
  loop.runPass(start + 2000);
  EXPECT_EQ(2, first.enumerations);
  // 3999 is 1999 ms after the probe at start + 2000, one short.
  loop.runPass(start + 3999);
  EXPECT_EQ(2, first.enumerations);
  loop.runPass(start + 4000);  // wrapped to a small value
  // Checked on the second source: both sources are probed on the same pass.
  EXPECT_EQ(3, second.enumerations);
}

TEST_F(ControllerLoopTest, PublishesDevicesStateAndMessagesWithTheNewestBindings) {
  ControllerBindings bindings;
  ASSERT_TRUE(bindings.lists.addButton(kMouseLook, {0, 0, 1, 0, 0}));
  shared.updateBindings(bindings);  // before the loop starts: the first pass copies it
  ControllerLoop loop(shared, host, sources);

  first.devices = {pad(1)};
  second.devices = {pad(3)};
  // Instance 1, button 0 is the mouse-look binding above, whose fields are vendor, product,
  // instance, button and modifiers.
  first.devices[0].down[0] = true;
  loop.runPass(0);
  EXPECT_EQ(motion::kMouseLook, shared.readState().motion);
  EXPECT_TRUE(host.look);
  const std::vector<ControllerDevice> listed = shared.readDevices();
  ASSERT_EQ(2u, listed.size());
  EXPECT_EQ(1, listed[0].instance);
  EXPECT_EQ(3, listed[1].instance);

  // A new snapshot takes effect on the next pass, for new presses.
  ASSERT_TRUE(bindings.lists.addButton(kNextViewpoint, {0, 0, 3, 1, kModAlt}));
  // The viewpoint uses the same trigger as the new kNextViewpoint button (instance 3, button 1,
  // Alt), so one press yields both messages.
  bindings.viewpoints = {{{0, 0, 3, 1, kModAlt}, 12}};
  shared.updateBindings(bindings);
  // The host reports Alt held, so the Alt-qualified bindings match.
  host.heldModifiers = kModAlt;
  second.devices[0].down[1] = true;
  loop.runPass(10);
  // For one press the command is posted before the viewpoint.
  const std::vector<ControllerMessage> expected = {
      {ControllerMessage::kCommand, kNextViewpoint}, {ControllerMessage::kViewpoint, 12}};
  EXPECT_EQ(expected, host.posted);

  // Releasing the look button clears the host's look flag and leaves an all-default state.
  first.devices[0].down[0] = false;
  loop.runPass(20);
  EXPECT_FALSE(host.look);
  EXPECT_EQ(ControllerState{}, shared.readState());
}

TEST_F(ControllerLoopTest, FinishingClearsStateDevicesAndMouseLook) {
  ControllerBindings bindings;
  // Button 4 on instance 0 turns look on; axis 2 on instance 0 drives zoom.
  ASSERT_TRUE(bindings.lists.addButton(kMouseLook, {0, 0, 0, 4, 0}));
  ASSERT_TRUE(bindings.lists.addAxis(kAxisZoom, {0, 0, 0, 2, 0, 0, 0, 0}));
  shared.updateBindings(bindings);
  ControllerLoop loop(shared, host, sources);
  first.devices = {pad(0)};
  first.devices[0].down[4] = true;
  // With the binding's remaining fields zero, the 0.5 reading reaches kAxisZoom unchanged, as
  // checked below.
  first.devices[0].axisValue[2] = 0.5;
  loop.runPass(0);
  ASSERT_TRUE(host.look);
  ASSERT_DOUBLE_EQ(0.5, shared.readState().axis[kAxisZoom]);

  // finish undoes what the passes published: look off, state back to default, device list empty.
  loop.finish();
  EXPECT_FALSE(host.look);
  EXPECT_EQ(ControllerState{}, shared.readState());
  EXPECT_TRUE(shared.readDevices().empty());
}

TEST(ControllerInputShared, EverySnapshotAdvancesTheVersion) {
  ControllerInput shared;
  const std::uint32_t before = shared.bindingsVersion();
  ControllerBindings bindings;
  bindings.viewpoints = {{{1, 2, 0, 3, 0}, 77}};
  // The same bindings given twice still count twice: the version advances on every call, not on
  // every change.
  shared.updateBindings(bindings);
  shared.updateBindings(bindings);
  ControllerBindings copy;
  // copyBindings returns the version of the snapshot it copied.
  EXPECT_EQ(before + 2, shared.copyBindings(copy));
  EXPECT_EQ(bindings.viewpoints, copy.viewpoints);
}

}  // namespace
}  // namespace zelto::input

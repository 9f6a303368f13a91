// The key bindings page's share of a status tick while it is shown: its rows read again from a
// busy table (every command with a key and a pad button, axes bound, viewpoints sharing keys,
// two pads connected) and compared with what it shows; and the same when a binding changed.
#include <benchmark/benchmark.h>

#include "tests/pages/fake_capture_input.h"
#include "tests/pages/fake_keybinds.h"
#include "ui/pages/keybinds_page.h"

namespace zelto::ui {
namespace {

void fillBusyTable(testing::FakeKeybindsModel& model) {
  for (unsigned id = 0; id < input::kCommandCount; ++id) {
    model.lists.addKey(id, {static_cast<std::uint16_t>(0x41 + id), input::kModCtrl});
    model.lists.addButton(id, {0, 0, static_cast<std::uint16_t>(id % 2), static_cast<std::uint16_t>(id % 10), 0});
  }
  for (unsigned axis = 0; axis < input::kAxisCount; ++axis)
    model.lists.addAxis(axis, {0, 0, 0, static_cast<std::uint16_t>(axis % 6), 0, 10, 0, 0});
  for (std::uint16_t i = 0; i < 20; ++i)
    model.viewpoints.push_back({L"Viewpoint " + std::to_wstring(i), input::KeyBinding{static_cast<std::uint16_t>(0x41 + i), input::kModCtrl},
                                std::nullopt});
  model.devices = {testing::pad(0), testing::pad(1)};
}

void refreshUnchanged(benchmark::State& state) {
  testing::FakeKeybindsModel model;
  testing::FakeCaptureInput input;
  fillBusyTable(model);
  testing::EditingOwner owner;
  KeybindsPage page(model, owner, input);
  owner.attach(model, page);
  for (auto _ : state) page.refresh();
}
BENCHMARK(refreshUnchanged);

void refreshAfterAChange(benchmark::State& state) {
  testing::FakeKeybindsModel model;
  testing::FakeCaptureInput input;
  fillBusyTable(model);
  testing::EditingOwner owner;
  KeybindsPage page(model, owner, input);
  owner.attach(model, page);
  std::uint16_t key = 0x60;
  for (auto _ : state) {
    model.lists.keys[input::kPanLeft] = {{key, 0}};
    key = key == 0x60 ? 0x61 : 0x60;
    page.refresh();
  }
}
BENCHMARK(refreshAfterAChange);

}  // namespace
}  // namespace zelto::ui

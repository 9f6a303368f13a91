// A key press as the keyboard hook handles it: canonical code, resolution and the tracked press,
// then the motion word; the release follows so that every iteration is a fresh press.
#include <benchmark/benchmark.h>

#include "input/binding_table.h"
#include "input/hook_state.h"

namespace zelto::input {
namespace {

// The defaults plus a binding on every command, as a well-used table would have.
BindingTable busyTable() {
  BindingTable table;
  for (unsigned id = 0; id < kCommandCount; ++id)
    table.addKey(id, {static_cast<std::uint16_t>(0x41 + id), kModCtrl});
  std::vector<ViewpointKeyBinding> viewpoints;
  for (std::uint32_t i = 0; i < 20; ++i)
    viewpoints.push_back({static_cast<std::uint16_t>(0x70 + i % 12), kModShift, i});
  table.setViewpointBindings(viewpoints);
  return table;
}

void keyPressThroughTheTable(benchmark::State& state) {
  BindingTable table = busyTable();
  for (auto _ : state) {
    const std::uint16_t key = canonicalKeyCode(0x26, true);  // the Up arrow
    const TriggerResult result = table.press(key, 0, kModeAll);
    benchmark::DoNotOptimize(result.matched);
    benchmark::DoNotOptimize(table.motionWord());
    table.release(key);
    benchmark::DoNotOptimize(table.motionWord());
  }
}
BENCHMARK(keyPressThroughTheTable);

class QuietSystem : public HookSystem {
 public:
  std::uint16_t asyncModifiers() override { return 0; }
  bool asyncKeyDown(std::uint16_t) override { return false; }
  bool isForeground(std::uint32_t) override { return false; }
  bool pointerOver(ScreenPoint, std::uint32_t, std::uint32_t) override { return true; }
  bool cursorIsArrowOrHidden() override { return true; }
  ScreenPoint cursorPosition() override { return {}; }
  void post(std::uint32_t, std::uint32_t, std::uintptr_t, std::intptr_t) override {}
};

void keyDownAndUpThroughTheHookState(benchmark::State& state) {
  InputExchange exchange;
  exchange.publish(0x100, true, true);
  QuietSystem system;
  HookState hooks(exchange, system);
  hooks.table().setLists(busyTable().lists());
  hooks.syncGeneration();
  for (auto _ : state) {
    benchmark::DoNotOptimize(hooks.onKeyboard({0x26, 0x01}));
    benchmark::DoNotOptimize(hooks.onKeyboard({0x26, 0x81}));
  }
}
BENCHMARK(keyDownAndUpThroughTheHookState);

}  // namespace
}  // namespace zelto::input

// One controller pass's evaluation: 4 devices, 20 bindings. Goal: 2 us median.
#include <benchmark/benchmark.h>

#include "input/controller_evaluate.h"

namespace zelto::input {
namespace {

// Everything is set up once; only clearing the messages and the evaluate call are timed, and the
// reserve of 64 keeps the vector from growing inside the loop while fewer messages than that
// arrive.
void evaluateFourDevicesTwentyBindings(benchmark::State& state) {
  std::vector<ControllerDevice> devices(4);
  for (unsigned i = 0; i < devices.size(); ++i) {
    ControllerDevice& device = devices[i];
    // Device 0 carries zero ids, while devices 1 to 3 share one vendor and product id and differ
    // only by instance, 0 to 2.
    device.vendorId = static_cast<std::uint16_t>(i == 0 ? 0 : 0x044F);
    device.productId = static_cast<std::uint16_t>(i == 0 ? 0 : 0xB10A);
    device.instance = static_cast<std::uint16_t>(i == 0 ? 0 : i - 1);
    device.buttonCount = 32;
    device.hatCount = 1;
    device.axisPresent.fill(true);
    device.axisValue = {0.3, -0.7, 0.1, 0.0, 0.9, -0.2, -1.0, 1.0};
    device.down[1] = device.down[5] = device.down[128] = true;  // held buttons and a hat
  }
  ControllerBindings bindings;
  for (std::uint16_t i = 0; i < 14; ++i) {  // 14 buttons over all devices and the commands
    const ControllerDevice& device = devices[i % 4];
    // Binding i goes to device i % 4 and button i, so i = 5 binds button 5 of device 1, whose
    // instance is 0.
    bindings.lists.addButton(i % kCommandCount, {device.vendorId, device.productId,
                                                 device.instance, static_cast<std::uint16_t>(i), 0});
  }
  for (std::uint16_t i = 0; i < 6; ++i) {  // 6 axes
    const ControllerDevice& device = devices[i % 4];
    // Axis i is taken from device i % 4 in the same way.
    AxisBinding axis{device.vendorId, device.productId, device.instance, i, 0, 10, 5, 0};
    bindings.lists.addAxis(i % kAxisCount, axis);
  }
  ControllerEvaluator evaluator;
  std::vector<ControllerMessage> messages;
  messages.reserve(64);
  for (auto _ : state) {
    messages.clear();
    ControllerState result = evaluator.evaluate(devices, bindings, 0, kModeAll, messages);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(evaluateFourDevicesTwentyBindings);

}  // namespace
}  // namespace zelto::input

// The camera tick's input side as the program wires it: the focus words and the keyboard and
// mouse input go through the input exchange, the controllers' state through the controller
// thread's owner.
#pragma once

#include <algorithm>

#include "camera/input_port.h"
#include "input/controller_input.h"
#include "input/input_exchange.h"

namespace zelto {

class ExchangeInputPort final : public camera::InputPort {
 public:
  ExchangeInputPort(input::InputExchange& exchange, const input::ControllerInput& controllers)
      : exchange_(exchange), controllers_(controllers) {}

  void publishFocus(std::uint32_t simWindow, bool cameraCommands, bool swallowKeys) override {
    exchange_.publish(simWindow, cameraCommands, swallowKeys);
  }

  camera::InputSnapshot take() override {
    const input::InputExchange::Taken taken = exchange_.take();
    const input::ControllerState controller = controllers_.readState();
    camera::InputSnapshot snapshot;
    snapshot.keyboardMotion = taken.motion;
    snapshot.controllerMotion = controller.motion;
    std::copy(controller.axis.begin(), controller.axis.end(), snapshot.axes);
    snapshot.mouseDx = taken.lookX;
    snapshot.mouseDy = taken.lookY;
    snapshot.wheel = taken.zoom;
    return snapshot;
  }

 private:
  input::InputExchange& exchange_;
  const input::ControllerInput& controllers_;
};

}  // namespace zelto

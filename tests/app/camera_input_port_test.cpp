// The camera's input port over the input exchange and the controller state.
#include <gtest/gtest.h>

#include "app/camera_input_port.h"

namespace zelto {
namespace {

// Keyboard motion, look deltas and wheel are set directly on the exchange, and controller state
// goes through publishState; take() gathers all of them into one snapshot.
TEST(ExchangeInputPort, TakesHeldMotionAndConsumesMouseAndWheel) {
  input::InputExchange exchange;
  input::ControllerInput controllers;
  ExchangeInputPort port(exchange, controllers);
  // publishFocus stores the window handle in the exchange's simWindow, which the next line reads
  // back.
  port.publishFocus(0x1234, true, true);
  EXPECT_EQ(0x1234u, exchange.simWindow.load());

  exchange.motion = 0x5;
  exchange.lookX = 7;
  exchange.lookY = -3;
  exchange.zoom = 240;
  input::ControllerState controller;
  controller.motion = 0x30;
  controller.axis[2] = -0.5;
  controllers.publishState(controller);

  camera::InputSnapshot first = port.take();
  EXPECT_EQ(0x5u, first.keyboardMotion);
  EXPECT_EQ(0x30u, first.controllerMotion);
  EXPECT_EQ(-0.5, first.axes[2]);
  EXPECT_EQ(7, first.mouseDx);
  EXPECT_EQ(-3, first.mouseDy);
  EXPECT_EQ(240, first.wheel);

  // A second take() with nothing new shows the split: held motion bits are reported again, while
  // mouse deltas and the wheel were consumed by the first take and now read zero.
  camera::InputSnapshot second = port.take();
  EXPECT_EQ(0x5u, second.keyboardMotion);  // held keys stay held
  EXPECT_EQ(0, second.mouseDx);
  EXPECT_EQ(0, second.mouseDy);
  EXPECT_EQ(0, second.wheel);
}

TEST(ExchangeInputPort, FocusChangeDropsWhatWasHeld) {
  input::InputExchange exchange;
  input::ControllerInput controllers;
  ExchangeInputPort port(exchange, controllers);
  port.publishFocus(0x1234, true, true);
  exchange.motion = 0x5;
  exchange.lookX = 9;
  // Losing focus clears both the held keyboard motion and the pending look delta before any
  // take(), so neither reaches the next snapshot.
  port.publishFocus(0, false, false);
  camera::InputSnapshot snapshot = port.take();
  EXPECT_EQ(0u, snapshot.keyboardMotion);
  EXPECT_EQ(0, snapshot.mouseDx);
}

}  // namespace
}  // namespace zelto

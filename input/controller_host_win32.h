// The controller thread's view of the rest of the program: the modifier keys, the input
// exchange's focus words, and the main window that receives commands and viewpoints.
#pragma once

#include "input/controller_loop.h"
#include "input/input_exchange.h"

namespace zelto::input {

class ExchangeControllerHost final : public ControllerHost {
 public:
  explicit ExchangeControllerHost(InputExchange& exchange) : exchange_(exchange) {}

  // Shift, Ctrl and Alt as the system sees them, plus the ones the hooks swallowed.
  std::uint16_t modifiers() override;
  std::uint32_t resolutionMode() override { return exchange_.resolutionMode(); }
  void setLookFromController(bool held) override;
  // Posted to the exchange's main window (a window that is gone simply loses it).
  void post(const ControllerMessage& message) override;

 private:
  InputExchange& exchange_;
};

}  // namespace zelto::input

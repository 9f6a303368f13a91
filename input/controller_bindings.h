// The bindings the controller thread acts on, copied whole from the UI thread's table.
#pragma once

#include <cstdint>
#include <vector>

#include "input/bindings.h"

namespace zelto::input {

// A controller button that selects one viewpoint (stored with the viewpoints).
struct ViewpointButtonBinding {
  ButtonBinding button;
  std::uint32_t viewpointId = 0;
  friend bool operator==(const ViewpointButtonBinding&, const ViewpointButtonBinding&) = default;
};

struct ControllerBindings {
  BindingLists lists;
  std::vector<ViewpointButtonBinding> viewpoints;
};

}  // namespace zelto::input

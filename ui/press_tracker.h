// A button's press as a state machine: pressed, dragged out and back, released inside (a click)
// or outside (nothing), or cancelled when the capture is lost.
#pragma once

namespace zelto::ui {

enum class PressState { Idle, Pressed, PressedOutside };
enum class PressEvent { Down, MoveInside, MoveOutside, UpInside, UpOutside, Cancel };

struct PressStep {
  PressState from;
  PressEvent event;
  PressState to;
  bool clicks;
};

//   from            event        to              clicks
inline constexpr PressStep kPressSteps[] = {
    {PressState::Idle, PressEvent::Down, PressState::Pressed, false},
    {PressState::Pressed, PressEvent::MoveOutside, PressState::PressedOutside, false},
    {PressState::PressedOutside, PressEvent::MoveInside, PressState::Pressed, false},
    {PressState::Pressed, PressEvent::UpInside, PressState::Idle, true},
    {PressState::Pressed, PressEvent::UpOutside, PressState::Idle, false},
    {PressState::PressedOutside, PressEvent::UpInside, PressState::Idle, true},
    {PressState::PressedOutside, PressEvent::UpOutside, PressState::Idle, false},
    {PressState::Pressed, PressEvent::Cancel, PressState::Idle, false},
    {PressState::PressedOutside, PressEvent::Cancel, PressState::Idle, false},
};
// Any pair not in the table leaves the state as it is and does not click.

class PressTracker {
 public:
  // Applies the event; true when it completes a click.
  bool apply(PressEvent event) {
    for (const PressStep& step : kPressSteps) {
      if (step.from == state_ && step.event == event) {
        state_ = step.to;
        return step.clicks;
      }
    }
    return false;
  }
  PressState state() const { return state_; }

 private:
  PressState state_ = PressState::Idle;
};

}  // namespace zelto::ui

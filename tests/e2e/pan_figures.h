// What a user sees of a pan, read from the stand-in's trace: how evenly the picture turns, and
// how soon it starts turning after a key is pressed.
#pragma once

#include "tests/testbed/standin_harness_win32.h"

namespace zelto::e2e {

struct TurnRate {
  double mean = 0;       // degrees a second of the line of sight's heading, frame by frame
  double variation = 0;  // their coefficient of variation; NaN with fewer than 5 frames
};

// The picture's turn rate over the frames between two trace times (column t), each frame's step
// of sight_heading over the time between the pictures' moments (column clock).
TurnRate turnRate(const testbed::TraceTable& t, double from, double to);

// The share of the frames between two trace times whose turn rate lies within `tolerance`
// (a fraction) of `rate`: an even turn that a loaded machine interrupts now and then still has
// most of its frames on the rate; a jerky one does not.
double shareOfFramesAtRate(const testbed::TraceTable& t, double from, double to, double rate, double tolerance);

// Seconds from a press at `pressedClock` (the performance counter, trace column clock) to the
// first frame whose line of sight moved (by more than 0.001 degrees, ten times the trace's
// resolution) from the last frame before the press; NaN when none did or the picture was not at
// rest then (it moved over the two frames before).
double panLatency(const testbed::TraceTable& t, double pressedClock);

}  // namespace zelto::e2e

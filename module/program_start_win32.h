// Starting the program when the simulator starts, as its launch marker asks.
#pragma once

#include <windows.h>

namespace zelto::module {

// Starts the program named by the launch marker beside `moduleHandle`'s file with
// "/autolaunch", unless the program already runs. Failures are silent: the simulator simply
// runs without the program.
void startProgramFromMarker(HMODULE moduleHandle);

}  // namespace zelto::module

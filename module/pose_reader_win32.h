// The pose reader shared by every hook: they all run on the simulator's thread.
#pragma once

#include "module/pose_snapshot.h"

namespace zelto::module {

PoseReader& simulatorPoseReader();

}  // namespace zelto::module

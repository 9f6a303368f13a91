// The effect levels the camera applies, gathered from the viewpoints' store on the user interface
// thread and handed to the camera engine.
#pragma once

#include "camera/camera_effects.h"
#include "camera/camera_records.h"
#include "viewpoints/viewpoint_store.h"

namespace zelto {

// The interior, exterior or static viewpoint the camera last took up, while the store still holds
// it; otherwise null (deleted, or one of another aircraft: ids are never reused).
const Viewpoint* enteredViewpoint(const ViewpointStore& store, const camera::CameraStatus& status);

// The aircraft's levels per view kind, and the entered interior or exterior viewpoint's own.
camera::EffectLevelsRecord effectLevelsRecord(const ViewpointStore& store, const camera::CameraStatus& status);

bool sameEffectLevelsRecord(const camera::EffectLevelsRecord& a, const camera::EffectLevelsRecord& b);

}  // namespace zelto

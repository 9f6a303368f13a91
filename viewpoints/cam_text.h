// The older text form of .cam files (versions 1 to 4), read and converted, never written.
//
//   ZELTO CAM 4
//   [Interior]
//   name <tab> x <tab> y <tab> z <tab> heading <tab> pitch <tab> zoom [<tab> CubicOut <tab> ms
//        [<tab> bank [<tab> key <tab> button]]]
//   [Interior Keyboard]
//   PanSpeed <tab> 6
//
// Keys are written "virtual key,modifiers" and buttons "vendor,product,instance,button,modifiers"
// (decimal); an empty field or "-" is no binding. "parameters.cam" uses the same syntax with the
// sections "Parameters", "Interior", "Exterior" and "Static".
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "viewpoints/viewpoint.h"

namespace zelto {

// The file's viewpoints and camera settings; every viewpoint has its kind's default levels.
std::optional<ViewpointFile> decodeTextCamFile(std::span<const std::uint8_t> bytes);

// The camera settings a parameters.cam gives, starting from the defaults.
std::optional<CameraSettings> decodeParametersFile(std::span<const std::uint8_t> bytes);

}  // namespace zelto

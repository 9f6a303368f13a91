// The binary .cam format: "ZELTOCAM", a version (5 or 6 read, 6 written), then typed sections
// (1 interior, 2 exterior, 3 static viewpoints, 4 camera settings, 5 effect levels), each with
// its length. Unknown sections are skipped; anything inconsistent rejects the whole file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "viewpoints/viewpoint.h"

namespace zelto {

inline constexpr std::string_view kCamMagic = "ZELTOCAM";
inline constexpr std::uint32_t kCamVersion = 6;

std::optional<ViewpointFile> decodeBinaryCamFile(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> encodeBinaryCamFile(const ViewpointFile& file);

}  // namespace zelto

// Reading and writing .cam files whole: the binary format, or the older text format read and
// converted. A file that cannot be read is reported as such and never overwritten by the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "viewpoints/viewpoint.h"

namespace zelto {

inline constexpr std::size_t kMaxCamFileBytes = 1048576;

enum class CamReadResult : int { Read = 0, Missing = 1, Unreadable = 2 };

struct CamFileRead {
  CamReadResult result = CamReadResult::Missing;
  ViewpointFile file;
  bool converted = false;  // the file was in the older text format
};

// The file's contents; nothing when they are neither format (or damaged).
std::optional<ViewpointFile> decodeCamFile(std::span<const std::uint8_t> bytes, bool& converted);
std::vector<std::uint8_t> encodeCamFile(const ViewpointFile& file);

CamFileRead readCamFile(const std::wstring& path);
// Through path + ".tmp", flushed, moved over the target; the old file stays on any failure.
bool writeCamFile(const std::wstring& path, const ViewpointFile& file);

// The camera settings of an older parameters.cam; nothing when missing or not readable.
std::optional<CameraSettings> readParametersFile(const std::wstring& path);

}  // namespace zelto

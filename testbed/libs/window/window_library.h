// WINDOW.DLL stand-in: the window record (identifier 10) with the 32 view records at +3256, the
// main view object, and the frame's camera stages. Each stage calls its routine through a site
// pointer, so that the routine behind a site can be exchanged without touching the frame.
#pragma once

#include <cstdint>

namespace zelto::testbed {

struct CameraPlacement;

// Signatures of the exported stages (all cdecl, called by fs9.exe once per frame in this order).
using UpdatePositionStage = void (*)(std::uint8_t* view, const std::uint8_t* positionRecord);
using RefreshZoomStage = void (*)(std::uint8_t* view);
using ReadZoomStage = float (*)(const std::uint8_t* view);
using ComputeEyeStage = void (*)(std::uint8_t* view, std::uint8_t* eyeRecord);
using ExteriorCameraStage = void (*)(const std::uint8_t* view, const std::uint8_t* eyeRecord,
                                     CameraPlacement* camera);
using ViewNameStage = const char* (*)(std::uint32_t table, std::uint32_t mode);

// Eye record: the stand-in's size (the fields sit at sim::eye_record).
inline constexpr std::uint32_t kEyeRecordSize = 112;
// Position record: three i64 and the angles pointer (sim::position_record).
inline constexpr std::uint32_t kPositionRecordSize = 28;

inline constexpr std::uint32_t kViewNameTables = 2;  // 0: window caption, 1: on-screen label

}  // namespace zelto::testbed

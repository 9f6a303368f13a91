// The stand-in's own choices where the simulator's real values are not known: record sizes,
// identifiers of records nobody looks up, the zoom record's values, base eye points, the scene.
// Everything Zelto relies on is in common/sim_layout.h; this file only adds what fills the gaps.
#pragma once

#include <cstdint>

#include "common/sim_layout.h"

namespace zelto::testbed {

// ---- Records (each starts with the 28-byte Linkage shape) ------------------------------------
inline constexpr std::uint32_t kGlobalRecordSize = 4608;    // holds the current view at +4496
inline constexpr std::uint32_t kWindowRecordSize = 5120;    // 32 view records from +3256
inline constexpr std::uint32_t kSmallRecordSize = 1024;     // G3D, SIM1, PANELS, UTIL
inline constexpr std::uint32_t kAircraftRecordSize = 128;   // record 23, owned by fs9.exe
inline constexpr std::uint32_t kG3dRecordId = 13;           // nobody resolves it; any free id

static_assert(sim::kViewRecords + sim::kViewRecordCount * sim::kViewRecordSize <= kWindowRecordSize);
static_assert(sim::kCurrentViewWord + 4 <= kGlobalRecordSize);
static_assert(sim::kAircraftAccessorWord + 4 <= kAircraftRecordSize);
static_assert(sim::sim1_dll::kLookupRecordWord + 4 <= kSmallRecordSize);
static_assert(sim::panels_dll::kReaderRecordWord + 4 <= kSmallRecordSize);
static_assert(sim::util_dll::kRecordWord + 4 <= kSmallRecordSize);
// SIM1's record word that PANELS' variable reader calls through: the value of a looked-up
// variable (cdecl: first word, unit number, second word).
inline constexpr std::uint32_t kSim1ValueWord = 136;
static_assert(kSim1ValueWord + 4 <= kSmallRecordSize);

// ---- View object ---------------------------------------------------------------------------
inline constexpr std::uint32_t kViewObjectSize = 4608;
static_assert(sim::view::kZoomRecord + 4 <= kViewObjectSize);

// Zoom: raw 64 = 1x (the unit is 1/64 of 1x zoom). The raw zoom (+688) is the zoom reference
// (+690) times m = -(value0 / value8 x zoom factor); the stand-in's values make m = 1.
inline constexpr std::uint16_t kDefaultZoom = 64;
inline constexpr double kZoomUnitsPerX = 64.0;
inline constexpr std::int32_t kZoomValue0 = -256;
inline constexpr std::int32_t kZoomValue8 = 256;
inline constexpr float kZoomFactor = 1.0f;
inline constexpr std::uint32_t kZoomRecordSize = 32;
inline constexpr std::uint32_t kZoomValuesSize = 16;

// The window library's scaled zoom (raw x 0.0625) is 4 at 1x.
inline constexpr double kScaledZoomPerX = kZoomUnitsPerX * sim::kZoomScale;

// Base eye points per view mode, 1/256 m (x right, y up, z forward): the pilot's seat in the
// cockpit, a point above the aircraft's centre outside.
inline constexpr std::int16_t kCockpitBaseEye[3] = {-90, 243, 230};  // -0.35, 0.95, 0.9 m
inline constexpr std::int16_t kSpotBaseEye[3] = {0, 256, 0};          // 1 m up
inline constexpr std::int16_t kTowerBaseEye[3] = {0, 0, 0};
// The other modes: the 2D cockpit (1) at the pilot's seat; top-down (5, turned with the aircraft)
// and map (6, north up) look straight down from 100 m and 125 m above the aircraft (the eye point
// lies behind along the line of sight).
inline constexpr std::uint32_t kMode2dCockpit = 1;
inline constexpr std::uint32_t kModeTopDown = 5;
inline constexpr std::uint32_t kModeMap = 6;
inline constexpr std::int16_t kTopDownBaseEye[3] = {0, 0, -25600};
inline constexpr std::int16_t kMapBaseEye[3] = {0, 0, -32000};

// The spot view looks at the aircraft from this far at 1x zoom (divided by the magnification).
inline constexpr double kSpotDistanceMetres = 30.0;

// ---- Record 23: the aircraft folder chain (p -> +12 -> +8 -> path at +8) ---------------------
inline constexpr std::uint32_t kAircraftChainNodeSize = 16;
inline constexpr std::uint32_t kAircraftPathNodeSize = sim::kAircraftPath + sim::kAircraftPathBytes;

// ---- Menu and language resources -----------------------------------------------------------
inline constexpr std::uint32_t kMenuItemNextView = 0x105;
// The menu bar is built at run time, as the simulator builds its own: the Views menu takes the
// texts of menu 102 with identifiers of its own (the resource's + this offset); a second menu,
// Window, holds the three views under their string-resource texts ("&Virtual Cockpit") with
// identifiers kWindowMenuIdBase + view mode.
inline constexpr std::uint32_t kRunTimeMenuIdOffset = 0x4000;
inline constexpr std::uint32_t kWindowMenuIdBase = 0x4300;

}  // namespace zelto::testbed

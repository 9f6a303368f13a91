// What Zelto relies on of Flight Simulator 2004, gathered in one place.
//
// Every name, identifier, offset, size and unit of the simulator that the program, the module,
// the Updater and the simulator stand-in (testbed/) use is defined here once. Offsets are in
// bytes from the start of the named record or object; all multi-byte values are little-endian.
#pragma once

#include <cstdint>

namespace zelto::sim {

// ---- Process, window, files -------------------------------------------------------------
inline constexpr wchar_t kExecutableName[] = L"fs9.exe";
inline constexpr wchar_t kMainWindowClass[] = L"FS98MAIN";
inline constexpr unsigned kWindowClassReadChars = 64;
// SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE
inline constexpr std::uint32_t kProcessAccess = 0x00100438;
inline constexpr wchar_t kAircraftFolder[] = L"Aircraft";
inline constexpr wchar_t kModulesFolder[] = L"Modules";
inline constexpr wchar_t kLanguageLibrary[] = L"language.dll";

// ---- The module interface -------------------------------------------------------------------
// A DLL exporting both of these is a simulator module; the simulator calls its init and deinit.
inline constexpr char kLinkageExport[] = "Linkage";
inline constexpr char kImportTableExport[] = "ImportTable";
inline constexpr std::uint32_t kInterfaceVersion = 0x0900;

// Linkage record, 28 bytes: id, init, deinit, flags, priority, interface version, module table.
namespace linkage {
inline constexpr std::uint32_t kSize = 28;
inline constexpr std::uint32_t kIdentifier = 0;
inline constexpr std::uint32_t kInit = 4;
inline constexpr std::uint32_t kDeinit = 8;
inline constexpr std::uint32_t kFlags = 12;
inline constexpr std::uint32_t kPriority = 16;
inline constexpr std::uint32_t kInterfaceVersion = 20;
inline constexpr std::uint32_t kModuleTable = 24;
}  // namespace linkage

// ImportTable: 8-byte entries {identifier u32, record address u32}, ending at identifier 0.
inline constexpr std::uint32_t kImportEntrySize = 8;
inline constexpr std::uint32_t kImportTableMaxEntries = 128;

// Internal record identifiers (resolved by voting over the modules' ImportTables).
inline constexpr std::uint32_t kGlobalRecordId = 2;    // GLOBAL.DLL's Linkage record
inline constexpr std::uint32_t kWindowRecordId = 10;   // WINDOW.DLL's Linkage record
inline constexpr std::uint32_t kPanelsRecordId = 15;   // PANELS.DLL
inline constexpr std::uint32_t kUtilRecordId = 20;     // UTIL.DLL
inline constexpr std::uint32_t kAircraftRecordId = 23; // holds the aircraft accessor
inline constexpr std::uint32_t kSim1RecordId = 25;     // SIM1.DLL
inline constexpr std::uint32_t kMinimumVotes = 2;

// ---- Global record (id 2) ------------------------------------------------------------------
inline constexpr std::uint32_t kCurrentViewWord = 4496;  // u32: address of the current view object

// ---- View object -------------------------------------------------------------------------------
// Simulator view modes: 2 virtual cockpit (interior), 3 tower (static), 4 spot (exterior).
inline constexpr std::uint32_t kModeCockpit = 2;
inline constexpr std::uint32_t kModeTower = 3;
inline constexpr std::uint32_t kModeSpot = 4;
inline constexpr std::uint32_t kViewModeCount = 7;  // the per-mode arrays hold seven entries

namespace view {
inline constexpr std::uint32_t kMode = 32;            // u32 view mode
inline constexpr std::uint32_t kRecordNumber = 36;    // u32/i32 view record number (< 32)
inline constexpr std::uint32_t kZoomWord = 40;        // u32 copy of the zoom (non-tower modes)
inline constexpr std::uint32_t kZoom = 46;            // u16 zoom, non-tower modes, 1/64 units
inline constexpr std::uint32_t kTowerZoom = 48;       // u16 zoom in the tower mode
inline constexpr std::uint32_t kMatrix = 80;          // 4x4 f32 orientation matrix, 64 bytes
inline constexpr std::uint32_t kMatrixSize = 64;
inline constexpr std::uint32_t kHeadings = 144;       // 7 x i16, indexed by view mode
inline constexpr std::uint32_t kPitches = 158;        // 7 x i16
inline constexpr std::uint32_t kBanks = 172;          // 7 x i16
inline constexpr std::uint32_t kAngleArraysSize = 42;
inline constexpr std::uint32_t kPosition = 188;       // 3 x i64: latitude, longitude, altitude
inline constexpr std::uint32_t kPositionSize = 24;
inline constexpr std::uint32_t kPitchAngle = 212;     // u32, 2^32 = one revolution
inline constexpr std::uint32_t kBankAngle = 216;      // u32
inline constexpr std::uint32_t kHeadingAngle = 220;   // u32
inline constexpr std::uint32_t kEyeOffset = 284;      // 3 x i16, 1/256 m, x right, y up, z forward
inline constexpr std::uint32_t kBaseEyeOffsets = 290; // + 6 x mode: 3 x i16 per view mode
inline constexpr std::uint32_t kRawZoom = 688;        // u16
inline constexpr std::uint32_t kZoomReference = 690;  // u16
inline constexpr std::uint32_t kZoomRecord = 4484;    // pointer; its word +24 points to i32 values
inline constexpr std::uint32_t kZoomRecordValues = 24;
inline constexpr std::uint32_t kZoomValueNumerator = 0;    // i32 at offset 0 of those values
inline constexpr std::uint32_t kZoomValueDenominator = 8;  // i32 at offset 8
}  // namespace view

// ---- Records the simulator passes to its camera routines ------------------------------------
// Position record (argument of the position routine): the aircraft's three i64 (latitude,
// longitude, altitude, fixed point as in the view object) and a pointer to three u32 angles.
namespace position_record {
inline constexpr std::uint32_t kPosition = 0;   // 3 x i64
inline constexpr std::uint32_t kAngles = 24;    // u32 pointer -> pitch, bank, heading (u32 each)
}  // namespace position_record
// Eye record (argument of the call at the eye site): three f64 eye coordinates in metres (x right,
// y up, z forward), a pointer to the position (3 x i64) and one to the three u32 angles.
namespace eye_record {
inline constexpr std::uint32_t kEye = 8;        // 3 x f64
inline constexpr std::uint32_t kPosition = 104; // u32 pointer -> 3 x i64
inline constexpr std::uint32_t kAngles = 108;   // u32 pointer -> pitch, bank, heading
}  // namespace eye_record

// ---- Window record (id 10): view records ---------------------------------------------------
inline constexpr std::uint32_t kViewRecords = 3256;
inline constexpr std::uint32_t kViewRecordSize = 56;
inline constexpr std::uint32_t kViewRecordCount = 32;
namespace view_record {
inline constexpr std::uint32_t kPitchRadians = 24;    // f64
inline constexpr std::uint32_t kBankRadians = 32;     // f64
inline constexpr std::uint32_t kHeadingRadians = 40;  // f64
}  // namespace view_record

// ---- Aircraft identification (record id 23) ----------------------------------------------
inline constexpr std::uint32_t kAircraftAccessorWord = 68;  // address of "mov eax,[abs]; ret"
inline constexpr std::uint8_t kAccessorLoadOpcode = 0xA1;
inline constexpr std::uint8_t kAccessorReturnOpcode = 0xC3;
inline constexpr std::uint32_t kAccessorSize = 6;
inline constexpr std::uint32_t kAircraftChain1 = 12;      // p + 12 -> q
inline constexpr std::uint32_t kAircraftChain2 = 8;       // q + 8 -> r
inline constexpr std::uint32_t kAircraftPath = 8;         // r + 8: folder path, ANSI
inline constexpr std::uint32_t kAircraftPathBytes = 260;

// ---- Fixed-point world position and angles ----------------------------------------------
inline constexpr double kMetresPerDegreeLatitude = 111130.55555555556;   // 40 007 000 m / 360
inline constexpr double kMetresPerDegreeLongitude = 111319.44444444444;  // 40 075 000 m / 360
inline constexpr double kTwoPow32 = 4294967296.0;
inline constexpr double kTwoPow64 = 18446744073709551616.0;
// latitude degrees = value / (kMetresPerDegreeLatitude * 2^32)
// longitude degrees = value * 360 / 2^64
// altitude metres = value / 2^32
// 32-bit angles: 2^32 = one revolution.

// ---- Simulator libraries whose code the module checks and patches ----------------------
inline constexpr wchar_t kGlobalDll[] = L"GLOBAL.DLL";
inline constexpr wchar_t kWindowDll[] = L"WINDOW.DLL";
inline constexpr wchar_t kG3dDll[] = L"G3D.DLL";
inline constexpr wchar_t kSim1Dll[] = L"SIM1.DLL";
inline constexpr wchar_t kPanelsDll[] = L"PANELS.DLL";
inline constexpr wchar_t kUtilDll[] = L"UTIL.DLL";

namespace window_dll {
inline constexpr std::uint32_t kZoomFactorPointer = 10541;  // -> f32 zoom factor variable
inline constexpr std::uint32_t kZoomScalePointer = 9396;    // -> f32 0.0625
inline constexpr std::uint32_t kEyeScalePointers[3] = {9794, 9824, 9854};  // -> f64 1/256
inline constexpr std::uint32_t kPositionCall = 12012;        // call position routine, disp -673
inline constexpr std::uint32_t kAltExteriorCall = 14983;     // call alt. exterior routine, disp -2924
inline constexpr std::uint32_t kExteriorCall = 15005;        // call usual exterior routine, disp -290
inline constexpr std::int32_t kPositionCallDisplacement = -673;
inline constexpr std::int32_t kAltExteriorCallDisplacement = -2924;
inline constexpr std::int32_t kExteriorCallDisplacement = -290;
inline constexpr std::uint32_t kZoomReadSite = 9390;         // zoom hook B, 10 bytes
inline constexpr std::uint32_t kZoomReadSiteLength = 10;
inline constexpr std::uint32_t kEyeCall = 9868;              // eye hook, 5 bytes
inline constexpr std::uint32_t kNameTableDescriptors[2] = {36672, 38208};
inline constexpr std::uint32_t kNameTablePointer = 20;       // descriptor + 20 -> six routines
inline constexpr std::uint32_t kNameTableRoutines = 6;
// Sites of the interior, exterior and static rows, from the descriptor.
inline constexpr std::uint32_t kNameSiteInterior = 30;
inline constexpr std::uint32_t kNameSiteExterior = 42;
inline constexpr std::uint32_t kNameSiteStatic = 36;
// The second table's routines lie further from its descriptor (interior, exterior, static).
inline constexpr std::uint32_t kSecondTableNameSites[3] = {47, 93, 70};
}  // namespace window_dll

namespace g3d_dll {
inline constexpr std::uint32_t kZoomReadSite = 97241;        // zoom hook A, 15 bytes
inline constexpr std::uint32_t kZoomReadSiteLength = 15;
}  // namespace g3d_dll

inline constexpr float kZoomScale = 0.0625f;            // bit pattern 0x3D800000
inline constexpr double kEyeScale = 0.00390625;         // metres per eye-offset unit (1/256)

namespace sim1_dll {
inline constexpr std::uint32_t kVariableLookup = 10128;     // also the check range start
inline constexpr std::uint32_t kLookupRecordWord = 132;     // Linkage record word -> lookup
}  // namespace sim1_dll
namespace panels_dll {
inline constexpr std::uint32_t kVariableReader = 300688;
inline constexpr std::uint32_t kUnitLookup = 300832;
inline constexpr std::uint32_t kReaderRecordWord = 300;     // Linkage record word -> reader
inline constexpr std::uint32_t kUnitLookupRecordWord = 292; // Linkage record word -> unit lookup
inline constexpr std::uint32_t kSim1ImportRef = 300689;     // -> import entry {25, SIM1 record}
inline constexpr std::uint32_t kUtilImportRef = 300834;     // -> import entry {20, UTIL record}
}  // namespace panels_dll
namespace util_dll {
inline constexpr std::uint32_t kRecordWord = 528;           // must hold UTIL.DLL + 0x8500
inline constexpr std::uint32_t kRecordTarget = 0x8500;
}  // namespace util_dll

// ---- The view menu (language.dll) -----------------------------------------------------------
inline constexpr std::uint32_t kViewMenuResource = 102;
inline constexpr std::uint32_t kMenuItemInterior = 0x101;
inline constexpr std::uint32_t kMenuItemStatic = 0x102;
inline constexpr std::uint32_t kMenuItemExterior = 0x103;
inline constexpr std::uint32_t kStringInterior = 0x1541;
inline constexpr std::uint32_t kStringExterior = 0x1542;
inline constexpr std::uint32_t kStringStatic = 0x1543;

}  // namespace zelto::sim

// The camera's vocabulary: 23 commands, 7 axes and the motion word.
//
// A command with a motion bit acts while its trigger is held; a command without one acts once
// per press. Sets of commands travel as a command mask (bit number id for command id); the
// held commands of every pressed trigger, ORed, give the motion word the camera consumes.
// The motion bits do not follow the command order (roll 0x2000/0x4000, zoom 0x0040/0x0080).
#pragma once

#include <cstdint>

namespace zelto::input {

inline constexpr unsigned kCommandCount = 23;
inline constexpr unsigned kAxisCount = 7;

// Command ids.
enum Command : unsigned {
  kMoveForward = 0,
  kMoveBackward = 1,
  kMoveLeft = 2,
  kMoveRight = 3,
  kMoveUp = 4,
  kMoveDown = 5,
  kRollLeft = 6,
  kRollRight = 7,
  kZoomIn = 8,
  kZoomOut = 9,
  kPanUp = 10,
  kPanDown = 11,
  kPanLeft = 12,
  kPanRight = 13,
  kNextCamera = 14,
  kPreviousCamera = 15,
  kNextViewpoint = 16,
  kPreviousViewpoint = 17,
  kInteriorViewpoint = 18,
  kExteriorViewpoint = 19,
  kStaticViewpoint = 20,
  kSaveViewpoint = 21,
  kMouseLook = 22,
};

// Bits of the motion word.
namespace motion {
inline constexpr std::uint32_t kForward = 0x0001;
inline constexpr std::uint32_t kBackward = 0x0002;
inline constexpr std::uint32_t kLeft = 0x0004;
inline constexpr std::uint32_t kRight = 0x0008;
inline constexpr std::uint32_t kUp = 0x0010;
inline constexpr std::uint32_t kDown = 0x0020;
inline constexpr std::uint32_t kZoomIn = 0x0040;
inline constexpr std::uint32_t kZoomOut = 0x0080;
inline constexpr std::uint32_t kMouseLook = 0x0100;
inline constexpr std::uint32_t kPanUp = 0x0200;
inline constexpr std::uint32_t kPanDown = 0x0400;
inline constexpr std::uint32_t kPanLeft = 0x0800;
inline constexpr std::uint32_t kPanRight = 0x1000;
inline constexpr std::uint32_t kRollLeft = 0x2000;
inline constexpr std::uint32_t kRollRight = 0x4000;
}  // namespace motion

struct CommandInfo {
  unsigned nameString;             // string-table id of the command's name
  std::uint32_t motionBit;         // 0 for a one-shot command
  bool worksWhileCameraOff;        // fires in resolution mode 1 (switching only)
};

inline constexpr CommandInfo kCommands[kCommandCount] = {
    {900, motion::kForward, false},   {901, motion::kBackward, false},
    {902, motion::kLeft, false},      {903, motion::kRight, false},
    {904, motion::kUp, false},        {905, motion::kDown, false},
    {906, motion::kRollLeft, false},  {907, motion::kRollRight, false},
    {908, motion::kZoomIn, false},    {909, motion::kZoomOut, false},
    {910, motion::kPanUp, false},     {911, motion::kPanDown, false},
    {912, motion::kPanLeft, false},   {913, motion::kPanRight, false},
    {914, 0, false},                  {915, 0, false},
    {916, 0, true},                   {917, 0, true},
    {918, 0, true},                   {919, 0, true},
    {920, 0, true},                   {921, 0, false},
    {922, motion::kMouseLook, false},
};

inline constexpr std::uint32_t commandBit(unsigned id) { return std::uint32_t{1} << id; }

inline constexpr bool isHeldCommand(unsigned id) {
  return id < kCommandCount && kCommands[id].motionBit != 0;
}

// The motion word of a mask of held commands.
inline constexpr std::uint32_t motionWordOf(std::uint32_t commandMask) {
  std::uint32_t word = 0;
  for (unsigned id = 0; id < kCommandCount; ++id)
    if (commandMask & commandBit(id)) word |= kCommands[id].motionBit;
  return word;
}

// What a trigger may do, derived from the input exchange when an event is resolved.
enum ResolutionMode : std::uint32_t {
  kModeOff = 0,            // nothing matches
  kModeSwitchingOnly = 1,  // only commands that work while camera commands are off, and viewpoints
  kModeAll = 2,
};

struct CommandSplit {
  std::uint32_t held = 0;     // command mask of held commands
  std::uint32_t oneShot = 0;  // command mask of one-shot commands
};

// Filters a command mask by the resolution mode and splits it by kind.
inline constexpr CommandSplit splitCommands(std::uint32_t commandMask, std::uint32_t mode) {
  CommandSplit split;
  if (mode == kModeOff) return split;
  for (unsigned id = 0; id < kCommandCount; ++id) {
    if (!(commandMask & commandBit(id))) continue;
    if (mode == kModeSwitchingOnly && !kCommands[id].worksWhileCameraOff) continue;
    (kCommands[id].motionBit ? split.held : split.oneShot) |= commandBit(id);
  }
  return split;
}

// Axis ids. A negative value moves the camera in the first direction of the pair.
enum Axis : unsigned {
  kAxisForwardBack = 0,
  kAxisLeftRight = 1,
  kAxisUpDown = 2,
  kAxisTiltUpDown = 3,
  kAxisTiltLeftRight = 4,
  kAxisRoll = 5,
  kAxisZoom = 6,
};

inline constexpr unsigned axisNameString(unsigned axis) { return 3000 + axis; }
// The direction word of an axis value: the first of the pair for negative values and zero.
inline constexpr unsigned axisDirectionString(unsigned axis, bool positive) {
  return 3010 + 2 * axis + (positive ? 1 : 0);
}

// One-shot commands and viewpoint bindings reach the main window as these posted messages.
inline constexpr std::uint32_t kCommandMessage = 0x8001;     // wParam = command id
inline constexpr std::uint32_t kViewpointMessage = 0x8002;   // wParam = viewpoint id
inline constexpr std::uint32_t kLookStartMessage = 0x8003;   // mouse look started

}  // namespace zelto::input

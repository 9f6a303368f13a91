// Which aircraft the simulator has loaded, found by following pointers in its memory.
//
// Record 23's word at +68 holds the address of a tiny accessor routine, "mov eax, [variable];
// ret"; the variable is the aircraft pointer p. p + 12 -> q, q + 8 -> r, and r + 8 holds the
// aircraft's folder path: 260 bytes in the system's ANSI code page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "simlink/aircraft_traits.h"
#include "simlink/process_memory.h"

namespace zelto {

// The aircraft pointer variable's address, when the accessor has the expected 6-byte form.
std::optional<std::uint32_t> findAircraftPointerVariable(ProcessMemory& memory, std::uint32_t aircraftRecord);

// The loaded aircraft's folder path; nothing when a link is null or a read fails.
std::optional<std::wstring> readAircraftPath(ProcessMemory& memory, std::uint32_t pointerVariable);

// The path below `aircraftFolder` (compared without regard to case), without the separators
// around it; nothing when the path is not inside that folder or steps out of it ("..").
std::optional<std::wstring> aircraftNameOf(std::wstring_view path, std::wstring_view aircraftFolder);

// The identity of the loaded aircraft: its name, aircraft.cfg path, the simulator's first view
// record (in the window record) and the tail's position from aircraft.cfg when it can be read.
// An aircraft folder without aircraft.cfg still has an identity.
std::optional<AircraftIdentity> readAircraftIdentity(ProcessMemory& memory, std::uint32_t pointerVariable,
                                                     std::uint32_t windowRecord,
                                                     const std::wstring& aircraftFolder);

}  // namespace zelto

// Adding an exported file's viewpoints to an aircraft that has viewpoints of its own.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "viewpoints/viewpoint.h"

namespace zelto {

// `name`, or, when `list` has it already (without regard to case), "name (n)" with the first
// n from 2 upward that the list does not have.
std::wstring unusedViewpointName(const std::vector<Viewpoint>& list, const std::wstring& name);

// Appends the file's interior and exterior viewpoints to the same lists of `lists` (interior,
// exterior, static), renamed as above. A key or button that a viewpoint of any list uses
// already is left off the new record. Returns how many were left off.
std::size_t addImportedViewpoints(std::array<std::vector<Viewpoint>*, kViewKindCount> lists,
                                  const ViewpointFile& file);

}  // namespace zelto

// The view-name variables and the two name tables of WINDOW.DLL.
#pragma once

#include <cstdint>

namespace zelto::testbed {

// Fills the name variables (the language library's strings 0x1541-0x1543 for the cockpit, spot
// and tower modes, without "&") and points both descriptors at their routine tables.
void setUpViewNames();

// The name that routine `mode` of table `table` returns; "" for a table or mode out of range.
const char* viewName(std::uint32_t table, std::uint32_t mode);

}  // namespace zelto::testbed

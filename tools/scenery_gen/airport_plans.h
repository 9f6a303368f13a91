// Turning an OurAirports airport into an airport record of the scenery: its runways, a tower and
// parking spots made up deterministically from its ident (gates, ramps, cargo and military spots).
#pragma once

#include <string>

#include "tools/scenery_gen/bgl_writer.h"
#include "tools/scenery_gen/ourairports.h"

namespace zelto::scenerygen {

// False when the ident cannot be packed (the airport is left out).
bool airportPlanFor(const SourceAirport& source, AirportPlan& plan);

// UTF-8 text as Windows-1252 bytes ('?' for what has no such byte).
std::string windows1252(const std::string& utf8);

// The runway end number and designator of an ident such as "09L", "36", "NE" or "H1".
void runwayEnd(const std::string& ident, std::uint8_t& number, std::uint8_t& designator);

}  // namespace zelto::scenerygen

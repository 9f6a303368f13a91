// The engines of a loaded aircraft as the simulator makes them out of its aircraft.cfg: the type
// from [GeneralEngineData] engine_type (0 when absent), one engine for each Engine.N entry from
// Engine.0 on that starts with a number, at most as many as the flight has slots for.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zelto::testbed {

struct EngineFit {
  int type = 0;
  int count = 0;
};

// The value text of a key in a section, nothing when the key is absent.
using ProfileLookup = std::function<std::optional<std::string>(const char* section, const char* key)>;

EngineFit enginesFromConfig(const ProfileLookup& lookup);

}  // namespace zelto::testbed

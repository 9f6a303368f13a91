/*
 * Counts a loaded aircraft's engines from its aircraft.cfg keys, read through the lookup passed
 * in, so the rules run without a file or the profile API.
 */
#include "testbed/core/aircraft_engines.h"

#include <cstdio>
#include <cstdlib>

#include "testbed/core/flight_model.h"

namespace zelto::testbed {
namespace {

constexpr char kSection[] = "GeneralEngineData";

// The number the text starts with (after blanks), as the C library reads it.
std::optional<double> leadingNumber(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  return value;
}

}  // namespace

EngineFit enginesFromConfig(const ProfileLookup& lookup) {
  EngineFit fit;
  if (const auto type = lookup(kSection, "engine_type")) {
    // A non-integer type is cut toward zero, 1.7 giving 1; an absent or non-numeric one leaves 0.
    if (const auto number = leadingNumber(*type)) fit.type = static_cast<int>(*number);
  }
  // Stops at the first missing or non-numeric entry: Engine.0 and Engine.2 without Engine.1 count
  // one engine.
  while (fit.count < Engines::kSlots) {
    char key[16];
    // 16 characters hold "Engine." and any slot number the loop reaches.
    std::snprintf(key, sizeof key, "Engine.%d", fit.count);
    const auto entry = lookup(kSection, key);
    if (!entry || !leadingNumber(*entry)) break;
    ++fit.count;
  }
  return fit;
}

}  // namespace zelto::testbed

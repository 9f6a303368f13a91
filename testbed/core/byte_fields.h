// Typed little-endian fields at byte offsets inside the simulator's raw records and objects.
//
// The records are plain byte images at fixed offsets (some fields are not naturally aligned),
// so every access goes through memcpy at a named offset.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace zelto::testbed {

template <typename T>
T loadField(const std::uint8_t* base, std::uint32_t offset) {
  static_assert(std::is_trivially_copyable_v<T>);
  T value;
  std::memcpy(&value, base + offset, sizeof(T));
  return value;
}

template <typename T>
void storeField(std::uint8_t* base, std::uint32_t offset, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memcpy(base + offset, &value, sizeof(T));
}

}  // namespace zelto::testbed

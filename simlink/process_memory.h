// Reading and writing another process's memory at 32-bit addresses.
//
// The simulator is a 32-bit process; every address in it fits 32 bits. A transfer succeeds only
// when every byte was moved: a short transfer is a failure, and nothing partial is used.
#pragma once

#include <cstdint>

namespace zelto {

class ProcessMemory {
 public:
  virtual ~ProcessMemory() = default;
  virtual bool read(std::uint32_t address, void* out, std::uint32_t size) = 0;
  virtual bool write(std::uint32_t address, const void* data, std::uint32_t size) = 0;

  template <typename T>
  bool readValue(std::uint32_t address, T& out) {
    return read(address, &out, sizeof out);
  }
  template <typename T>
  bool writeValue(std::uint32_t address, const T& value) {
    return write(address, &value, sizeof value);
  }
};

}  // namespace zelto

// Bounds-checked little-endian reads at offsets inside one block of bytes (a record, a table).
//
// A read that does not fit clears `ok` for good and yields zero, so a walker reads a record's
// fields, checks `ok` once, and never touches a byte outside the block.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace zelto::airports {

class FieldView {
 public:
  explicit FieldView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  std::size_t size() const { return bytes_.size(); }
  bool fits(std::uint64_t offset, std::uint64_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  // The `count` bytes at `offset`, or an empty span (and a cleared `ok`) when they do not fit.
  std::span<const std::uint8_t> slice(std::uint64_t offset, std::uint64_t count) {
    if (!fits(offset, count)) {
      ok_ = false;
      return {};
    }
    return bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
  }

  std::uint8_t u8(std::uint64_t offset) { return static_cast<std::uint8_t>(take(offset, 1)); }
  std::uint16_t u16(std::uint64_t offset) { return static_cast<std::uint16_t>(take(offset, 2)); }
  std::uint32_t u32(std::uint64_t offset) { return static_cast<std::uint32_t>(take(offset, 4)); }
  std::int32_t i32(std::uint64_t offset) { return static_cast<std::int32_t>(u32(offset)); }
  float f32(std::uint64_t offset) { return std::bit_cast<float>(u32(offset)); }

 private:
  std::uint64_t take(std::uint64_t offset, std::size_t size) {
    if (!fits(offset, size)) {
      ok_ = false;
      return 0;
    }
    const std::uint8_t* at = bytes_.data() + offset;
    std::uint64_t value = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&value, at, size);  // one load: already in the file's byte order
    } else {
      for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    }
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  bool ok_ = true;
};

}  // namespace zelto::airports

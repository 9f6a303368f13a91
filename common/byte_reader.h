// Little-endian reading and writing of the program's binary files.
//
// Every read checks the bounds; a read past the end clears `ok` for good and yields zeros, so a
// parser reads a whole record, checks `ok` once and rejects the file at the end if anything
// failed or bytes remain.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace zelto {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  std::size_t remaining() const { return bytes_.size() - pos_; }
  bool atEnd() const { return pos_ == bytes_.size(); }

  std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(take(2)); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
  double f64() { return std::bit_cast<double>(take(8)); }
  // The next `count` bytes (empty, and `ok` cleared, when they run short).
  std::span<const std::uint8_t> bytes(std::size_t count) {
    if (!has(count)) return {};
    const std::span<const std::uint8_t> out = bytes_.subspan(pos_, count);
    pos_ += count;
    return out;
  }

  // Consumes `text.size()` bytes; false (and a cleared `ok`) when they differ or run short.
  bool expect(std::string_view text) {
    if (!has(text.size())) return false;
    const bool same = std::memcmp(bytes_.data() + pos_, text.data(), text.size()) == 0;
    pos_ += text.size();
    if (!same) ok_ = false;
    return same;
  }

  // True when `count` more bytes are available; clears `ok` otherwise.
  bool has(std::size_t count) {
    if (ok_ && count <= remaining()) return true;
    ok_ = false;
    return false;
  }

 private:
  std::uint64_t take(std::size_t size) {
    if (!has(size)) return 0;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
      value |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += size;
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

class ByteWriter {
 public:
  void u8(std::uint8_t value) { put(value, 1); }
  void u16(std::uint16_t value) { put(value, 2); }
  void u32(std::uint32_t value) { put(value, 4); }
  void f64(double value) { put(std::bit_cast<std::uint64_t>(value), 8); }
  void append(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  void text(std::string_view text) {
    for (char c : text) bytes_.push_back(static_cast<std::uint8_t>(c));
  }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t> release() { return std::move(bytes_); }

 private:
  void put(std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }

  std::vector<std::uint8_t> bytes_;
};

}  // namespace zelto

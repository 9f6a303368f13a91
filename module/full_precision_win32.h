// The x87 precision for the hooks' double maths. Direct3D runs the FPU at 24-bit precision on
// the renderer's thread unless the simulator asked it not to; positions in degrees would then
// round to steps of centimetres. While a hook runs at 24 bits it raises the precision to 53 bits
// and puts the simulator's control word back before it returns (a few cycles; nothing is done
// at any other precision).
#pragma once

#include <cstdint>

namespace zelto::module {

class FullPrecision {
 public:
  FullPrecision() : saved_(controlWord()) {
    if (isSingle()) setControlWord(static_cast<std::uint16_t>((saved_ & ~kPrecisionBits) | kDouble));
  }
  ~FullPrecision() {
    if (isSingle()) setControlWord(saved_);
  }
  FullPrecision(const FullPrecision&) = delete;
  FullPrecision& operator=(const FullPrecision&) = delete;

 private:
  static constexpr std::uint16_t kPrecisionBits = 0x0300;  // 00 single, 10 double, 11 extended
  static constexpr std::uint16_t kDouble = 0x0200;

  static std::uint16_t controlWord() {
    std::uint16_t word;
    __asm__ volatile("fnstcw %0" : "=m"(word) : : "memory");
    return word;
  }
  // "memory": the hook's maths is not moved across the switch.
  static void setControlWord(std::uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word) : "memory"); }
  bool isSingle() const { return (saved_ & kPrecisionBits) == 0; }

  std::uint16_t saved_;
};

}  // namespace zelto::module

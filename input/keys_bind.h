// keys.bind: the binding table's file (magic "ZELTOKEY", little-endian, no padding).
//
//   magic "ZELTOKEY" | version u32 (2 written; 1 and 2 read) | command record count u32
//   command record: id u16, keyCount u16, keyCount x {key u16, modifiers u16},
//                   version 2: buttonCount u16, buttonCount x {vendor, product, instance,
//                   button, modifiers} (u16 each)
//   version 2: axis record count u32, per record: id u16, count u16, count x {vendor, product,
//              instance, axis, modifiers (u16 each), deadzone, highZone, flags (u8 each), 0}
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "input/bindings.h"

namespace zelto::input {

inline constexpr std::size_t kKeysBindMaxBytes = 262144;

enum class KeysBindStatus { Read, Missing, Unreadable };

std::vector<std::uint8_t> serializeKeysBind(const BindingLists& lists);

// Parses the whole file, then applies it onto `lists`: each command or axis with a record gets
// that record's bindings by the adding rules (refused ones dropped), records with an unknown id
// are skipped, the others keep what they had. False, with `lists` untouched, when the file is
// inconsistent in any way (bytes left over included).
bool applyKeysBind(std::span<const std::uint8_t> bytes, BindingLists& lists);

// Resets `lists` to the defaults, then applies the file if it can be read.
KeysBindStatus loadKeysBind(const std::wstring& path, BindingLists& lists);

// Writes the file atomically; the previous file stays on failure.
bool saveKeysBind(const std::wstring& path, const BindingLists& lists);

}  // namespace zelto::input

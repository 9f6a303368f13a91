/*
 * Writes the binding lists as version 2 and reads version 1 or 2. `parse` reads the whole file
 * into a `ParsedFile` before `apply` touches any list, so a broken file leaves the lists as they
 * were. Each count is checked against the bytes left before its loop runs. `loadKeysBind` resets
 * the lists to the defaults first, so a missing or unreadable file still leaves a full table.
 */
#include "input/keys_bind.h"

#include "common/byte_reader.h"
#include "common/whole_file.h"

namespace zelto::input {

namespace {

constexpr char kMagic[] = "ZELTOKEY";
constexpr std::uint32_t kWrittenVersion = 2;

struct CommandRecord {
  std::uint16_t id = 0;
  std::vector<KeyBinding> keys;
  std::vector<ButtonBinding> buttons;
};

struct AxisRecord {
  std::uint16_t id = 0;
  std::vector<AxisBinding> axes;
};

struct ParsedFile {
  std::vector<CommandRecord> commands;
  std::vector<AxisRecord> axes;
};

bool readCommandRecord(ByteReader& in, std::uint32_t version, CommandRecord& record) {
  record.id = in.u16();
  const std::uint16_t keyCount = in.u16();
  // Each key binding is two u16, 4 bytes; 65535 × 4 fits easily in unsigned arithmetic.
  if (!in.has(keyCount * 4u)) return false;
  for (unsigned i = 0; i < keyCount; ++i) {
    KeyBinding key;
    key.key = in.u16();
    key.modifiers = in.u16();
    record.keys.push_back(key);
  }
  if (version >= 2) {
    const std::uint16_t buttonCount = in.u16();
    // Each button binding is five u16, 10 bytes.
    if (!in.has(buttonCount * 10u)) return false;
    for (unsigned i = 0; i < buttonCount; ++i) {
      ButtonBinding button;
      button.vendorId = in.u16();
      button.productId = in.u16();
      button.instance = in.u16();
      button.button = in.u16();
      button.modifiers = in.u16();
      record.buttons.push_back(button);
    }
  }
  return in.ok();
}

bool readAxisRecord(ByteReader& in, AxisRecord& record) {
  record.id = in.u16();
  const std::uint16_t count = in.u16();
  // Each axis binding is five u16 and four u8: 14 bytes.
  if (!in.has(count * 14u)) return false;
  for (unsigned i = 0; i < count; ++i) {
    AxisBinding axis;
    axis.vendorId = in.u16();
    axis.productId = in.u16();
    axis.instance = in.u16();
    axis.axis = in.u16();
    axis.modifiers = in.u16();
    axis.deadzone = in.u8();
    axis.highZone = in.u8();
    axis.flags = in.u8();
    // The closing byte is read but not checked to be zero.
    in.u8();  // the zero byte closing each axis binding
    record.axes.push_back(axis);
  }
  return in.ok();
}

// Every record takes at least 4 bytes: a count that cannot fit in what is left is refused before
// the loop, so a forged count costs nothing.
bool roomForRecords(const ByteReader& in, std::uint32_t count) {
  // Dividing instead of multiplying cannot overflow: with 10 bytes left, at most 2 records are
  // allowed, and a count of 0xFFFFFFFF is refused.
  return in.ok() && count <= in.remaining() / 4;
}

bool parse(std::span<const std::uint8_t> bytes, ParsedFile& file) {
  ByteReader in(bytes);
  // The magic is matched as 8 bytes, without a terminator.
  if (!in.expect({kMagic, 8})) return false;
  const std::uint32_t version = in.u32();
  // Version 1 has no button lists and no axis section.
  if (!in.ok() || (version != 1 && version != 2)) return false;
  const std::uint32_t commandCount = in.u32();
  if (!roomForRecords(in, commandCount)) return false;
  for (std::uint32_t i = 0; i < commandCount; ++i) {
    CommandRecord record;
    if (!readCommandRecord(in, version, record)) return false;
    file.commands.push_back(std::move(record));
  }
  if (version >= 2) {
    const std::uint32_t axisCount = in.u32();
    if (!roomForRecords(in, axisCount)) return false;
    for (std::uint32_t i = 0; i < axisCount; ++i) {
      AxisRecord record;
      if (!readAxisRecord(in, record)) return false;
      file.axes.push_back(std::move(record));
    }
  }
  // Bytes left after the last record make the whole file invalid.
  return in.ok() && in.atEnd();
}

void apply(const ParsedFile& file, BindingLists& lists) {
  for (const CommandRecord& record : file.commands) {
    // A repeated id clears what the earlier record added, so the last record for an id wins.
    if (record.id >= kCommandCount) continue;
    lists.keys[record.id].clear();
    lists.buttons[record.id].clear();
    for (const KeyBinding& key : record.keys) lists.addKey(record.id, key);
    for (const ButtonBinding& button : record.buttons) lists.addButton(record.id, button);
  }
  for (const AxisRecord& record : file.axes) {
    if (record.id >= kAxisCount) continue;
    lists.axes[record.id].clear();
    for (const AxisBinding& axis : record.axes) lists.addAxis(record.id, axis);
  }
}

}  // namespace

std::vector<std::uint8_t> serializeKeysBind(const BindingLists& lists) {
  ByteWriter out;
  out.text({kMagic, 8});
  out.u32(kWrittenVersion);
  // Every command and axis is written, empty lists included, so reading the file back replaces
  // each list.
  out.u32(kCommandCount);
  for (unsigned id = 0; id < kCommandCount; ++id) {
    out.u16(static_cast<std::uint16_t>(id));
    out.u16(static_cast<std::uint16_t>(lists.keys[id].size()));
    for (const KeyBinding& key : lists.keys[id]) {
      out.u16(key.key);
      out.u16(key.modifiers);
    }
    out.u16(static_cast<std::uint16_t>(lists.buttons[id].size()));
    for (const ButtonBinding& button : lists.buttons[id]) {
      out.u16(button.vendorId);
      out.u16(button.productId);
      out.u16(button.instance);
      out.u16(button.button);
      out.u16(button.modifiers);
    }
  }
  out.u32(kAxisCount);
  for (unsigned id = 0; id < kAxisCount; ++id) {
    out.u16(static_cast<std::uint16_t>(id));
    out.u16(static_cast<std::uint16_t>(lists.axes[id].size()));
    for (const AxisBinding& axis : lists.axes[id]) {
      out.u16(axis.vendorId);
      out.u16(axis.productId);
      out.u16(axis.instance);
      out.u16(axis.axis);
      out.u16(axis.modifiers);
      out.u8(axis.deadzone);
      out.u8(axis.highZone);
      out.u8(axis.flags);
      out.u8(0);
    }
  }
  return out.release();
}

bool applyKeysBind(std::span<const std::uint8_t> bytes, BindingLists& lists) {
  ParsedFile file;
  if (!parse(bytes, file)) return false;
  apply(file, lists);
  return true;
}

KeysBindStatus loadKeysBind(const std::wstring& path, BindingLists& lists) {
  // The defaults are set before reading, so the Missing and Unreadable paths, and a file that
  // fails to parse, all return with the defaults in place.
  lists = BindingLists::defaults();
  std::vector<std::uint8_t> bytes;
  switch (readWholeFile(path, kKeysBindMaxBytes, bytes)) {
    case FileReadStatus::Missing: return KeysBindStatus::Missing;
    case FileReadStatus::Unreadable: return KeysBindStatus::Unreadable;
    case FileReadStatus::Read: break;
  }
  return applyKeysBind(bytes, lists) ? KeysBindStatus::Read : KeysBindStatus::Unreadable;
}

bool saveKeysBind(const std::wstring& path, const BindingLists& lists) {
  return writeFileAtomically(path, serializeKeysBind(lists));
}

}  // namespace zelto::input

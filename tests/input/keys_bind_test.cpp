/*
 * Tests reading and writing the keys.bind binding file. FileBytes builds file images field by
 * field: an 8-byte magic, a u32 version and a u32 command count, then command records, each
 * followed by a button list in version 2, then an axis section. fileCases pairs each image with
 * whether applyKeysBind accepts it and the table that results. The remaining tests check that
 * serializeKeysBind output round-trips exactly, and that loadKeysBind falls back to the defaults
 * when the file is missing, damaged or too large.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/byte_reader.h"
#include "common/whole_file.h"
#include "input/keys_bind.h"
#include "tests/support/temp_folder.h"

namespace zelto::input {
namespace {

// keys.bind written field by field, as another version of the program would.
struct FileBytes {
  ByteWriter out;
  // The header is 16 bytes, so minimalV2 is 20 bytes, the last 4 being a zero axis count.
  FileBytes(std::uint32_t version, std::uint32_t commandCount) {
    out.text("ZELTOKEY");
    out.u32(version);
    out.u32(commandCount);
  }
  // Layout: u16 id, u16 count, then a u16 key and u16 modifiers per binding. Version 1 images use
  // these records alone, with no button lists.
  FileBytes& command(std::uint16_t id, std::vector<KeyBinding> keys) {
    out.u16(id);
    out.u16(static_cast<std::uint16_t>(keys.size()));
    for (const KeyBinding& k : keys) {
      out.u16(k.key);
      out.u16(k.modifiers);
    }
    return *this;
  }
  // Layout: u16 count, then five u16 fields per button, 10 bytes each.
  FileBytes& buttons(std::vector<ButtonBinding> buttons) {
    out.u16(static_cast<std::uint16_t>(buttons.size()));
    for (const ButtonBinding& b : buttons)
      for (std::uint16_t v : {b.vendorId, b.productId, b.instance, b.button, b.modifiers}) out.u16(v);
    return *this;
  }
  FileBytes& axisCount(std::uint32_t count) {
    out.u32(count);
    return *this;
  }
  // Each axis entry is five u16 fields plus deadzone, high zone, flags and a zero pad byte, 14
  // bytes in all.
  FileBytes& axis(std::uint16_t id, std::vector<AxisBinding> axes) {
    out.u16(id);
    out.u16(static_cast<std::uint16_t>(axes.size()));
    for (const AxisBinding& a : axes) {
      for (std::uint16_t v : {a.vendorId, a.productId, a.instance, a.axis, a.modifiers}) out.u16(v);
      out.u8(a.deadzone);
      out.u8(a.highZone);
      out.u8(a.flags);
      out.u8(0);
    }
    return *this;
  }
  FileBytes& extra(std::uint8_t byte) {
    out.u8(byte);
    return *this;
  }
  std::vector<std::uint8_t> bytes() const { return out.bytes(); }
};

// Expected tables are the defaults with one change, since a read replaces only the commands it has
// records for.
BindingLists defaultsWith(const std::function<void(BindingLists&)>& change) {
  BindingLists lists = BindingLists::defaults();
  change(lists);
  return lists;
}

struct FileCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  bool readable;
  BindingLists expected;  // the table after a successful read
};

// Deadzone 45 and high zone 45 are accepted; the deadzone-46 entry is dropped.
const AxisBinding kWideZones{0, 0, 0, 1, 0, 45, 45, 0};
const AxisBinding kDeadzone46{0, 0, 1, 2, 0, 46, 0, 0};
const ButtonBinding kPadA{0, 0, 0, 0, 0};

std::vector<FileCase> fileCases() {
  const std::vector<std::uint8_t> minimalV2 = FileBytes(2, 0).axisCount(0).bytes();
  std::vector<std::uint8_t> badMagic = minimalV2;
  badMagic[0] = 'X';
  // The record promises two keys but loses its last byte, so it runs past the end.
  std::vector<std::uint8_t> truncated = FileBytes(2, 1).command(0, {{0x41, 0}, {0x42, 0}}).bytes();
  truncated.resize(truncated.size() - 1);
  return {
      {"version 1 loads key lists only",
       FileBytes(1, 2).command(0, {{0x57, 0}}).command(14, {{0x4E, kModCtrl}}).bytes(), true,
       defaultsWith([](BindingLists& l) {
         l.keys[0] = {{0x57, 0}};
         l.keys[14] = {{0x4E, kModCtrl}};
       })},
      {"an extra byte makes the whole file unreadable",
       FileBytes(2, 1).command(0, {{0x57, 0}}).buttons({}).axisCount(0).extra(0).bytes(), false, {}},
      {"a record for command 30 is skipped",
       FileBytes(2, 2).command(30, {{0x41, 0}}).buttons({kPadA}).command(1, {{0x53, 0}}).buttons({})
           .axisCount(0).bytes(),
       true, defaultsWith([](BindingLists& l) { l.keys[1] = {{0x53, 0}}; })},
      {"zero keys clear the command",
       FileBytes(2, 1).command(0, {}).buttons({}).axisCount(0).bytes(), true,
       defaultsWith([](BindingLists& l) { l.keys[0].clear(); })},
      {"deadzone 46 is dropped, 45 and 45 kept",
       FileBytes(2, 0).axisCount(2).axis(3, {kDeadzone46, kWideZones}).axis(9, {kWideZones}).bytes(),
       true, defaultsWith([](BindingLists& l) { l.axes[3] = {kWideZones}; })},
      {"invalid and duplicate entries are dropped one by one",
       FileBytes(2, 1).command(2, {{0x41, 0}, {0x41, 0}, {255, 0}, {kKeyWheelUp, 0}, {0x42, 9}, {0x43, 1}})
           .buttons({kPadA, kPadA, {0, 0, 0, 144, 0}}).axisCount(0).bytes(),
       true, defaultsWith([](BindingLists& l) {
         l.keys[2] = {{0x41, 0}, {0x43, 1}};
         l.buttons[2] = {kPadA};
       })},
      {"a later record for the same command replaces the earlier one",
       FileBytes(2, 2).command(5, {{0x41, 0}}).buttons({}).command(5, {{0x42, 0}}).buttons({})
           .axisCount(0).bytes(),
       true, defaultsWith([](BindingLists& l) { l.keys[5] = {{0x42, 0}}; })},
      {"no records leave the defaults", minimalV2, true, BindingLists::defaults()},
      {"wrong magic", badMagic, false, {}},
      {"version 3", FileBytes(3, 0).axisCount(0).bytes(), false, {}},
      {"version 0", FileBytes(0, 0).bytes(), false, {}},
      {"a record runs past the end", truncated, false, {}},
      {"version 2 without its axis section", FileBytes(2, 0).bytes(), false, {}},
      {"a command count beyond the file", FileBytes(2, 0xFFFFFFFF).bytes(), false, {}},
      {"an axis count beyond the file", FileBytes(2, 0).axisCount(1000).bytes(), false, {}},
      {"shorter than the magic", {'Z', 'E', 'L'}, false, {}},
      {"header without counts", std::vector<std::uint8_t>(minimalV2.begin(), minimalV2.begin() + 14),
       false, {}},
      {"empty", {}, false, {}},
  };
}

TEST(KeysBind, FileCases) {
  for (const FileCase& c : fileCases()) {
    SCOPED_TRACE(c.name);
    // Start from a table that differs from the defaults, to see that a failure changes nothing.
    BindingLists lists = BindingLists::defaults();
    lists.keys[20] = {{0x5A, 0}};
    const BindingLists before = lists;
    lists = BindingLists::defaults();
    const bool read = applyKeysBind(c.bytes, lists);
    EXPECT_EQ(read, c.readable);
    if (read) {
      EXPECT_EQ(lists, c.expected);
    } else {
      lists = before;
      EXPECT_FALSE(applyKeysBind(c.bytes, lists));
      EXPECT_EQ(lists, before);
    }
  }
}

// Each command gets key 0x41 + id, modifiers id % 8 and one pad button. Each axis gets two
// entries, for example a = 3 gives deadzone 18 and high zone 42.
BindingLists fullTable() {
  BindingLists lists = BindingLists::defaults();
  for (unsigned id = 0; id < kCommandCount; ++id) {
    lists.addKey(id, {static_cast<std::uint16_t>(0x41 + id), static_cast<std::uint16_t>(id % 8)});
    lists.addButton(id, {0x045E, 0x028E, static_cast<std::uint16_t>(id % 3),
                         static_cast<std::uint16_t>(id * 6), static_cast<std::uint16_t>(id % 8)});
  }
  lists.addKey(kZoomIn, {kKeyWheelUp, kModCtrl});
  lists.addKey(kNextViewpoint, {kKeyKeypadEnter, 0});
  for (unsigned a = 0; a < kAxisCount; ++a) {
    lists.addAxis(a, {0, 0, 0, static_cast<std::uint16_t>(a), 0, static_cast<std::uint8_t>(a * 6),
                      static_cast<std::uint8_t>(45 - a), static_cast<std::uint8_t>(a)});
    lists.addAxis(a, {0xFFFF, 0x1234, 3, 7, 7, 45, 45, 7});
  }
  return lists;
}

TEST(KeysBind, RoundTripOfAFullTable) {
  const BindingLists full = fullTable();
  const std::vector<std::uint8_t> bytes = serializeKeysBind(full);
  BindingLists read = BindingLists::defaults();
  ASSERT_TRUE(applyKeysBind(bytes, read));
  EXPECT_EQ(read, full);
  // Serializing what was read reproduces the same bytes.
  EXPECT_EQ(serializeKeysBind(read), bytes);
  // Empty lists survive too: nothing falls back to a default.
  BindingLists empty;
  ASSERT_TRUE(applyKeysBind(serializeKeysBind(empty), read));
  EXPECT_EQ(read, empty);
}

class KeysBindFileTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    path_ = path("keys.bind");
  }
  std::wstring path_;
};

TEST_F(KeysBindFileTest, MissingReadUnreadable) {
  BindingLists lists = fullTable();
  // Even though lists held the full table, a missing file resets it to the defaults.
  EXPECT_EQ(loadKeysBind(path_, lists), KeysBindStatus::Missing);
  EXPECT_EQ(lists, BindingLists::defaults());

  ASSERT_TRUE(saveKeysBind(path_, fullTable()));
  EXPECT_EQ(loadKeysBind(path_, lists), KeysBindStatus::Read);
  EXPECT_EQ(lists, fullTable());

  std::vector<std::uint8_t> damaged = serializeKeysBind(fullTable());
  // One trailing byte makes the file unreadable, as in the file cases.
  damaged.push_back(0);
  ASSERT_TRUE(writeFileAtomically(path_, damaged));
  EXPECT_EQ(loadKeysBind(path_, lists), KeysBindStatus::Unreadable);
  EXPECT_EQ(lists, BindingLists::defaults());
  // Reading never rewrites the damaged file.
  std::vector<std::uint8_t> onDisk;
  // The file is read back with the same size limit that loading uses.
  ASSERT_EQ(readWholeFile(path_, kKeysBindMaxBytes, onDisk), FileReadStatus::Read);
  EXPECT_EQ(onDisk, damaged);
}

TEST_F(KeysBindFileTest, LargerThan256KiBIsUnreadable) {
  std::vector<std::uint8_t> big = serializeKeysBind(BindingLists::defaults());
  // One byte over kKeysBindMaxBytes is rejected before any parsing. The empty starting table still
  // comes back as the defaults.
  big.resize(kKeysBindMaxBytes + 1);
  ASSERT_TRUE(writeFileAtomically(path_, big));
  BindingLists lists;
  EXPECT_EQ(loadKeysBind(path_, lists), KeysBindStatus::Unreadable);
  EXPECT_EQ(lists, BindingLists::defaults());
}

}  // namespace
}  // namespace zelto::input

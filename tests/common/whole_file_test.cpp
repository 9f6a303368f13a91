// The same contract for the native twin and, under Wine, the Win32 file access.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "common/whole_file.h"
#include "tests/support/temp_folder.h"

namespace zelto {
namespace {

using WholeFileTest = TempFolderTest;

TEST_F(WholeFileTest, MissingFileAndMissingFolderAreMissing) {
  // Starts non-empty to show that a Missing result clears the output.
  std::vector<std::uint8_t> bytes{1};
  EXPECT_EQ(readWholeFile(path("absent.bin"), 100, bytes), FileReadStatus::Missing);
  EXPECT_TRUE(bytes.empty());
  // A missing parent folder counts as Missing too, not Unreadable.
  EXPECT_EQ(readWholeFile(path("absent/inner.bin"), 100, bytes), FileReadStatus::Missing);
}

TEST_F(WholeFileTest, WriteReplacesAndLeavesNoTemporary) {
  const std::wstring target = path("data.bin");
  ASSERT_TRUE(writeFileAtomically(target, {1, 2, 3}));
  ASSERT_TRUE(writeFileAtomically(target, {4, 5}));
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(readWholeFile(target, 2, bytes), FileReadStatus::Read);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{4, 5}));
  // The temporary is the target's name plus ".tmp" and is gone after a successful write.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "data.bin.tmp"));
  // An empty write makes an empty file, readable with a limit of 0.
  ASSERT_TRUE(writeFileAtomically(target, {}));
  EXPECT_EQ(readWholeFile(target, 0, bytes), FileReadStatus::Read);
  EXPECT_TRUE(bytes.empty());
}

TEST_F(WholeFileTest, LargerThanTheLimitIsUnreadable) {
  const std::wstring target = path("big.bin");
  ASSERT_TRUE(writeFileAtomically(target, std::vector<std::uint8_t>(5000, 7)));
  std::vector<std::uint8_t> bytes;
  // The limit is inclusive: 5000 bytes fail at 4999 with the output cleared, and read at 5000.
  EXPECT_EQ(readWholeFile(target, 4999, bytes), FileReadStatus::Unreadable);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(readWholeFile(target, 5000, bytes), FileReadStatus::Read);
  EXPECT_EQ(bytes.size(), 5000u);
}

TEST_F(WholeFileTest, FailedWriteKeepsTheOldFile) {
  const std::wstring target = path("keep.bin");
  ASSERT_TRUE(writeFileAtomically(target, {9}));
  // A folder standing where the temporary file goes makes the write fail.
  std::filesystem::create_directory(folder_ / "keep.bin.tmp");
  EXPECT_FALSE(writeFileAtomically(target, {1, 2}));
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(readWholeFile(target, 10, bytes), FileReadStatus::Read);
  // The failed write left the earlier contents whole.
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{9}));
}

TEST_F(WholeFileTest, PiecesReplaceTheFileOnlyWhenCommitted) {
  const std::wstring target = path("pieces.bin");
  ASSERT_TRUE(writeFileAtomically(target, {9}));
  {
    // Destroyed without a commit: the target keeps its old bytes and the temporary is removed.
    AtomicFileWriter abandoned(target);
    ASSERT_TRUE(abandoned.write(std::vector<std::uint8_t>{1, 2}));
  }
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(readWholeFile(target, 10, bytes), FileReadStatus::Read);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{9}));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "pieces.bin.tmp"));

  AtomicFileWriter writer(target);
  ASSERT_TRUE(writer.write(std::vector<std::uint8_t>{1, 2}));
  // An empty piece succeeds and appends nothing.
  ASSERT_TRUE(writer.write(std::vector<std::uint8_t>{}));
  ASSERT_TRUE(writer.write(std::vector<std::uint8_t>{3}));
  ASSERT_EQ(readWholeFile(target, 10, bytes), FileReadStatus::Read);
  // Pieces go only to the temporary, so the target holds its old bytes until the commit.
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{9})) << "replaced before the commit";
  ASSERT_TRUE(writer.commit());
  ASSERT_EQ(readWholeFile(target, 10, bytes), FileReadStatus::Read);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "pieces.bin.tmp"));
}

TEST_F(WholeFileTest, AFailedWriteLeavesWhatStoodAtTheTemporaryPath) {
  const std::wstring target = path("kept.bin");
  // Here no target exists yet, so the failure must leave nothing new behind.
  std::filesystem::create_directory(folder_ / "kept.bin.tmp");
  EXPECT_FALSE(writeFileAtomically(target, {1}));
  // The writer does not remove what it did not create.
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "kept.bin.tmp"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "kept.bin"));
}

TEST_F(WholeFileTest, AFolderIsUnreadableNotMissing) {
  std::filesystem::create_directory(folder_ / "folder");
  std::vector<std::uint8_t> bytes;
  // A folder at the path exists but cannot be read as a file, so it reports Unreadable rather than
  // Missing.
  EXPECT_EQ(readWholeFile(path("folder"), 100, bytes), FileReadStatus::Unreadable);
}

}  // namespace
}  // namespace zelto

/*
 * Tests launchCommandFromMarker, which turns a marker's raw UTF-16 bytes into a program path,
 * working folder and quoted command line with /autolaunch. Further tests check that malformed
 * markers give nothing, that a marker of the maximum size is used whole, and that folderOf cuts at
 * the last separator within a length limit.
 */
#include "module/launch_marker.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zelto::module {
namespace {

// Low byte first, two bytes per character, so byte counts in the tests are exact.
std::vector<std::uint8_t> utf16(const std::wstring& text) {
  std::vector<std::uint8_t> bytes;
  for (wchar_t c : text) {
    bytes.push_back(std::uint8_t(c & 0xFF));
    bytes.push_back(std::uint8_t((c >> 8) & 0xFF));
  }
  return bytes;
}

TEST(LaunchMarker, PathGivesFolderAndCommandLine) {
  const auto bytes = utf16(L"C:\\Program Files\\Zelto\\Zelto.exe");
  const auto command = launchCommandFromMarker(bytes.data(), bytes.size());
  ASSERT_TRUE(command.has_value());
  EXPECT_EQ(L"C:\\Program Files\\Zelto\\Zelto.exe", command->programPath);
  EXPECT_EQ(L"C:\\Program Files\\Zelto", command->workingFolder);
  EXPECT_EQ(L"\"C:\\Program Files\\Zelto\\Zelto.exe\" /autolaunch", command->commandLine);
}

TEST(LaunchMarker, MalformedMarkersStartNothing) {
  const auto good = utf16(L"C:\\Zelto\\Zelto.exe");
  EXPECT_FALSE(launchCommandFromMarker(good.data(), 0));
  EXPECT_FALSE(launchCommandFromMarker(good.data(), 1));
  EXPECT_FALSE(launchCommandFromMarker(good.data(), 3));
  EXPECT_FALSE(launchCommandFromMarker(good.data(), good.size() - 1));
  const auto noFolder = utf16(L"Zelto.exe");
  EXPECT_FALSE(launchCommandFromMarker(noFolder.data(), noFolder.size()));
  // The explicit length of 20 keeps the embedded NUL and the 'x' that follows it.
  const auto withNul = utf16(std::wstring(L"C:\\Zelto\\Zelto.exe\0x", 20));
  EXPECT_FALSE(launchCommandFromMarker(withNul.data(), withNul.size()));
}

TEST(LaunchMarker, FullSizeMarkerIsUsedWhole) {
  std::wstring path = L"C:\\";
  path.append(kLaunchMarkerMaxBytes / 2 - path.size(), L'a');
  const auto bytes = utf16(path);
  ASSERT_EQ(kLaunchMarkerMaxBytes, bytes.size());
  const auto command = launchCommandFromMarker(bytes.data(), bytes.size());
  ASSERT_TRUE(command.has_value());
  EXPECT_EQ(kLaunchMarkerMaxBytes / 2, command->programPath.size());
  // The only separator follows "C:", and the working folder drops that separator, unlike folderOf.
  EXPECT_EQ(L"C:", command->workingFolder);
  EXPECT_LT(command->commandLine.size(), kMaxCommandLineChars);
}

TEST(LaunchMarker, FolderOfCutsAfterLastSeparator) {
  EXPECT_EQ(L"C:\\FS9\\Modules\\", folderOf(L"C:\\FS9\\Modules\\ZeltoFS9.dll"));
  EXPECT_EQ(L"C:/FS9/", folderOf(L"C:/FS9/fs9.exe", L"\\/"));
  EXPECT_FALSE(folderOf(L"fs9.exe"));
  // "C:\" plus 257 characters is 260 characters and is refused; plus 256 is 259 characters and is
  // accepted.
  EXPECT_FALSE(folderOf(std::wstring(L"C:\\") + std::wstring(257, L'a')));
  EXPECT_TRUE(folderOf(std::wstring(L"C:\\") + std::wstring(256, L'a')));
}

}  // namespace
}  // namespace zelto::module

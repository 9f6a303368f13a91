// A fresh folder under the system's temporary folder, removed again at the end of the test. Its
// name carries the test's name and a random part, so that tests running side by side (ctest -j,
// or two build trees at once) never share one.
#pragma once

#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace zelto {

class TempFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              (std::string("zelto-") + test->test_suite_name() + "-" + test->name() + "-" +
               std::to_string(std::random_device{}()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::wstring path(const std::string& name) const { return (folder_ / name).wstring(); }

  std::filesystem::path folder_;
};

}  // namespace zelto

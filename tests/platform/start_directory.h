// The platform tests that act as the user: each test starts in a fresh directory, which is the
// drive C: and the current directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/process_helpers.h"

struct StartDirectoryTest : testing::Test {
  std::string start;
  std::string previous = std::filesystem::current_path().string();

  void SetUp() override {
    start = make_test_directory();
    ASSERT_FALSE(start.empty());
    setenv("MERIDOVA_START_DIRECTORY", start.c_str(), 1);
    ASSERT_EQ(chdir(start.c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(chdir(previous.c_str()), 0);
    unsetenv("MERIDOVA_START_DIRECTORY");
    if (!HasFailure()) std::filesystem::remove_all(start);
  }
};

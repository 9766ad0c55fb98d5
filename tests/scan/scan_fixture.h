#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "support/e2e.h"

namespace daytally::testing {

// Runs each test in a fresh temporary current directory, where the scan file is made.
class InTempDirectory : public ::testing::Test {
 protected:
    InTempDirectory() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.path);
    }
    ~InTempDirectory() override { std::filesystem::current_path(previous_); }

    TempDir dir;

 private:
    std::filesystem::path previous_;
};

}  // namespace daytally::testing

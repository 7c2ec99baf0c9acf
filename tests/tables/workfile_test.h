// The fixture of the tests that load a table as the work file: a fresh
// machine and no work file before each test, in a temporary current
// directory mapped as drive C:; afterwards no work file and no file
// replacement failure still waiting.
#pragma once

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "platform/file_replacement.h"
#include "tables/workfile.h"

namespace tables::test_support {

class WorkFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::ResetMachine();
    ResetWorkFile();
  }
  void TearDown() override {
    platform::FailNextReplacementAt(platform::ReplacementStep::kNone);
    ResetWorkFile();
  }
  harness::TempCwd cwd_;
};

}  // namespace tables::test_support

// The fixture of the .MOX load tests and the work file's dialogs: the
// files of tests/fixtures/mox, a screen and a current directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "harness/harness.h"
#include "platform/johab.h"
#include "shell/start_drive.h"
#include "tables/workfile.h"

namespace tables::test_support {

inline std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(MODAON_FIXTURES_DIR) + "/mox/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline std::string Utf8(std::string_view johab) {
  return platform::johab::ToUtf8(johab);
}

class MoxLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::StartScreen();
    shell::RememberStartDrive();
  }
  void TearDown() override { tables::ResetWorkFile(); }

  // Runs `body` on the queued keys → its result (-1 when the keys ran out).
  static int WithKeys(const char* keys, const std::function<int()>& body) {
    return harness::ResultOnKeys(keys, body);
  }

  harness::TempCwd cwd_;
};

}  // namespace tables::test_support

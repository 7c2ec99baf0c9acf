// Runs the whole program on the headless machine in a temporary directory,
// with helpers to look at what it drew (the text trace) and printed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/dialogs.h"
#include "hangul/input/editor_hooks.h"
#include "hangul/input/keys.h"
#include "hangul/input/line_editor.h"
#include "hangul/text/text.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/screen_stack.h"
#include "harness/harness.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "shell/program.h"
#include "tables/field_rules.h"
#include "tables/workfile.h"

namespace shell::test_support {

struct ProgramRun {
  int status = 0;
  std::string out;  // what the program printed on the console
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { harness::ResetAll(Adapter()); }
  void TearDown() override { tables::ResetWorkFile(); }

  virtual platform::Adapter Adapter() const { return platform::Adapter::Vga; }

  // Queues the keys and runs the program until it ends or the keys run out.
  ProgramRun RunProgramWith(std::string_view keys) {
    harness::QueueKeys(keys);
    ::testing::internal::CaptureStdout();
    const harness::RunResult result = harness::Run([] { return shell::RunProgram(); });
    ProgramRun run;
    run.status = result.status;
    run.out = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(result.stopped) << "the program did not catch the stop itself";
    return run;
  }

  // Trace lines of text drawn that hold `utf8`.
  static int TraceCount(std::string_view utf8) { return harness::TraceCount(utf8); }
  static bool TraceHas(std::string_view utf8) { return harness::TraceHas(utf8); }
  // The first trace line that holds `utf8` ("" when none).
  static std::string TraceLine(std::string_view utf8) {
    for (const auto& line : harness::TraceLines())
      if (line.find(utf8) != std::string::npos) return line;
    return "";
  }

  // The rows of pixels (in 0..479) where two screens differ.
  static std::vector<int> DifferingRows(const platform::VideoMemory& a,
                                        const platform::VideoMemory& b) {
    std::vector<int> rows;
    for (int y = 0; y < 480; ++y)
      for (int p = 0; p < 4; ++p)
        if (!std::equal(a.plane[p].begin() + y * 80, a.plane[p].begin() + (y + 1) * 80,
                        b.plane[p].begin() + y * 80)) {
          rows.push_back(y);
          break;
        }
    return rows;
  }

  harness::TempCwd cwd;
};

}  // namespace shell::test_support

// The whole program on the listing table PEOPLE.MOX, with the printer port
// LPT1 written to LPT1.PRN in the test's directory and the printer fonts
// of the build: the search command's listing on the screen or the printer.
#pragma once

#include <cstdlib>
#include <string>

#include "commands/query/listing_table.h"
#include "platform/printer.h"
#include "shell/shell_fixture.h"
#include "tables/conditions.h"
#include "tables/print_options.h"

namespace commands::test_support {

class ListingTest : public shell::test_support::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    tables::ResetPrintOptions();
    tables::ResetIncludeFlags();
    cwd.WriteFile("PEOPLE.MOX", ListingTable());
    ::setenv("MODAON_LPT1", ("file:" + cwd.path() + "/LPT1.PRN").c_str(), 1);
    ::setenv("MODAON_DATA_DIR", (std::string(MODAON_BUILD_DIR) + "/fonts").c_str(), 1);
  }
  void TearDown() override {
    platform::ClosePrinters();
    ::unsetenv("MODAON_LPT1");
    ::unsetenv("MODAON_DATA_DIR");
    ShellTest::TearDown();
  }
};

}  // namespace commands::test_support

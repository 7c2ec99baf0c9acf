// A print job on the headless machine: a temporary current directory, LPT1
// going to a file in it, the print options at their defaults, and small
// printer fonts made for a test (glyphs with known dots) or the fonts the
// build generated.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/printer.h"
#include "harness/harness.h"
#include "platform/printer.h"
#include "tables/print_options.h"
#include "tables/printer_fonts.h"

namespace dialogs::test_support {

// The build's generated printer fonts.
inline std::string BuildFontDirectory() {
  return std::string(MODAON_BUILD_DIR) + "/fonts";
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::StartScreen();
    tables::ResetPrintOptions();
    ReleasePrinterFonts();
    platform::ClosePrinters();
    std::remove((cwd.path() + "/LPT1.PRN").c_str());
    ::setenv("MODAON_LPT1", ("file:" + cwd.path() + "/LPT1.PRN").c_str(), 1);
    UseDataDirectory(cwd.path() + "/no-data");
  }
  void TearDown() override {
    ReleasePrinterFonts();
    platform::ClosePrinters();
    platform::SetPrinterStatusOverride(0, std::nullopt);
    ::unsetenv("MODAON_LPT1");
    ::unsetenv("MODAON_DATA_DIR");
    tables::ResetPrintOptions();
  }
  static void UseDataDirectory(const std::string& directory) {
    ::setenv("MODAON_DATA_DIR", directory.c_str(), 1);
  }

  // Font files in the current directory whose glyphs the test chose:
  // `ascii` gives the bytes of each ASCII glyph by byte value, `hangul`
  // those of each Hangul glyph by number (1..275); the rest stay blank.
  void WriteFonts(tables::PrinterFamily family,
                  const std::vector<std::pair<int, std::vector<std::uint8_t>>>& ascii,
                  const std::vector<std::pair<int, std::vector<std::uint8_t>>>& hangul = {}) {
    const tables::PrinterGeometry& g = GeometryOf(family);
    std::string a(g.ascii_file_bytes(), '\0'), h(g.hangul_file_bytes(), '\0');
    for (const auto& [byte, bits] : ascii)
      std::copy(bits.begin(), bits.end(), a.begin() + g.ascii_glyph_bytes() * byte);
    for (const auto& [number, bits] : hangul)
      std::copy(bits.begin(), bits.end(), h.begin() + g.hangul_glyph_bytes() * (number - 1));
    cwd.WriteFile(g.ascii_file, a);
    cwd.WriteFile(g.hangul_file, h);
  }
  // A glyph whose leftmost dot column is black in every row.
  static std::vector<std::uint8_t> LeftColumnGlyph(tables::PrinterFamily family) {
    const tables::PrinterGeometry& g = GeometryOf(family);
    std::vector<std::uint8_t> bits(g.ascii_glyph_bytes(), 0);
    for (int row = 0; row < g.rows; ++row) bits[std::size_t(row) * g.ascii_row_bytes] = 0x80;
    return bits;
  }

  // Runs the body on the screen with the keys; the result of the body.
  static int RunWith(std::string_view keys, const std::function<int()>& body) {
    harness::QueueKeys(keys);
    const harness::RunResult result = harness::Run(body);
    EXPECT_FALSE(result.stopped) << "the body waited for a key the script does not have";
    return result.status;
  }

  // What LPT1 received.
  std::string Printed() {
    platform::ClosePrinters();
    return cwd.ReadFile("LPT1.PRN");
  }

  static bool TraceHas(std::string_view utf8) { return harness::TraceHas(utf8); }

  harness::TempCwd cwd;
};

}  // namespace dialogs::test_support

/*
 * Draws text lines as bands of dots and sends them to the printer port byte by byte.
 * PreparePrinter has to succeed first: it fills the shared `job` with the fonts, the line image
 * and the line feed, which PrintLine uses until ReleasePrinterFonts empties it. All output goes
 * through PrintByte, and a 0 from there travels up through the other print functions to the
 * caller. PrintByte also sets the shared `aborted` when the user gives up; releasing the fonts
 * leaves that flag alone, so it can still be asked for after the job.
 */
#include "dialogs/printer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "hangul/input/keys.h"
#include "platform/byte_order.h"
#include "platform/johab.h"
#include "platform/memory.h"
#include "platform/printer.h"
#include "platform/support_files.h"
#include "tables/print_options.h"
#include "tables/printer_fonts.h"
#include "tables/printer_line.h"
#include "tables/printer_stream.h"

namespace dialogs {
namespace {

// Other status bits are masked off in PrintByte, so they neither count as a failure nor disturb
// its test for a time-out alone.
constexpr std::uint8_t kStatusErrorBits =
    platform::kPrinterTimeout | platform::kPrinterIoError | platform::kPrinterOutOfPaper;
constexpr std::size_t kFormatBufferBytes = 300;

struct PrintJob {
  tables::PrinterFonts fonts;
  tables::LineImage image;
  int line_feed = 0;  // ESC 3 units of 1/180 inch (dot-matrix)
};

std::optional<PrintJob> job;
bool aborted = false;

// A message window with the line and "<ESC>키를 누르세요.", closed by ESC.
void MessageWithEsc(const char* line) {
  dialogs::MessageBox("", {line, "<ESC>키를 누르세요."_jb});
}

// Reads one font file whole into `out`. Missing file or lack of memory for
// the `need` bytes held so far: its message, false. A file shorter than the
// font leaves the rest of its glyphs blank.
bool ReadFont(const char* name, std::size_t size, std::size_t need, const char* missing,
              const char* no_memory, std::vector<std::uint8_t>& out) {
  if (!platform::SupportFileExists(name)) {
    MessageWithEsc(missing);
    return false;
  }
  if (platform::FreeMemoryBytes() < need) {
    MessageWithEsc(no_memory);
    return false;
  }
  out.assign(size, 0);
  // Only a negative result is a failure; a short read keeps the zeros assigned above.
  if (platform::ReadSupportFile(name, out) < 0) {
    MessageWithEsc(missing);
    return false;
  }
  return true;
}

// Fills the caller's PrintJob rather than the shared `job`, so a failure halfway never leaves a
// job that PrintLine would take as ready.
bool LoadFonts(tables::PrinterFamily family, PrintJob& loaded) {
  const tables::PrinterGeometry& g = GeometryOf(family);
  loaded.fonts.family = family;
  const std::size_t ascii = g.ascii_file_bytes();
  const std::size_t hangul = g.hangul_file_bytes();
  if (!ReadFont(g.ascii_file, ascii, ascii, g.ascii_missing, g.no_memory, loaded.fonts.ascii))
    return false;
  if (!ReadFont(g.hangul_file, hangul, ascii + hangul, g.hangul_missing, g.no_memory,
                loaded.fonts.hangul))
    return false;
  // The line image is allocated after both fonts, so its room is tested here, before
  // MakeLineImage.
  if (platform::FreeMemoryBytes() < ascii + hangul + g.image_bytes()) {
    MessageWithEsc(g.no_memory);
    return false;
  }
  loaded.image = MakeLineImage(family);
  return true;
}

int PrintFormattedList(const char* format, va_list values) {
  char buffer[kFormatBufferBytes];
  const int n = std::vsnprintf(buffer, sizeof buffer, format, values);
  if (n < 0) return 0;
  // vsnprintf returns the length of the full text, even when it was cut: 350 is brought down to
  // the 299 bytes the buffer holds. Using this length instead of searching for the terminator lets
  // a zero byte made by %c through.
  const std::size_t length = std::min(static_cast<std::size_t>(n), sizeof buffer - 1);
  return PrintBytes(platform::AsBytes(std::span<const char>(buffer, length)));
}

}  // namespace

PrinterProblem ClassifyPrinterStatus(std::uint8_t status) {
  // Several bits can be set at once and the first match wins: a time-out together with missing
  // paper is reported as a time-out.
  if (status & platform::kPrinterTimeout) return PrinterProblem::kTimeout;
  if (status & platform::kPrinterIoError) return PrinterProblem::kIoError;
  if (status & platform::kPrinterOutOfPaper) return PrinterProblem::kOutOfPaper;
  return PrinterProblem::kNone;
}

int PrinterPort() {
  return tables::Options().port == 1 ? 1 : 0;
}

int CheckPrinterReady() {
  switch (ClassifyPrinterStatus(platform::PrinterStatus(PrinterPort()))) {
    case PrinterProblem::kNone:
      return 1;
    case PrinterProblem::kTimeout:
      dialogs::MessageBox("프린터 에러발생"_jb,
                          {"프린터와 연결이 안되어있습니다."_jb, "<ESC>키를 누르세요."_jb});
      return 0;
    case PrinterProblem::kIoError:
      dialogs::MessageBox("프린터 에러발생"_jb,
                          {"프린터에 에러가 검출되었습니다."_jb, "<ESC>키를 누르세요."_jb});
      return 0;
    case PrinterProblem::kOutOfPaper:
      dialogs::MessageBox("용지 없음"_jb,
                          {"프린터에 용지가 없습니다."_jb, "<ESC>키를 누르세요."_jb});
      return 0;
  }
  return 0;
}

namespace {

// Lines of 1/48 inch a laser band needs.
constexpr int kLaserMinimumSpacing = 7;

}  // namespace

int PreparePrinter() {
  if (CheckPrinterReady() == 0) return 0;
  aborted = false;
  // The old fonts go before the new ones are read, so two sets are never held at the same time.
  ReleasePrinterFonts();
  const tables::PrinterFamily family = tables::FamilyOfModel(tables::Options().printer_model);
  PrintJob loaded;
  if (!LoadFonts(family, loaded)) return 0;
  // ESC 3 takes one byte: spacings 26 to 30 feed the most it can state.
  loaded.line_feed = std::clamp(10 * tables::Options().line_spacing, 0, 255);
  // Published before the reset sequence is sent, hence the release below when that sending fails.
  job = std::move(loaded);
  // A laser line is a 40-dot band at 300 dots an inch, 6.4/48 inch high: a
  // line spacing (in 1/48 inch) below 7 would print each line over the last.
  const int reset =
      family == tables::PrinterFamily::kLaser
          ? PrintFormatted("\033E\033&l%dC",
                           std::max<int>(tables::Options().line_spacing, kLaserMinimumSpacing))
          : PrintString("\033@");
  // The user gave up during the reset. The fonts are freed, but `aborted` stays set, so
  // PrintAborted tells this from a font that failed to load.
  if (reset == 0) {
    ReleasePrinterFonts();
    return 0;
  }
  return 1;
}

void ReleasePrinterFonts() {
  job.reset();
}

void ResetPrinterJob() {
  ReleasePrinterFonts();
  aborted = false;
}

bool PrinterFontsLoaded() {
  return job.has_value();
}

bool PrintAborted() {
  return aborted;
}

int PrintByte(std::uint8_t byte) {
  while (true) {
    const std::uint8_t status = platform::PrinterSend(PrinterPort(), byte) & kStatusErrorBits;
    // Tests for equality, not for the bit: a time-out alone sends the same byte again without a
    // question, while a time-out joined by another error goes on to the question box.
    if (status == platform::kPrinterTimeout) continue;
    if (status == 0) return 1;
    const int answer = dialogs::QuestionBox(
        {"프린터에 에러가 발생했습니다."_jb, "그래도 계속 프린트를 할까요 ?"_jb});
    // Sends the same byte again, so no byte drops out of the middle of an escape sequence or a
    // band of dots.
    if (answer == dialogs::kAnswerYes) continue;
    aborted = true;
    return 0;
  }
}

// An empty span gives 1, which PrintLine relies on for a blank line. After a 0, the bytes before
// the failed one have already been sent.
int PrintBytes(std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes)
    if (PrintByte(byte) == 0) return 0;
  return 1;
}

// Stops at the first zero byte, so data that may contain zeros has to go through PrintBytes or
// PrintFormatted.
int PrintString(const char* text) {
  return PrintBytes(platform::AsBytes(std::string_view(text)));
}

int PrintFormatted(const char* format, ...) {
  va_list values;
  va_start(values, format);
  const int result = PrintFormattedList(format, values);
  va_end(values);
  return result;
}

int PrintLine(std::string_view text, int magnification) {
  // Stopping with Ctrl-C does not set `aborted` by itself; the caller learns of it from the 0
  // returned. The result of the form feed is not looked at, as the line fails either way.
  if (hangul::GetKey(1) == hangul::key::kCtrlC) {
    MessageWithEsc("사용자 중지 명령에 의해서 출력을 중지합니다."_jb);
    PrintByte(kFormFeed);
    return 0;
  }
  if (!job) return 0;
  const std::string line = tables::PrintableLineText(text, tables::Options().tab_size);
  const bool laser = job->fonts.family == tables::PrinterFamily::kLaser;
  std::vector<std::uint8_t> bytes;
  // A line of blanks only is empty by now: nothing is drawn and just its line feed is sent.
  if (!line.empty()) {
    // The image is reused for every line; without clearing, the dots of the line before would
    // print again and widen the used width.
    job->image.Clear();
    tables::DrawLineText(job->image, job->fonts, line, tables::Options().left_margin);
    const int used = tables::UsedWidth(job->image);
    if (laser) {
      // These sequences save and restore the laser's cursor position, so the band of dots does not
      // move it and the "\r\n" below makes the whole advance.
      static constexpr std::string_view kPush = "\033&f0S", kPop = "\033&f1S";
      bytes.insert(bytes.end(), kPush.begin(), kPush.end());
      tables::AppendRaster(job->image, used, magnification, bytes);
      bytes.insert(bytes.end(), kPop.begin(), kPop.end());
    } else {
      tables::AppendBitImage24(job->image, used, magnification, bytes);
    }
  }
  if (PrintBytes(bytes) == 0) return 0;
  if (laser) return PrintString("\r\n");
  // An octal escape takes at most three digits, so this is ESC followed by the character '3'. A
  // line_feed of 30 sends the bytes 27, 51, 30, 13, 10.
  return PrintFormatted("\0333%c\r\n", job->line_feed);
}

}  // namespace dialogs

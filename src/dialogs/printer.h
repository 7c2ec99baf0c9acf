// Printing a job of lines as bit images on the printer port of the print
// options: PreparePrinter checks the port and loads the printer fonts of the
// model, PrintLine prints one line as one band of dots and its line feed,
// PrintByte sends one byte with the retry dialog, ReleasePrinterFonts ends
// the job.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace dialogs {

// What a port status says, worst first.
enum class PrinterProblem { kNone, kTimeout, kIoError, kOutOfPaper };
PrinterProblem ClassifyPrinterStatus(std::uint8_t status);

// The port of the print options: 0 or 1 (any other stored value is 0).
int PrinterPort();

// Reads the port's status and tells the user what is wrong → 1 ready, 0 not.
int CheckPrinterReady();

// The readiness check, then: the abort flag cleared, the fonts of the model
// and the line image loaded (each failure shown in a message window) and the
// printer reset → 1 ready, 0 not (nothing stays loaded then).
int PreparePrinter();

// Frees the fonts and the line image.
void ReleasePrinterFonts();
// No job and no abort (start-up, tests).
void ResetPrinterJob();

// Whether a job holds its fonts (between PreparePrinter and
// ReleasePrinterFonts).
bool PrinterFontsLoaded();

// 1 when the user gave up after a printer error since the last
// PreparePrinter.
bool PrintAborted();

// Sends one byte: a time-out alone is sent again, another error asks the
// user, who may send again or give up (abort flag set) → 1 sent, 0 not.
int PrintByte(std::uint8_t byte);
// The byte that ends a page.
inline constexpr std::uint8_t kFormFeed = 12;
// Every byte, in order → 1, or 0 at the first that failed.
int PrintBytes(std::span<const std::uint8_t> bytes);
// The bytes up to the terminating zero.
int PrintString(const char* text);
// The text printf makes of the format and the values, at most 299 bytes
// (the rest of a longer text is dropped). A %c of 0 is sent as the byte 0.
int PrintFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Ctrl-C pressed since the last line stops the job (message, form feed) →
// 0. Otherwise prints the line (tabs expanded, trailing blanks dropped, cut
// at a character where the buffer or the line image ends) with its line
// feed → 1, or 0 when a byte failed. Needs the fonts of PreparePrinter.
int PrintLine(std::string_view text, int magnification);

}  // namespace dialogs

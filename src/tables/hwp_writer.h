// Writing one table document: the template's beginning, then a paragraph
// record for every text line and every ruling line (hwp_format.h has the
// layouts).
//
// A document is written into a temporary file beside its name and put in
// place when it is closed, so a stop at any moment leaves under the name
// either the old file or the whole new document.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_replacement.h"
#include "tables/hwp_format.h"

namespace tables {

// The template's bytes the writer uses.
struct HwpTemplate {
  std::array<std::uint8_t, hwp::kBeginningSize> beginning{};
  std::array<std::uint8_t, hwp::kTemplatePCount> p{};  // P2 .. P8
  std::array<std::uint8_t, hwp::kTemplateQCount> q{};  // Q0 .. Q14
};
// The template of these bytes, nullopt when there are fewer than 185.
std::optional<HwpTemplate> ParseHwpTemplate(std::span<const std::uint8_t> bytes);

// The table's last paragraph before it is known. (A paragraph number of
// its own, such as 10000, would be taken for the end in a long table.)
inline constexpr int kLastParagraphUnset = -1;
inline constexpr std::size_t kMaxSeparators = 16;

struct HwpWriter {
  // Set by the export before the first paragraph.
  int line_state = hwp::kLinesAll;
  int page_length = 53;  // L: paragraphs per page
  int line_width = 0;    // w: the heading line's length - 1
  // 1-based byte positions of the heading line's separators, in order.
  std::vector<std::uint16_t> separators;

  // Counted in full; the records hold the low byte of the paragraph number.
  int paragraph_number = 0;
  int line_in_page = 1;
  int page_number = 0;  // pages completed in this document
  int last_paragraph = kLastParagraphUnset;

  // The open document.
  HwpTemplate model;
  std::optional<platform::FileReplacement> file;
  std::vector<std::uint8_t> pending;  // bytes not yet handed to the file
  bool write_failed = false;
};

enum class HwpStartFailure {
  kNone,
  kNoTemplate,  // no "hwp.dat" where support files are looked for
  kOpen,        // the document cannot be created
  kRead,        // "hwp.dat" is short or not a template
  kWrite,       // the template's beginning could not be written
};
// Reads "hwp.dat", starts the document `dos_name` and writes the template's
// beginning. On a failure nothing is created.
HwpStartFailure StartDocument(HwpWriter& writer, std::string_view dos_name);
// One text line of the table: Johab text with single-byte separators at the
// separator positions.
void WriteTextParagraph(HwpWriter& writer, std::string_view text);
// One ruling line of the style with this base code, or nothing in line
// states 4 and 5 → 0 when the document could not be written, else 1.
int WriteRuleParagraph(HwpWriter& writer, std::uint8_t base);
// Puts the document in place with the paragraphs it holds → true, false when
// it could not be written (the old file of that name is then untouched).
bool CloseDocument(HwpWriter& writer);

// The record bytes of one paragraph (for the writers above and their tests).
void AppendTextParagraph(const HwpWriter& writer, std::string_view text,
                         std::vector<std::uint8_t>& out);
void AppendRuleParagraph(const HwpWriter& writer, std::uint8_t base,
                         std::vector<std::uint8_t>& out);

}  // namespace tables

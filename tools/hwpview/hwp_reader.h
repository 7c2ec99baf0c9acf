// Reading the documents the table export writes (the layouts are in
// tables/hwp_format.h): the signature, the page set-up of the information
// block, and one paragraph record after another. Anything else is refused
// with a reason.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace hwpview {

struct Paragraph {
  std::uint8_t alignment = 0;    // byte 2
  std::uint8_t spacing = 0;      // byte 3: extra line spacing
  std::uint8_t indent = 0;       // byte 5: of the first line, in columns
  std::uint8_t left_margin = 0;  // byte 7, in columns
  std::uint8_t right_end = 0;    // byte 9: the last column (low byte)
  std::vector<std::uint16_t> codes;  // the characters, without the closing 13
};

struct Document {
  // From the information block: margins in mm, paper size in 0.1 mm.
  std::uint16_t top_margin = 0, bottom_margin = 0, left_margin = 0;
  std::uint16_t paper_length = 0, paper_width = 0;
  std::vector<Paragraph> paragraphs;
};

// The document in these bytes, or the reason it is not one (English text).
std::variant<Document, std::string> ReadDocument(std::span<const std::uint8_t> bytes);

// One character code as UTF-8: ASCII as itself, the blank code 20 as a
// space, the line-drawing codes as box-drawing characters, Johab as its
// character; anything else as U+FFFD.
std::string CodeText(std::uint16_t code);
// How many columns it takes: 1 for the one-byte codes, 2 for the others.
int CodeColumns(std::uint16_t code);
// A paragraph's text as UTF-8.
std::string ParagraphText(const Paragraph& paragraph);

}  // namespace hwpview

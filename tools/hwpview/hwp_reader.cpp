/*
 * Turns the bytes of a saved document into page settings and paragraphs of character codes, and
 * those codes into UTF-8 text. Reading goes front to back: signature, information block, then
 * paragraph records until the bytes run out, and the first mismatch ends it with a reason instead
 * of a partial document. Codes are stored undecoded, so text and column width are worked out
 * later, one code at a time and without shared state.
 */
#include "hwp_reader.h"

#include <array>
#include <cstring>
#include <string_view>

#include "platform/byte_order.h"
#include "platform/johab.h"
#include "tables/hwp_format.h"

namespace hwpview {

namespace {

namespace hwp = tables::hwp;

// The box-drawing characters of the eleven roles (top-left corner, top tee,
// top-right corner, left tee, cross, right tee, bottom-left corner, bottom
// tee, bottom-right corner, horizontal, vertical), one row per line style.
// Unicode has no heavy double lines, so style 4 shows as double.
constexpr std::array<std::array<const char*, 11>, hwp::kLineStyleCount> kBoxDrawing = {{
    {"┌", "┬", "┐", "├", "┼", "┤", "└", "┴", "┘", "─", "│"},  // single
    {"┏", "┳", "┓", "┣", "╋", "┫", "┗", "┻", "┛", "━", "┃"},  // thick single
    {"┌", "┬", "┐", "├", "┼", "┤", "└", "┴", "┘", "┄", "┆"},  // dotted
    {"╔", "╦", "╗", "╠", "╬", "╣", "╚", "╩", "╝", "═", "║"},  // double
    {"╔", "╦", "╗", "╠", "╬", "╣", "╚", "╩", "╝", "═", "║"},  // thick double
    {"╒", "╤", "╕", "╞", "╪", "╡", "╘", "╧", "╛", "═", "│"},  // double across, single down
    {"╓", "╥", "╖", "╟", "╫", "╢", "╙", "╨", "╜", "─", "║"},  // single across, double down
}};

constexpr const char* kReplacement = "\xEF\xBF\xBD";

std::string At(std::size_t offset) {
  return " at byte " + std::to_string(offset);
}

}  // namespace

std::variant<Document, std::string> ReadDocument(std::span<const std::uint8_t> bytes) {
  const std::size_t signature = std::strlen(hwp::kSignature);
  if (bytes.size() < signature || std::memcmp(bytes.data(), hwp::kSignature, signature) != 0)
    return std::string("it does not start with \"") + hwp::kSignature + "\"";
  // Bytes that end exactly here pass and give a document with no paragraphs.
  if (bytes.size() < hwp::kBeginningSize)
    return "it ends inside its document information (" + std::to_string(bytes.size()) + " bytes, " +
           std::to_string(hwp::kBeginningSize) + " needed)";
  Document document;
  platform::ByteReader info(bytes, hwp::kSignatureSize);
  // Seeks before each read, so the settings below can be fetched in any order.
  auto word = [&](std::size_t offset) {
    info.Seek(hwp::kSignatureSize + offset);
    return info.U16();
  };
  document.top_margin = word(hwp::kInfoTopMargin);
  document.bottom_margin = word(hwp::kInfoBottomMargin);
  document.left_margin = word(hwp::kInfoLeftMargin);
  document.paper_length = word(hwp::kInfoPaperLength);
  document.paper_width = word(hwp::kInfoPaperWidth);

  std::size_t at = hwp::kBeginningSize;
  while (at < bytes.size()) {
    if (bytes.size() - at < hwp::kParagraphHeaderSize)
      return "it ends inside a paragraph header" + At(at);
    const std::uint8_t* header = bytes.data() + at;
    if (header[hwp::kParaLines] != 0)
      return "a paragraph of more than one line" + At(at) + " (not a table this program wrote)";
    Paragraph paragraph;
    paragraph.alignment = header[hwp::kParaAlignment];
    paragraph.spacing = header[hwp::kParaSpacing];
    paragraph.indent = header[hwp::kParaIndent];
    paragraph.left_margin = header[hwp::kParaLeftMargin];
    paragraph.right_end = header[hwp::kParaRightEnd];
    std::size_t code_at = at + hwp::kParagraphHeaderSize;
    for (;;) {
      // The subtraction cannot wrap: the header check leaves code_at within the bytes, and it
      // moves on by 2 only after 2 were found. The offset reported is the paragraph's start, not
      // where the bytes ran out.
      if (bytes.size() - code_at < 2) return "a paragraph without its end code" + At(at);
      const std::uint16_t code = platform::ByteReader(bytes, code_at).U16();
      code_at += 2;
      if (code == hwp::kParagraphEnd) break;
      paragraph.codes.push_back(code);
    }
    // The count includes the end code, and the header holds only its low byte: 300 codes give n =
    // 301, stored as 45 and 44.
    const std::size_t n = paragraph.codes.size() + 1;
    if (header[hwp::kParaCount] != static_cast<std::uint8_t>(n) ||
        header[hwp::kParaCountLess1] != static_cast<std::uint8_t>(n - 1))
      return "a paragraph whose header does not count its " + std::to_string(n) + " characters" +
             At(at);
    document.paragraphs.push_back(std::move(paragraph));
    at = code_at;
  }
  return document;
}

std::string CodeText(std::uint16_t code) {
  if (code == hwp::kBlankCode) return " ";
  if (code >= 0x20 && code < 0x7F) return std::string(1, static_cast<char>(code));
  // Each line style takes eleven consecutive codes in role order: index 25 is row 2, column 3, the
  // dotted left tee.
  if (code >= hwp::kFirstRulingCode && code <= 0xFF) {
    const int index = code - hwp::kFirstRulingCode;
    return kBoxDrawing[static_cast<std::size_t>(index / 11)][static_cast<std::size_t>(index % 11)];
  }
  // The high byte goes first in the pair: 0x8861 becomes 0x88, 0x61. An empty conversion falls
  // through to the replacement character.
  if (code & 0x8000) {
    const char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const std::string text = platform::johab::ToUtf8(std::string_view(pair, 2));
    if (!text.empty()) return text;
  }
  return kReplacement;
}

// Goes by the code's value alone, so a code shown as the replacement character keeps its width:
// 0x1234 still takes two columns.
int CodeColumns(std::uint16_t code) {
  return code < 0x100 ? 1 : 2;
}

// Adds no line break, and an empty paragraph gives an empty string.
std::string ParagraphText(const Paragraph& paragraph) {
  std::string text;
  for (std::uint16_t code : paragraph.codes) text += CodeText(code);
  return text;
}

}  // namespace hwpview

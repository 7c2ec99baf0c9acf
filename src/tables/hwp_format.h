// The word-processor documents the table export writes, and the template
// "hwp.dat" they are made from. The writer (hwp_writer.h), the template's
// generator (tools/hwpdat) and the viewer (tools/hwpview) share these facts.
//
// A document is the template's first 158 bytes (a 30-byte signature block
// and a 128-byte document-information block), then one paragraph record per
// line, nothing after the last one.
//
// Template "hwp.dat" (at least 185 bytes; only these are read):
//
//   offset size  use
//        0  158  copied unchanged to the start of every document
//      158    2  skipped
//      160    1  paragraph byte P2
//      161    1  paragraph byte P3
//      162    5  paragraph bytes P4 to P8
//      167    3  skipped
//      170   15  paragraph bytes Q0 to Q14 (Q8 is not used)
//
// So bytes 158 to 184 are laid out as a paragraph header itself: template
// byte 158 + k stands for paragraph byte k.
//
// Paragraph record, n = the number of 16-bit character codes, the closing
// code 13 included:
//
//   offset size  value
//        0    1  0 (number of lines of the paragraph - 1)
//        1    1  n (low byte)
//        2    1  P2 (alignment)
//        3    1  P3 (extra line spacing)
//        4    5  P4 ... P8 (byte 5 the indent, byte 7 the left margin)
//        9    1  line width w (low byte): the right end column
//       10    1  0
//       11    1  paragraph number (low byte)
//       12    8  Q0 ... Q7
//       20    1  n - 1 (low byte)
//       21    6  Q9 ... Q14
//       27  2 n  the character codes, 16-bit little-endian, the last one 13
//
// Character codes: an ASCII byte a is the code a; a Hangul syllable of the
// Johab bytes h, l is the code h x 256 + l; the line-drawing codes 179 to
// 255 are the word processor's own ruling characters, eleven per line style.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tables::hwp {

// ---- the template --------------------------------------------------------
inline constexpr std::size_t kBeginningSize = 158;  // copied to every document
inline constexpr std::size_t kSignatureSize = 30;   // the first block of it
inline constexpr std::size_t kInfoSize = 128;       // the second block
inline constexpr std::size_t kTemplateP2 = 160;     // P2, P3, P4..P8: 7 bytes
inline constexpr std::size_t kTemplatePCount = 7;
inline constexpr std::size_t kTemplateQ0 = 170;  // Q0..Q14
inline constexpr std::size_t kTemplateQCount = 15;
inline constexpr std::size_t kTemplateMinimumSize = 185;

// The signature the documents start with (the rest of its 30 bytes is the
// template's own).
inline constexpr char kSignature[] = "HWP Document File V1.20";

// Document-information block, offsets from its start (byte 30 of the file):
// margins in mm and the paper size in 0.1 mm, 16-bit little-endian.
inline constexpr std::size_t kInfoTopMargin = 7;
inline constexpr std::size_t kInfoBottomMargin = 9;
inline constexpr std::size_t kInfoHeaderMargin = 11;
inline constexpr std::size_t kInfoFooterMargin = 13;
inline constexpr std::size_t kInfoLeftMargin = 15;
inline constexpr std::size_t kInfoPaperLength = 17;
inline constexpr std::size_t kInfoPaperWidth = 19;

// ---- the paragraph record ------------------------------------------------
inline constexpr std::size_t kParagraphHeaderSize = 27;
inline constexpr std::size_t kParaLines = 0;
inline constexpr std::size_t kParaCount = 1;
inline constexpr std::size_t kParaAlignment = 2;   // P2
inline constexpr std::size_t kParaSpacing = 3;     // P3
inline constexpr std::size_t kParaP4 = 4;          // P4..P8
inline constexpr std::size_t kParaIndent = 5;      // P5
inline constexpr std::size_t kParaLeftMargin = 7;  // P7
inline constexpr std::size_t kParaRightEnd = 9;
inline constexpr std::size_t kParaNumber = 11;
inline constexpr std::size_t kParaQ0 = 12;  // Q0..Q7
inline constexpr std::size_t kParaCountLess1 = 20;
inline constexpr std::size_t kParaQ9 = 21;  // Q9..Q14

// Paragraph alignment (byte 2).
inline constexpr std::uint8_t kAlignJustify = 0, kAlignLeft = 1, kAlignRight = 2, kAlignCentre = 3;

inline constexpr std::uint16_t kParagraphEnd = 13;
// A blank position in ruling lines without horizontal lines.
inline constexpr std::uint16_t kBlankCode = 20;

// ---- line styles ---------------------------------------------------------
// Within a style the codes base - 9 ... base + 1 have these roles.
enum class Ruling : int {
  kTopLeft = -9,
  kTopTee = -8,
  kTopRight = -7,
  kLeftTee = -6,
  kCross = -5,
  kRightTee = -4,
  kBottomLeft = -3,
  kBottomTee = -2,
  kBottomRight = -1,
  kHorizontal = 0,
  kVertical = 1,
};
inline constexpr std::uint8_t RulingCode(std::uint8_t base, Ruling role) {
  return static_cast<std::uint8_t>(base + static_cast<int>(role));
}

struct LineStyle {
  std::uint8_t base;      // b: the horizontal line
  std::uint8_t vertical;  // v: the separator of the text lines
};
inline constexpr int kLineStyleCount = 7;
// 0 single, 1 thick single, 2 dotted, 3 double, 4 thick double, 5 single
// verticals with double horizontals, 6 double verticals with single
// horizontals (styles 5 and 6 take their separator from styles 0 and 3).
inline constexpr std::array<LineStyle, kLineStyleCount> kLineStyles = {{
    {188, 189},
    {199, 200},
    {210, 211},
    {221, 222},
    {232, 233},
    {243, 189},
    {254, 222},
}};
inline constexpr std::uint8_t kFirstRulingCode = 179;  // style 0, base - 9

// Whether a byte of a text line can be a separator code (189, 200, 211,
// 222, 233: the verticals the styles use).
inline constexpr bool IsSeparatorCode(std::uint8_t byte) {
  return byte == 189 || byte == 200 || byte == 211 || byte == 222 || byte == 233;
}

// Line states (which lines the table draws).
inline constexpr int kLinesAll = 0;             // horizontal and vertical lines
inline constexpr int kLinesHorizontal = 1;      // horizontal lines only
inline constexpr int kLinesVertical = 2;        // vertical lines, blank ruling lines
inline constexpr int kLinesNone = 3;            // no lines, blank ruling lines
inline constexpr int kLinesVerticalNoRule = 4;  // vertical lines, no ruling lines
inline constexpr int kLinesNoneNoRule = 5;      // no lines, no ruling lines
inline constexpr int kLineStateCount = 6;
// States whose text lines have spaces for separators.
inline constexpr bool SpaceSeparators(int line_state) {
  return line_state == kLinesHorizontal || line_state == kLinesNone ||
         line_state == kLinesNoneNoRule;
}
inline constexpr bool WritesRulingLines(int line_state) {
  return line_state != kLinesVerticalNoRule && line_state != kLinesNoneNoRule;
}

}  // namespace tables::hwp

// modaon-hwpdat OUT: writes the template "hwp.dat" the table export makes
// its documents from. Every byte of it is set below by name; the layouts are
// those of tables/hwp_format.h.
//
// The file is itself a document of one empty paragraph:
//
//   offset size  content
//        0   30  signature block: "HWP Document File V1.20", 0x1A, zeros
//       30  128  document information: A4 paper and its margins, else zeros
//      158   27  a paragraph header, the model of every paragraph written:
//                one line, left-aligned, no extra spacing, no indent, no
//                margins, plain characters (the writer puts in the
//                character count, the right end and the paragraph number)
//      185    2  its one character code: 13, the end of the paragraph
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tables/hwp_format.h"

namespace {

namespace hwp = tables::hwp;

struct InfoWord {
  std::size_t offset;   // from the start of the information block
  std::uint16_t value;  // little-endian
};

// The document information: the margins in mm, the paper size in 0.1 mm.
constexpr InfoWord kInfo[] = {
    {hwp::kInfoTopMargin, 20},    {hwp::kInfoBottomMargin, 15}, {hwp::kInfoHeaderMargin, 10},
    {hwp::kInfoFooterMargin, 10}, {hwp::kInfoLeftMargin, 20},   {hwp::kInfoPaperLength, 2970},
    {hwp::kInfoPaperWidth, 2100},
};

struct ParagraphByte {
  std::size_t offset;  // in the paragraph header
  std::uint8_t value;
};

// The model paragraph: an empty one (one character, the end code). The
// bytes not listed are 0: the line count - 1, the spacing, indent, margins,
// right end, paragraph number and the character bytes Q0..Q14 but Q8.
constexpr ParagraphByte kParagraph[] = {
    {hwp::kParaCount, 1},  // n: one character code
    {hwp::kParaAlignment, hwp::kAlignJustify},
    {hwp::kParaCountLess1, 0},  // n - 1
};

std::vector<std::uint8_t> Template() {
  std::vector<std::uint8_t> bytes(hwp::kBeginningSize + hwp::kParagraphHeaderSize, 0);
  std::memcpy(bytes.data(), hwp::kSignature, std::strlen(hwp::kSignature));
  bytes[std::strlen(hwp::kSignature)] = 0x1A;
  for (const InfoWord& word : kInfo) {
    bytes[hwp::kSignatureSize + word.offset] = static_cast<std::uint8_t>(word.value & 0xFF);
    bytes[hwp::kSignatureSize + word.offset + 1] = static_cast<std::uint8_t>(word.value >> 8);
  }
  for (const ParagraphByte& b : kParagraph) bytes[hwp::kBeginningSize + b.offset] = b.value;
  bytes.push_back(static_cast<std::uint8_t>(hwp::kParagraphEnd));
  bytes.push_back(0);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: modaon-hwpdat OUT\n");
    return 2;
  }
  const std::vector<std::uint8_t> bytes = Template();
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "%s: could not be written\n", argv[1]);
    return 1;
  }
  return 0;
}

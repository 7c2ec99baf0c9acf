/*
 * Turns table lines into paragraph records and sends them through a memory buffer to a replacement
 * file. StartDocument has to succeed first, because it loads the template bytes that fill out each
 * paragraph header. The text and ruling writers then append a record to `pending`, flush once
 * enough has gathered, and advance the counters that give the next record its number and its
 * corner and tee shapes. CloseDocument flushes the rest and commits only if no write failed.
 */
#include "tables/hwp_writer.h"

#include <algorithm>

#include "platform/support_files.h"

namespace tables {

namespace {

constexpr const char* kTemplateName = "hwp.dat";
// Paragraph bytes are handed to the file in pieces of about this size.
constexpr std::size_t kFlushSize = 64 * 1024;

// Hands the pending bytes to the file; a failure sticks until the document
// is closed.
void Flush(HwpWriter& writer) {
  if (writer.pending.empty()) return;
  // A writer without an open file counts as a failed write, the same as an error from the file
  // itself.
  if (!writer.write_failed && !(writer.file && writer.file->Write(writer.pending)))
    writer.write_failed = true;
  // Cleared after a failure too, so an export that can no longer be saved does not keep growing in
  // memory.
  writer.pending.clear();
}

void FlushWhenFull(HwpWriter& writer) {
  if (writer.pending.size() >= kFlushSize) Flush(writer);
}

// The 27-byte header of a paragraph of n character codes.
void AppendHeader(const HwpWriter& writer, std::size_t n, std::vector<std::uint8_t>& out) {
  // n includes the closing kParagraphEnd code, so n - 1 is the number of codes before it. That
  // second count takes the place of q[8]: the template's own byte there is skipped and q resumes
  // at index 9.
  const HwpTemplate& t = writer.model;
  out.push_back(0);
  out.push_back(static_cast<std::uint8_t>(n));
  out.insert(out.end(), t.p.begin(), t.p.end());
  out.push_back(static_cast<std::uint8_t>(writer.line_width));
  out.push_back(0);
  out.push_back(static_cast<std::uint8_t>(writer.paragraph_number));
  out.insert(out.end(), t.q.begin(), t.q.begin() + 8);
  out.push_back(static_cast<std::uint8_t>(n - 1));
  out.insert(out.end(), t.q.begin() + 9, t.q.end());
}

void AppendCode(std::uint16_t code, std::vector<std::uint8_t>& out) {
  out.push_back(static_cast<std::uint8_t>(code & 0xFF));
  out.push_back(static_cast<std::uint8_t>(code >> 8));
}

// Walks a text line character by character: calls emit(code) for each. A
// separator code counts as a character of one byte only where the heading
// line has a separator, since elsewhere the same byte starts a syllable.
template <typename Emit>
void WalkText(const HwpWriter& writer, std::string_view text, Emit emit) {
  std::size_t next = 0;  // the next separator not yet passed
  const auto& positions = writer.separators;
  for (std::size_t i = 0; i < text.size(); ++i) {
    while (next < positions.size() && static_cast<std::size_t>(positions[next]) < i + 1) ++next;
    const auto byte = static_cast<std::uint8_t>(text[i]);
    const bool at_separator = next < positions.size() && positions[next] == i + 1;
    // The last test keeps the read of text[i + 1] inside the text: a lead byte with nothing after
    // it goes out alone. With no separator among them, the bytes 41 B0 A1 give the codes 0x41 and
    // 0xB0A1, so three bytes count as two characters.
    if (byte < 0x80 || (at_separator && hwp::IsSeparatorCode(byte)) || i + 1 == text.size()) {
      emit(byte);
    } else {
      emit(static_cast<std::uint16_t>(byte << 8 | static_cast<std::uint8_t>(text[i + 1])));
      ++i;
    }
  }
}

// Runs after the record is built, because the record takes its number and its place on the page
// from the values before this step.
void CountParagraph(HwpWriter& writer) {
  ++writer.paragraph_number;
  ++writer.line_in_page;
}

}  // namespace

std::optional<HwpTemplate> ParseHwpTemplate(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < hwp::kTemplateMinimumSize) return std::nullopt;
  HwpTemplate t;
  std::copy_n(bytes.begin(), t.beginning.size(), t.beginning.begin());
  std::copy_n(bytes.begin() + hwp::kTemplateP2, t.p.size(), t.p.begin());
  std::copy_n(bytes.begin() + hwp::kTemplateQ0, t.q.size(), t.q.begin());
  return t;
}

void AppendTextParagraph(const HwpWriter& writer, std::string_view text,
                         std::vector<std::uint8_t>& out) {
  // Starts at 1 for the closing code. The text is walked twice because the count stands in the
  // header, ahead of the codes; sharing one walk keeps count and codes in step. Two characters
  // give n = 3 and a record of 27 + 6 = 33 bytes.
  std::size_t n = 1;
  WalkText(writer, text, [&](std::uint16_t) { ++n; });
  out.reserve(out.size() + hwp::kParagraphHeaderSize + 2 * n);
  AppendHeader(writer, n, out);
  WalkText(writer, text, [&](std::uint16_t code) { AppendCode(code, out); });
  AppendCode(hwp::kParagraphEnd, out);
}

void AppendRuleParagraph(const HwpWriter& writer, std::uint8_t base,
                         std::vector<std::uint8_t>& out) {
  using hwp::Ruling;
  const auto w = static_cast<std::size_t>(writer.line_width);
  // p runs from 0 to w, which makes w + 1 codes, and the closing code brings the count to w + 2.
  AppendHeader(writer, w + 2, out);
  const bool top = writer.line_in_page == 1;
  // The page test is >= because text paragraphs advance line_in_page without turning the page, so
  // it can already be past page_length here.
  const bool bottom =
      writer.paragraph_number == writer.last_paragraph || writer.line_in_page >= writer.page_length;
  std::uint8_t vertical = base;
  for (const hwp::LineStyle& style : hwp::kLineStyles)
    if (style.base == base) vertical = style.vertical;
  std::size_t next = 0;
  for (std::size_t p = 0; p <= w; ++p) {
    while (next < writer.separators.size() && writer.separators[next] < p + 1) ++next;
    // Separator positions count from 1 and p from 0: a separator at position 5 is a crossing at p
    // = 4.
    const bool crossing = next < writer.separators.size() && writer.separators[next] == p + 1;
    const bool end = p == 0 || p == w;
    std::uint16_t code = base;
    switch (writer.line_state) {
      case hwp::kLinesNone:
        code = hwp::kBlankCode;
        break;
      case hwp::kLinesHorizontal:
        break;
      case hwp::kLinesVertical:
        code = end || crossing ? vertical : hwp::kBlankCode;
        break;
      default:
        if (p == 0) {
          code = hwp::RulingCode(base, top      ? Ruling::kTopLeft
                                       : bottom ? Ruling::kBottomLeft
                                                : Ruling::kLeftTee);
        } else if (p == w) {
          code = hwp::RulingCode(base, top      ? Ruling::kTopRight
                                       : bottom ? Ruling::kBottomRight
                                                : Ruling::kRightTee);
        } else if (crossing) {
          code = hwp::RulingCode(base, bottom ? Ruling::kBottomTee
                                       : top  ? Ruling::kTopTee
                                              : Ruling::kCross);
        }
    }
    AppendCode(code, out);
  }
  AppendCode(hwp::kParagraphEnd, out);
}

HwpStartFailure StartDocument(HwpWriter& writer, std::string_view dos_name) {
  if (!platform::SupportFileExists(kTemplateName)) return HwpStartFailure::kNoTemplate;
  std::optional<platform::FileReplacement> file = platform::FileReplacement::Begin(dos_name);
  if (!file) return HwpStartFailure::kOpen;
  // Only the leading bytes that the parser needs are read; any other count than the full buffer
  // ends as kRead.
  std::array<std::uint8_t, hwp::kTemplateMinimumSize> bytes{};
  const long got = platform::ReadSupportFile(kTemplateName, bytes);
  const std::optional<HwpTemplate> model =
      got == static_cast<long>(bytes.size()) ? ParseHwpTemplate(bytes) : std::nullopt;
  if (!model) return HwpStartFailure::kRead;
  if (!file->Write(model->beginning)) return HwpStartFailure::kWrite;
  // The writer changes only from here on, after the steps that can fail, so a failed start leaves
  // it as it was. The paragraph and page counters are not reset here.
  writer.model = *model;
  writer.file = std::move(file);
  writer.pending.clear();
  writer.write_failed = false;
  return HwpStartFailure::kNone;
}

// Returns nothing: a failed flush shows up in the result of the next ruling line that is written,
// or of CloseDocument.
void WriteTextParagraph(HwpWriter& writer, std::string_view text) {
  AppendTextParagraph(writer, text, writer.pending);
  FlushWhenFull(writer);
  CountParagraph(writer);
}

int WriteRuleParagraph(HwpWriter& writer, std::uint8_t base) {
  if (!hwp::WritesRulingLines(writer.line_state)) return 1;
  AppendRuleParagraph(writer, base, writer.pending);
  FlushWhenFull(writer);
  // The flag is set only by a flush, so a result of 1 means that the record was buffered, not that
  // it reached the file.
  if (writer.write_failed) return 0;
  CountParagraph(writer);
  if (writer.line_in_page > writer.page_length) {
    ++writer.page_number;
    writer.line_in_page = 1;
  }
  return 1;
}

bool CloseDocument(HwpWriter& writer) {
  Flush(writer);
  // Commit is tried last, so one failed piece is enough to keep the document from being put in
  // place. Without an open document the result is false.
  const bool written = writer.file && !writer.write_failed && writer.file->Commit();
  writer.file.reset();
  return written;
}

}  // namespace tables

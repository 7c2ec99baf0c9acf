// The export: the table's documents from the work file's records.
#include "commands/output/table_export.h"

#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "dialogs/failure_boxes.h"
#include "hangul/widgets/screen_stack.h"
#include "hangul/widgets/window.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "tables/conditions.h"
#include "tables/hwp_writer.h"
#include "tables/record_window.h"
#include "tables/table_export_layout.h"
#include "tables/workfile.h"

namespace commands {

namespace {

// The work file's name without drive, directory and extension.
std::string WorkFileBase() {
  const std::string& name = tables::Work().name;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (platform::johab::IsLeadByte(name[i])) {
      ++i;  // a syllable's second byte may look like a backslash
    } else if (name[i] == '\\' || name[i] == ':') {
      start = i + 1;
    }
  }
  const std::string base = name.substr(start);
  return base.substr(0, base.find('.'));
}

std::string FirstDocumentName(const tables::TableOptions& options) {
  std::string name = options.custom_name ? options.name : WorkFileBase();
  if (name.find('.') == std::string::npos) name += ".hwp";
  return name;
}

// The record after `node` (the one that meets the condition when it is
// on), keeping the work file's current record number with it.
tables::RecordNode* NextRecord(const tables::TableOptions& options, tables::RecordNode* node) {
  tables::RecordNode* next = tables::WindowNext(node);
  ++tables::Work().current_record;
  return options.condition_on && next ? tables::FindNextMatch(next) : next;
}

void ShowDiskFull() {
  dialogs::MessageBox("디스크가 꽉참"_jb, {"디스크의 여유공간(free space)이 부족해서"_jb,
                                           "도표로 출력할 수 없습니다. ESC키를 누르세요."_jb});
}

// Ruling line, heading line, ruling line → false when the document could
// not be written.
bool WriteHeading(tables::HwpWriter& writer, const tables::TableLayout& layout, std::uint8_t base) {
  if (WriteRuleParagraph(writer, base) != status::kDone) return false;
  WriteTextParagraph(writer, layout.heading);
  return WriteRuleParagraph(writer, base) == status::kDone;
}

// The records from `node` on, with the heading on every page and the next
// document started every `pages_per_document` pages.
int WriteRecords(const tables::TableOptions& options, tables::HwpWriter& writer,
                 const tables::TableLayout& layout, const std::string& first_name,
                 tables::RecordNode* node) {
  const std::uint8_t base =
      tables::hwp::kLineStyles[static_cast<std::size_t>(options.line_style)].base;
  int document_number = 1;
  std::uint32_t row = 0;
  std::vector<std::string> lines;
  while (node) {
    lines.clear();
    tables::AppendRecordLines(layout, node->buffer, ++row, lines);
    for (const std::string& line : lines) tables::WriteTextParagraph(writer, line);
    node = NextRecord(options, node);
    if (!node) writer.last_paragraph = writer.paragraph_number;
    if (tables::WriteRuleParagraph(writer, base) != status::kDone) {
      ShowDiskFull();
      return status::kFailed;
    }
    if (!node) break;
    if (options.pages_per_document > 0 && writer.page_number >= options.pages_per_document) {
      if (!tables::CloseDocument(writer)) {
        ShowDiskFull();
        return status::kFailed;
      }
      if (StartTableDocument(writer, tables::ContinuationName(first_name, document_number)) !=
          status::kDone)
        return status::kFailed;
      writer.page_number = 0;
      writer.paragraph_number = 0;
      ++document_number;
    }
    if (writer.line_in_page == 1 && !WriteHeading(writer, layout, base)) {
      ShowDiskFull();
      return status::kFailed;
    }
  }
  return status::kDone;
}

}  // namespace

int StartTableDocument(tables::HwpWriter& writer, const std::string& name) {
  const auto box = [](const char* title, const char* line) {
    dialogs::MessageBox(title, {line, "ESC키를 누르시면 계속됩니다."_jb});
  };
  switch (tables::StartDocument(writer, name)) {
    case tables::HwpStartFailure::kNone:
      tables::SetLastExportedDocument(name);
      return status::kDone;
    case tables::HwpStartFailure::kNoTemplate:
      dialogs::MessageBox("화일 HWP.DAT가 없음"_jb, {"현재의 디렉토리에 HWP.DAT가 없기 때문에"_jb,
                                                     "아래한글(HWP)로 변환을 할 수 없습니다."_jb,
                                                     "ESC키를 누르시면 계속됩니다."_jb});
      break;
    case tables::HwpStartFailure::kOpen:
      box("와일열기 에러"_jb, "지정된 화일을 열수없습니다."_jb);
      break;
    case tables::HwpStartFailure::kRead:
      dialogs::ShowReadFailure();
      break;
    case tables::HwpStartFailure::kWrite:
      box("화일쓰기 에러"_jb, "화일쓰기 장애가 발생했습니다."_jb);
      break;
  }
  return status::kFailed;
}

int WriteTableDocuments(const tables::TableOptions& options) {
  if (!tables::WorkFileSet()) return status::kFailed;
  if (options.widths_state == tables::kWidthsNotSet) {
    dialogs::MessageBox("오른쪽끝 설정"_jb,
                        {"오른쪽 끝이 지정이 않돼어 있거나"_jb,
                         "설정이 잘못되어 있습니다.       "_jb, "<ESC>키를 누르세요. "_jb});
    return status::kFailed;
  }
  const std::string name = FirstDocumentName(options);
  tables::HwpWriter writer;
  if (StartTableDocument(writer, name) != status::kDone) return status::kFailed;
  const std::uint8_t base =
      tables::hwp::kLineStyles[static_cast<std::size_t>(options.line_style)].base;
  const char separator =
      tables::hwp::SpaceSeparators(options.line_state)
          ? ' '
          : static_cast<char>(
                tables::hwp::kLineStyles[static_cast<std::size_t>(options.line_style)].vertical);

  // The screen under the message is kept on the screen-area stack, so the
  // boxes an export may show over it (which use the background slot) do
  // not take its place. The window's frame reaches one pixel beyond its
  // corner, as every window's does.
  const bool kept = hangul::PushScreenArea(120, 160, 401, 301) == status::kDone;
  hangul::OpenWindow(120, 160, 400, 300, "HWP화일로 변환중"_jb,
                     {"아래아 한글(HWP) 화일로 변환중입니다."_jb, "잠시만 기다리셔요."_jb});

  tables::WorkFile& work = tables::Work();
  const tables::TableLayout layout =
      BuildTableLayout(options, work.structure, work.record_count, separator);
  writer.line_state = options.line_state;
  writer.page_length = tables::PageLength(options);
  writer.line_width = static_cast<int>(layout.heading.size()) - 1;
  writer.separators = layout.separators;

  work.current_record = 1;
  tables::RecordNode* first = tables::WindowAtRecord(1);
  if (options.condition_on && first) first = tables::FindNextMatch(first);
  // A table without records ends with the ruling line under its heading.
  if (!first) writer.last_paragraph = 2;
  int result = status::kDone;
  if (!WriteHeading(writer, layout, base)) {
    ShowDiskFull();
    result = status::kFailed;
  } else if (!first && options.condition_on) {
    dialogs::MessageBox("해당자료 없음"_jb,
                        {"조건에 해당하는 자료가 현재의"_jb, "화일에는 없습니다. 도표만들기"_jb,
                         "작업은 취소됩니다. ESC키를 누르세요."_jb});
    result = status::kFailed;
  } else {
    result = WriteRecords(options, writer, layout, name, first);
  }
  if (kept) hangul::PopScreenArea();
  if (!tables::CloseDocument(writer) && result == status::kDone) {
    ShowDiskFull();
    result = status::kFailed;
  }
  return result;
}

}  // namespace commands

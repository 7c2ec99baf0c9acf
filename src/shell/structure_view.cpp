/*
 * Shows the work file's fields as a table in an info box. Each field becomes one line of text,
 * padded with blanks so that the columns stand under the header, and the header goes in as the
 * first text.
 */
#include "shell/structure_view.h"

#include <array>
#include <vector>

#include "dialogs/dialogs.h"
#include "platform/johab.h"
#include "tables/workfile.h"

namespace shell {

namespace {

constexpr std::size_t kNameColumn = 12;

const char* TypeLabel(int type) {
  static const std::array<const char*, 5> labels = {"문자형"_jb, "숫자형"_jb, "논리형"_jb,
                                                    "날짜형"_jb, "계산형"_jb};
  // Types count from 1, so 1 picks the first label; a type outside 1 to 5 leaves the column empty.
  return type >= 1 && type <= 5 ? labels[static_cast<std::size_t>(type - 1)] : "";
}

}  // namespace

const char* StructureViewHeader() {
  return "번호  필드 이름   형  태   길 이  속성"_jb;
}

std::string StructureViewLine(int index, std::string_view name, int type, int width,
                              int attribute) {
  std::string line = index < 10 ? "  " : " ";
  line += std::to_string(index);
  line += "   ";
  line += name;
  // A name longer than 12 bytes is not cut and pushes the later columns right.
  if (name.size() < kNameColumn) line.append(kNameColumn - name.size(), ' ');
  line += TypeLabel(type);
  line += "   ";
  line += width < 10 ? "    " : "   ";
  line += std::to_string(width);
  line += "  ";
  line += attribute == 0 ? "보통"_jb : "숨김"_jb;
  return line;
}

void ShowStructureView() {
  const tables::Structure& structure = tables::Work().structure;
  std::vector<std::string> lines;
  for (int i = 0; i < structure.count && i < tables::kMaxFields; ++i) {
    const tables::FieldDef& field = structure.fields[static_cast<std::size_t>(i)];
    lines.push_back(StructureViewLine(i + 1, tables::FieldName(field), static_cast<int>(field.type),
                                      field.width, field.attribute));
  }
  std::vector<const char*> texts = {StructureViewHeader()};
  // The pointers are taken after the last line is added, since growing the vector could move the
  // strings.
  for (const auto& line : lines) texts.push_back(line.c_str());
  dialogs::InfoBox("자료틀 내용"_jb, texts);
}

}  // namespace shell

// Writes a .MOX table of N people for the listing benchmarks:
//   make_listing_table OUT.MOX N
// Fields: 번호 (numeric 6), 이름 (character 10), 부서 (character 8),
// 주소 (character 30), 나이 (numeric 3); one band a record on the screen and
// on A4 paper.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/johab.h"
#include "tables/mox_format.h"
#include "tables/structure.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_listing_table OUT.MOX N\n");
    return 2;
  }
  const long count = std::strtol(argv[2], nullptr, 10);
  tables::Structure s;
  struct Field {
    const char* name;
    tables::FieldType type;
    int width;
  };
  const Field fields[] = {{"번호"_jb, tables::FieldType::kNumeric, 6},
                          {"이름"_jb, tables::FieldType::kCharacter, 10},
                          {"부서"_jb, tables::FieldType::kCharacter, 8},
                          {"주소"_jb, tables::FieldType::kCharacter, 30},
                          {"나이"_jb, tables::FieldType::kNumeric, 3}};
  for (const Field& f : fields) {
    // s.count serves as the next free index and the running count. Types and widths must be set
    // before AssignOffsets lays the record out.
    auto& d = s.fields[static_cast<std::size_t>(s.count++)];
    tables::SetFieldName(d, f.name);
    d.type = f.type;
    d.width = static_cast<std::int16_t>(f.width);
  }
  tables::AssignOffsets(s);
  const auto length = static_cast<std::uint16_t>(tables::RecordLengthOf(s));
  const auto header =
      tables::EncodeHeader(s, length, 0, static_cast<std::uint32_t>(count), "LISTING", "");
  std::string bytes(header.begin(), header.end());
  const char* departments[] = {"영업"_jb, "총무"_jb, "기획"_jb, "생산"_jb};
  const char* names[] = {"홍길동"_jb, "김철수"_jb, "이영희"_jb, "Park"};
  // Records are numbered from 1 and the remainders cycle the values: record 1 gives 김철수1, 총무, an
  // address ending in 1 and age 21, while record 4 wraps to the first name and department.
  for (long r = 1; r <= count; ++r) {
    std::string slot(length, '\0');
    const std::string values[] = {
        std::to_string(r), std::string(names[r % 4]) + std::to_string(r % 100), departments[r % 4],
        std::string("서울시 종로구 세종로 "_jb) + std::to_string(r % 500),
        std::to_string(20 + r % 50)};
    for (int i = 0; i < s.count; ++i) {
      std::string v = values[i];
      // Numbers are right-aligned with spaces, so record 42 gets four spaces before its digits in
      // the six columns. The subtraction is unsigned, so a value must not be longer than its
      // width, which holds for N up to 999,999.
      if (fields[i].type == tables::FieldType::kNumeric)
        v = std::string(static_cast<std::size_t>(fields[i].width) - v.size(), ' ') + v;
      // Replacing exactly v.size() bytes keeps the slot at its full length, and a shorter text
      // leaves zero bytes after it.
      slot.replace(s.fields[static_cast<std::size_t>(i)].offset, v.size(), v);
    }
    bytes += slot;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  // fclose comes last because it flushes buffered bytes, so its failure also means an incomplete
  // table.
  if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
      std::fclose(out) != 0) {
    std::fprintf(stderr, "make_listing_table: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

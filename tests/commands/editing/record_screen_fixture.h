// Runs the entry form or the browse grid on a small table in a temporary
// directory with a key script, and reads back what reached the file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/colour_scheme.h"
#include "hangul/input/editor_hooks.h"
#include "harness/harness.h"
#include "platform/johab.h"
#include "shell/main_screen.h"
#include "tables/formula.h"
#include "tables/mox_format.h"
#include "tables/mox_load.h"
#include "tables/table_builder.h"
#include "tables/workfile.h"

namespace commands::test_support {

using tables::FieldType;
using tables::Structure;
using Rows = std::vector<std::vector<std::string>>;

// A field of the screens' tables, its name in UTF-8.
struct FormField {
  FieldType type;
  const char* name;
  int width;
};

// The table builder's structure for the fields, their names in Johab.
inline Structure MakeStructure(const std::vector<FormField>& fields) {
  std::vector<std::string> names;
  for (const FormField& f : fields) names.push_back(*platform::johab::FromUtf8(f.name));
  std::vector<tables::test_support::TableField> table;
  for (std::size_t i = 0; i < fields.size(); ++i)
    table.push_back({names[i].c_str(), fields[i].type, fields[i].width});
  return tables::test_support::StructureOf(table);
}

// 이름 (character 10), 가 and 나 (numeric 4), 합계 = 가 + 나 (computed 6),
// 날짜 (date).
inline Structure SumTable() {
  Structure s = MakeStructure({{FieldType::kCharacter, "이름", 10},
                               {FieldType::kNumeric, "가", 4},
                               {FieldType::kNumeric, "나", 4},
                               {FieldType::kComputed, "합계", 6},
                               {FieldType::kDate, "날짜", 8}});
  s.fields[3].operands = {1, 2, tables::kFormulaEnd};
  s.fields[3].operators = {tables::kAdd, tables::kFormulaEnd};
  return s;
}

class RecordScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::StartScreen(Adapter());
    dialogs::ChooseColourScheme(Adapter() == platform::Adapter::Mono);
    hangul::SetIndicatorHook([](hangul::Indicator which) {
      if (which == hangul::Indicator::kStatusLine) shell::RedrawStatusLine();
    });
    hangul::SetCurrentFieldTypeHook([] { return static_cast<int>(tables::CurrentFieldType()); });
  }
  void TearDown() override { tables::ResetWorkFile(); }

  virtual platform::Adapter Adapter() const { return platform::Adapter::Vga; }

  // Writes the table (rows of UTF-8 field texts) and makes it the work file.
  void Load(const Structure& s, const Rows& rows) {
    structure_ = s;
    Rows johab;
    for (const auto& row : rows) {
      johab.emplace_back();
      for (const auto& text : row) johab.back().push_back(*platform::johab::FromUtf8(text));
    }
    cwd_.WriteFile("T.MOX", tables::test_support::TableOf(s, johab));
    ASSERT_EQ(tables::LoadMoxFile("T.MOX", false, nullptr), tables::LoadFailure::kNone);
  }

  // Runs the screen on the keys; the result, or -1 when the keys ran out
  // while it waited.
  static int Play(std::string_view keys, const std::function<int()>& screen) {
    return harness::ResultOnKeys(keys, screen);
  }

  // The records as the file holds them now: the header's count and each
  // record's field texts in UTF-8, with its deletion mark.
  struct Stored {
    std::uint32_t count = 0;
    Rows rows;
    std::string marks;  // one byte a record: '*' or '.'
  };
  Stored Read() const {
    const std::string bytes = cwd_.ReadFile("T.MOX");
    Stored out;
    tables::MoxHeader header;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    EXPECT_EQ(tables::ParseHeader({data, bytes.size()}, bytes.size(), header),
              tables::HeaderStatus::kOk);
    out.count = header.record_count;
    const std::uint32_t L = header.record_length;
    for (std::uint32_t r = 0; r < header.record_count; ++r) {
      const std::size_t start = header.data_start + r * L;
      out.marks.push_back(bytes[start - 1] == '*' ? '*' : '.');
      std::vector<std::string> fields;
      for (int i = 0; i < structure_.count; ++i) {
        const char* p = bytes.data() + start + structure_.fields[i].offset;
        fields.push_back(
            platform::johab::ToUtf8(std::string(p, strnlen(p, structure_.fields[i].width))));
      }
      out.rows.push_back(fields);
    }
    return out;
  }

  static int TraceCount(std::string_view utf8) { return harness::TraceCount(utf8); }
  static int BeepCount() {
    int n = 0;
    for (const auto& line : harness::TraceLines())
      if (line.rfind("beep 300", 0) == 0) ++n;
    return n;
  }

  // A table of `records` records whose first field (이름) holds "R<r>".
  static Rows Numbered(int records) {
    Rows rows;
    for (int r = 1; r <= records; ++r)
      rows.push_back({"R" + std::to_string(r), std::to_string(r % 7), "1", "", "71/10/21"});
    return rows;
  }

  harness::TempCwd cwd_;
  Structure structure_;
};

}  // namespace commands::test_support

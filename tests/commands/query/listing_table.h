// A table of 20 people for the listing tests: 이름 (character 10), 부서
// (character 8), 나이 (numeric 3). Three of them work in 영업 (records 4, 11
// and 17), so the condition 부서 = 영업 selects exactly those.
#pragma once

#include <string>
#include <vector>

#include "platform/johab.h"
#include "tables/table_builder.h"

namespace commands::test_support {

inline tables::Structure ListingStructure() {
  using tables::FieldType;
  return tables::test_support::StructureOf({{"이름"_jb, FieldType::kCharacter, 10},
                                            {"부서"_jb, FieldType::kCharacter, 8},
                                            {"나이"_jb, FieldType::kNumeric, 3}});
}

inline std::vector<std::vector<std::string>> ListingRecords() {
  std::vector<std::vector<std::string>> records;
  for (int r = 1; r <= 20; ++r) {
    const bool sales = r == 4 || r == 11 || r == 17;
    const std::string name = (sales ? std::string("홍길동"_jb) : "Park") + std::to_string(r);
    const std::string age = std::to_string(20 + r);
    records.push_back(
        {name, sales ? "영업"_jb : "총무"_jb, std::string(3 - age.size(), ' ') + age});
  }
  return records;
}

inline std::string ListingTable() {
  return tables::test_support::TableOf(ListingStructure(), ListingRecords());
}

// The keys from the main menu: the search command, 나이 picked to be left
// out, the condition 부서 = 영업, and the answer to the printer question
// (Enter: 예, printer; <Right> <Enter>: 아니오, screen).
inline std::string ListingKeys(const std::string& department_keys, const std::string& answer) {
  return "<Alt-F> <Enter> <Down> <Down> <Enter> <Right> <Down> <Enter> <Enter> " + department_keys +
         " <Enter> <Enter> " + answer;
}

}  // namespace commands::test_support

// The find of the record editing screens: a condition asked for and the
// records that meet it offered one by one from the first record, until the
// user accepts one.
#pragma once

#include <cstdint>
#include <optional>

namespace commands {

struct FoundRecord {
  std::uint32_t record = 0;  // the accepted record's number
  int field = 0;             // the field of the condition's last clause
};

// Asks for the condition ("찾고자 하는 자료를 입력셔요.") and offers each
// matching record with "찾고자 하시는 자료가 맞습니까 ?", starting at record
// 1. → the accepted record, or nullopt after the box "자료 없음" when
// nothing matched or every match was refused (and after ESC or 중지
// without it). The work file's current record is left as the scan left it.
std::optional<FoundRecord> FindRecordAsked();

}  // namespace commands

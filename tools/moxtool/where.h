// Conditions written as text, for --where: clauses `FIELD OP VALUE` joined
// by `and` or `or`, e.g.  이름 = '김' and 나이 >= 30 or 주소 = '$서울'.
//
// FIELD is a field name (as UTF-8) or its number from 1; OP one of
// = <= < >= > <>; VALUE a word without blanks or a text in single or double
// quotes (a doubled quote stands for itself). The clauses mean what the
// menu's condition builder makes of them: combined from the right, values
// compared as prefixes of the stored texts, a number right-aligned in its
// field's width and a date normalised as the value input does. At most 14
// clauses. An empty text is the empty condition, which every record meets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tables/conditions.h"
#include "tables/structure.h"

namespace moxtool {

struct WhereError {
  std::size_t column = 0;  // 1-based, in characters of the text
  std::string message;
};

// The field a word names: its name (UTF-8; ASCII letter case ignored) or its
// number from 1.
std::optional<int> FieldByNameOrNumber(std::string_view word, const tables::Structure& structure);

// Fills `clauses` → nullopt, or what is wrong and where.
std::optional<WhereError> ParseWhere(std::string_view text, const tables::Structure& structure,
                                     tables::ConditionTable& clauses);

}  // namespace moxtool

// The values a record may hold, by field type: what `check` reports as
// impossible and what the exports read as numbers and dates.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tables/structure.h"

namespace moxtool {

// Every impossible value of a record slot (mark, then value bytes).
std::vector<std::string> RecordFaults(const tables::Structure& structure,
                                      std::span<const std::uint8_t> slot);
// The same for a dBASE table's record (flag, then the fields' bytes).
struct Table;
std::vector<std::string> DbaseRecordFaults(const Table& t, std::span<const std::uint8_t> slot);

// A stored number ("  -12", blanks around) as an integer; nullopt for an
// empty text or anything else (the '*' overflow marker included).
std::optional<long long> StoredNumber(std::string_view text);
// A stored number with a fraction ("  -12.50", as numeric fields converted
// from a dBASE table hold them) or with more digits than StoredNumber takes:
// the text without its blanks; nullopt for anything else.
std::optional<std::string_view> StoredDecimal(std::string_view text);
// The same number as a JSON literal ("-.5" as "-0.5", "2." as "2").
std::string JsonDecimal(std::string_view decimal);
// The significant digits of a number text (leading zeros, sign and point
// not counted).
std::size_t SignificantDigits(std::string_view number);
// A stored truth value: T/F, and the Y/N a converted dBASE table carries
// (either case); nullopt for a blank, '?' or anything else.
std::optional<bool> StoredTruth(std::string_view text);
// The digits after the point of a StoredDecimal text.
std::size_t DecimalsOf(std::string_view decimal);
// What of a stored (Johab) text UTF-8 cannot write, and what the export
// writes instead: "holds the code 0xFFFF, which no Unicode character stands
// for: U+FFFD takes its place" or "ends in half a two-byte code, which is
// left out"; empty when the whole text has its UTF-8 form.
std::string TextWithoutUnicode(std::string_view johab);
// Whether the text is the '*' marker of a number that did not fit.
bool IsOverflowMarker(std::string_view text);
// A stored date "YY/MM/DD" as ISO "YYYY-MM-DD" with the two-digit year in
// the century window starting at `pivot` (1950: 50-99 are 19xx, 00-49 are
// 20xx); nullopt for a blank date; the text itself when it is no date, or a
// day its month does not have (the editor lets 99/02/30 through).
std::optional<std::string> IsoDate(std::string_view text, int pivot);
// A dBASE date "YYYYMMDD" as ISO "YYYY-MM-DD"; nullopt when it is no such
// date.
std::optional<std::string> DbaseIsoDate(std::string_view text);
// Whether the month of that year has the day.
bool RealDay(int year, int month, int day);

// A truth value as spreadsheets and other programs write it: true/false,
// yes/no, T/F, Y/N (any case) and 1/0; nullopt for anything else.
std::optional<bool> TruthWord(std::string_view text);

// The UTF-8 text with Hangul written as conjoining jamo (decomposed, as
// some systems store file text) composed into syllables.
std::string ComposeHangul(std::string_view utf8);
// The first character of the UTF-8 text that has no Johab form, as
// "'X' (U+XXXX)"; empty when every one has.
std::string UnheldCharacter(std::string_view utf8);
// The offset of the first byte that starts no well-formed UTF-8 character;
// nullopt when the text is all UTF-8.
std::optional<std::size_t> FirstNonUtf8(std::string_view text);

// The decimals the numeric fields of a table's records carry, at most (a
// table converted from dBASE has them; the editor types whole numbers).
std::array<std::size_t, tables::kMaxFields> DecimalsIn(const Table& t);
// Raises `decimals` to those that the numeric fields of one record's values
// (the slot without its mark) carry: the step DecimalsIn takes per record.
void NoteDecimals(const tables::Structure& s, std::span<const std::uint8_t> values,
                  std::array<std::size_t, tables::kMaxFields>& decimals);

}  // namespace moxtool

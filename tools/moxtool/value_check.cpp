/*
 * Reads the text of stored fields as numbers, dates and truth values, and reports what in a record
 * fails to read that way. Small parsers answer nullopt, or for IsoDate the unchanged text, when
 * the input does not match; RecordFaults and DbaseRecordFaults pick the parsers by field type and
 * turn those answers into messages. A second group walks UTF-8 or Johab text to compose Hangul and
 * find what cannot be converted. Nothing here keeps state between calls, and views returned by the
 * parsers point into the caller's text.
 */
#include "value_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/johab.h"
#include "table.h"
#include "tables/field_rules.h"

namespace moxtool {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool BlankDate(std::string_view text) {
  // The second form is a date mask with its slashes but no digits. It must match exactly, with its
  // eight characters.
  return Trim(text).empty() || text == "  /  /  ";
}

// Whether the text is one the editor's number rule lets through: digits
// and minus signs, among blanks the cursor left (such as "-  250").
bool EditorNumber(std::string_view text) {
  // Only the characters count, not their order, so an empty text or a lone minus sign passes too.
  return text.find_first_not_of("0123456789- ") == std::string_view::npos;
}

}  // namespace

std::optional<std::string_view> StoredDecimal(std::string_view text) {
  text = Trim(text);
  // Keeps the sign for the result, while `text` goes on without it for the digit checks. For "
  // -12.50" the result is "-12.50", and the parts checked are "12" and "50".
  const std::string_view number = text;
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // An empty part passes the digit check, which admits ".5" and "2."; the first test then refuses
  // "-" and ".", where both are empty. A second point falls into the fraction and fails there.
  if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction))
    return std::nullopt;
  return number;
}

std::string JsonDecimal(std::string_view decimal) {
  std::string out;
  // Expects a StoredDecimal result: that has at least one digit, so there is still a first
  // character once the sign is gone. An empty text must not be passed.
  if (decimal.front() == '-') {
    out += '-';
    decimal.remove_prefix(1);
  }
  if (decimal.front() == '.') out += '0';
  out += decimal;
  if (out.back() == '.') out.pop_back();
  return out;
}

std::optional<long long> StoredNumber(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  std::size_t i = text[0] == '-' ? 1 : 0;
  // Refuses a lone minus sign, and more than 18 digits, leading zeros included: the largest
  // 18-digit number still fits a long long, so the loop below cannot overflow.
  if (i == text.size() || text.size() - i > 18) return std::nullopt;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  return text[0] == '-' ? -v : v;
}

std::size_t SignificantDigits(std::string_view number) {
  std::size_t n = 0;
  bool leading = true;
  for (const char c : number) {
    if (c < '0' || c > '9') continue;
    // Zeros count once a nonzero digit has been seen, so "-0.050" has two significant digits and
    // "0" has none.
    if (c != '0') leading = false;
    if (!leading) ++n;
  }
  return n;
}

std::optional<bool> StoredTruth(std::string_view text) {
  text = Trim(text);
  if (text.size() != 1) return std::nullopt;
  switch (text[0]) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
      return true;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
      return false;
    default:
      return std::nullopt;
  }
}

bool IsOverflowMarker(std::string_view text) {
  // The empty test is needed because all_of is true for no characters. Blanks are not skipped, so
  // a caller with a padded field trims it first.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c == '*'; });
}

std::optional<std::string> IsoDate(std::string_view text, int pivot) {
  if (BlankDate(text)) return std::nullopt;
  // Padding to eight characters makes the fixed positions below exist for a short text; the min
  // keeps the subtraction from wrapping for a long one.
  std::string padded =
      std::string(text) + std::string(8 - std::min<std::size_t>(8, text.size()), ' ');
  // The editor leaves the year unchecked: a blank among its two digits is
  // read as 0, as a year " 9" stands for 09.
  if (padded[0] != padded[1] && (padded[0] == ' ' || padded[1] == ' ')) {
    if (padded[0] == ' ') padded[0] = '0';
    if (padded[1] == ' ') padded[1] = '0';
  }
  const bool digits = std::all_of(padded.begin(), padded.begin() + 8,
                                  [&](char c) { return (c >= '0' && c <= '9') || c == '/'; });
  if (!digits || padded[2] != '/' || padded[5] != '/' ||
      tables::IsValidDateText(padded.c_str()) == 0)
    return std::string(text);
  const int yy = (padded[0] - '0') * 10 + (padded[1] - '0');
  // With a pivot of 1950 the century starts at 1900: 75 gives 1975 and stays, while 07 gives 1907,
  // which lies before the pivot and moves to 2007.
  const int century_start = pivot - pivot % 100;
  int year = century_start + yy;
  if (year < pivot) year += 100;
  // The day can be judged only once the century is known: 00/02/29 is a day in 2000 but not in
  // 1900.
  if (!RealDay(year, std::stoi(padded.substr(3, 2)), std::stoi(padded.substr(6, 2))))
    return std::string(text);
  return std::to_string(year) + "-" + padded.substr(3, 2) + "-" + padded.substr(6, 2);
}

std::optional<std::string> DbaseIsoDate(std::string_view text) {
  // Checking for eight digits first means that the stoi calls below cannot throw. "20230229"
  // passes this test and is refused by RealDay.
  if (text.size() != 8 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const std::string d(text);
  if (!RealDay(std::stoi(d.substr(0, 4)), std::stoi(d.substr(4, 2)), std::stoi(d.substr(6, 2))))
    return std::nullopt;
  return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2);
}

bool RealDay(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be checked before it indexes the table. The year is not limited, so the year 0
  // passes.
  if (month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<bool> TruthWord(std::string_view text) {
  std::string word(text);
  // The cast matters because tolower is undefined for the negative values that bytes above 7F can
  // have as char. Blanks are not trimmed, so " yes" is no match.
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* yes : {"true", "yes", "t", "y", "1"})
    if (word == yes) return true;
  for (const char* no : {"false", "no", "f", "n", "0"})
    if (word == no) return false;
  return std::nullopt;
}

std::string ComposeHangul(std::string_view utf8) {
  // Conjoining jamo (U+1100 to U+11FF) all begin with the byte E1: a text
  // without it has nothing to compose.
  if (utf8.find('\xE1') == std::string_view::npos) return std::string(utf8);
  std::u32string chars;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto c = platform::johab::NextUtf8(utf8, pos);
    if (!c) return std::string(utf8);  // not UTF-8: left for the caller to refuse
    const char32_t last = chars.empty() ? 0 : chars.back();
    // A leading consonant followed by a vowel becomes one syllable without a final. U+1112 and
    // U+1161 give 0xAC00 + (18 * 21 + 0) * 28 = U+D558.
    if (*c >= 0x1161 && *c <= 0x1175 && last >= 0x1100 && last <= 0x1112) {
      chars.back() = 0xAC00 + ((last - 0x1100) * 21 + (*c - 0x1161)) * 28;
    } else if (*c >= 0x11A8 && *c <= 0x11C2 && last >= 0xAC00 && last <= 0xD7A3 &&
               (last - 0xAC00) % 28 == 0) {
      chars.back() = last + (*c - 0x11A7);
    } else {
      chars.push_back(*c);
    }
  }
  std::string out;
  for (const char32_t c : chars) platform::johab::AppendUtf8(out, c);
  return out;
}

std::string UnheldCharacter(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t start = pos;
    const auto c = platform::johab::NextUtf8(utf8, pos);
    if (!c) return "a byte that is no UTF-8";
    // Each character is converted alone, so a failure points to exactly this one. `start` marks
    // where its bytes begin, as NextUtf8 has moved `pos` past them.
    if (!platform::johab::FromUtf8(utf8.substr(start, pos - start))) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*c));
      return "'" + std::string(utf8.substr(start, pos - start)) + "' (" + code + ")";
    }
  }
  return {};
}

std::string TextWithoutUnicode(std::string_view johab) {
  const std::optional<std::size_t> at = platform::johab::FirstCodeWithoutCharacter(johab);
  if (!at) return {};
  // The code without a character is a last byte with no second byte, so it must be handled before
  // the lines below read the byte after it. The wording is a phrase that RecordFaults sets between
  // "its text" and "on export".
  if (*at + 1 >= johab.size()) return "ends in half a two-byte code, which is left out";
  char code[8];
  // Without the casts a byte above 7F could be negative and print with extra leading F digits,
  // overrunning the room for four.
  std::snprintf(code, sizeof code, "0x%02X%02X", static_cast<unsigned char>(johab[*at]),
                static_cast<unsigned char>(johab[*at + 1]));
  return std::string("holds the code ") + code + ", which no Unicode character stands for: U+FFFD takes its place";
}

std::optional<std::size_t> FirstNonUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    if (!platform::johab::NextUtf8(text, pos)) return start;
  }
  return std::nullopt;
}

std::size_t DecimalsOf(std::string_view decimal) {
  const std::size_t point = decimal.find('.');
  // In "-12.50" the point is at 3 of 6 characters, which leaves 2; "2." gives 0.
  return point == std::string_view::npos ? 0 : decimal.size() - point - 1;
}

// The decimals the numeric fields of a table's records carry, at most.
void NoteDecimals(const tables::Structure& s, std::span<const std::uint8_t> values,
                  std::array<std::size_t, tables::kMaxFields>& decimals) {
  for (int i = 0; i < s.count; ++i) {
    if (s.fields[static_cast<std::size_t>(i)].type != tables::FieldType::kNumeric) continue;
    // Values that do not read as a decimal leave the entry as it was. Entries only grow, so the
    // caller must zero the array before the first record.
    if (const auto d = StoredDecimal(FieldView(s, i, values)))
      decimals[static_cast<std::size_t>(i)] =
          std::max(decimals[static_cast<std::size_t>(i)], DecimalsOf(*d));
  }
}

std::array<std::size_t, tables::kMaxFields> DecimalsIn(const Table& t) {
  std::array<std::size_t, tables::kMaxFields> decimals{};
  const tables::Structure& s = t.header.structure;
  const tables::ReadAt read = t.Reader();
  tables::SlotReader reader(read, t.Layout());
  for (std::span<const std::uint8_t> slot = reader.Next(); !slot.empty(); slot = reader.Next())
    NoteDecimals(s, slot.subspan(1), decimals);
  return decimals;
}

std::vector<std::string> RecordFaults(const tables::Structure& structure,
                                      std::span<const std::uint8_t> slot) {
  std::vector<std::string> faults;
  // The slot must hold at least its mark byte.
  const std::span<const std::uint8_t> values = slot.subspan(1);
  for (int i = 0; i < structure.count; ++i) {
    const tables::FieldDef& f = structure.fields[static_cast<std::size_t>(i)];
    const std::string name = "field " + std::to_string(i + 1);
    // An offset beyond the values is cut to their size, which makes the room 0 instead of wrapping
    // around. The search below then finds no NUL and the field is reported.
    const std::size_t room =
        std::min<std::size_t>(static_cast<std::size_t>(f.width + tables::kFieldPad),
                              values.size() - std::min<std::size_t>(f.offset, values.size()));
    const auto* start = reinterpret_cast<const char*>(
        values.data() + std::min<std::size_t>(f.offset, values.size()));
    if (memchr(start, 0, room) == nullptr) {
      faults.push_back(name + ": its text has no end within the field");
      // The remaining checks rely on a text with an end, so this field gets no further messages.
      continue;
    }
    const std::string text = FieldText(structure, i, values);
    // The room includes the pad, so a text can end properly there and still be wider than the
    // field.
    if (text.size() > static_cast<std::size_t>(f.width))
      faults.push_back(name + ": a text longer than the field's width");
    if (const std::string unwritten = TextWithoutUnicode(text); !unwritten.empty())
      faults.push_back(name + ": its text " + unwritten + " on export");
    switch (f.type) {
      case tables::FieldType::kNumeric:
        // Two forms are accepted: what the editor lets through, such as "-  250", and a decimal
        // such as "-12.50", which has a point the editor's rule refuses.
        if (!EditorNumber(text) && !StoredDecimal(text))
          faults.push_back(name + ": '" + text + "' is not a number");
        break;
      case tables::FieldType::kComputed:
        // A computed field may hold the overflow marker, but unlike a numeric field no fraction:
        // "12.5" is reported here.
        if (!EditorNumber(text) && !IsOverflowMarker(text))
          faults.push_back(name + ": '" + text + "' is not a number");
        break;
      case tables::FieldType::kDate:
        // IsoDate hands back the text itself when it is no date, and equality detects that. A
        // blank date gives nullopt and is no fault. The pivot only settles the century, which
        // decides whether 00/02/29 exists.
        if (const auto iso = IsoDate(text, 1950); iso && *iso == text)
          faults.push_back(name + ": '" + text + "' is not a date");
        break;
      default:
        break;
    }
  }
  return faults;
}

}  // namespace moxtool

namespace moxtool {

std::vector<std::string> DbaseRecordFaults(const Table& t, std::span<const std::uint8_t> slot) {
  std::vector<std::string> faults;
  const std::span<const std::uint8_t> values = slot.subspan(1);
  for (int i = 0; i < t.header.structure.count; ++i) {
    // The view has the field's full width, blanks included, so each test below must allow for
    // padding.
    const std::string_view stored = StoredView(t, i, values);
    const std::string shown =
        "field " + std::to_string(i + 1) + ": '" + std::string(Trim(stored)) + "'";
    switch (t.header.structure.fields[static_cast<std::size_t>(i)].type) {
      case tables::FieldType::kNumeric:
        // A field of blanks and points alone counts as empty. The marker test needs the trimmed
        // text, since IsOverflowMarker accepts no blanks; "1.5E3" fails all the readings and is
        // reported.
        if (stored.find_first_not_of(" .") != std::string_view::npos && !StoredNumber(stored) &&
            !StoredDecimal(stored) && !IsOverflowMarker(Trim(stored)))
          faults.push_back(shown + " is not a number");
        break;
      case tables::FieldType::kLogical:
        // Blanks and '?' stand for a truth value not filled in and are let through, though
        // StoredTruth gives nullopt for them.
        if (!StoredTruth(stored) && stored.find_first_not_of(" ?") != std::string_view::npos)
          faults.push_back(shown + " is not true or false");
        break;
      case tables::FieldType::kDate:
        // A date of blanks or zeros counts as empty. Without this test "00000000" would be
        // reported, as RealDay refuses month 0.
        if (stored.find_first_not_of(" 0") != std::string_view::npos && !DbaseIsoDate(stored))
          faults.push_back(shown + " is not a date");
        break;
      default:
        break;
    }
  }
  return faults;
}

}  // namespace moxtool

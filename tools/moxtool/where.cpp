/*
 * Turns a condition text into a ConditionTable, or into the first error found and its column.
 * ParseWhere pulls tokens from a Lexer and expects field, operator, value and connective in that
 * order. FieldByNameOrNumber finds the field, OperatorCode the operator, and StoreValue converts
 * the value to Johab, checks it against the field's type and width and writes it into the clause.
 * The clause's field must be set before StoreValue runs, since type and width come from it. The
 * caller's table is written only once the whole text has parsed.
 */
#include "where.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/johab.h"
#include "tables/field_values.h"

namespace moxtool {
namespace {

struct Token {
  enum Kind { kWord, kText, kOperator, kEnd } kind = kEnd;
  std::string text;        // UTF-8
  std::size_t column = 0;  // 1-based, in characters
};

// Column of byte offset `at` in characters (UTF-8 lead bytes counted).
std::size_t ColumnOf(std::string_view text, std::size_t at) {
  // A Hangul syllable is three bytes in UTF-8 but counts once: in "이름 = 1" the '=' is at byte 7
  // and column 4.
  std::size_t column = 1;
  for (std::size_t i = 0; i < at && i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
  return column;
}

bool IsOperatorChar(char c) {
  return c == '=' || c == '<' || c == '>';
}

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  // Puts the next token in `token`, or returns an error for a quote left open. The end of the text
  // is a kEnd token, not an error; its column is one past the last character, so a message about
  // something absent still has a place.
  std::optional<WhereError> Next(Token& token) {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    token = Token{};
    token.column = ColumnOf(text_, pos_);
    if (pos_ >= text_.size()) return std::nullopt;
    const char c = text_[pos_];
    if (c == '\'' || c == '"') {
      token.kind = Token::kText;
      ++pos_;
      for (;;) {
        if (pos_ >= text_.size()) return WhereError{token.column, "the quoted text is not closed"};
        // A quote followed by its like is text, a lone one ends the token: 'it''s' gives it's. The
        // other kind of quote is plain text here, and '' alone gives an empty kText token, which
        // differs from kEnd.
        if (text_[pos_] == c) {
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == c) {
            token.text += c;
            pos_ += 2;
            continue;
          }
          ++pos_;
          return std::nullopt;
        }
        token.text += text_[pos_++];
      }
    }
    if (IsOperatorChar(c)) {
      // The whole run is one token, so "<=" is not split; "=<" and "==" also come out whole, and
      // OperatorCode then finds no such operator.
      token.kind = Token::kOperator;
      while (pos_ < text_.size() && IsOperatorChar(text_[pos_])) token.text += text_[pos_++];
      return std::nullopt;
    }
    token.kind = Token::kWord;
    // A word stops at a blank or an operator character, so `age>=30` needs no blanks. A quote
    // inside a word does not end it.
    while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\t' &&
           !IsOperatorChar(text_[pos_]))
      token.text += text_[pos_++];
    return std::nullopt;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::optional<std::int16_t> OperatorCode(std::string_view op) {
  static constexpr std::array<std::pair<std::string_view, tables::RelOp>, 6> kOps = {{
      {"=", tables::kEqual},
      {"<=", tables::kLessOrEqual},
      {"<", tables::kLess},
      {">=", tables::kGreaterOrEqual},
      {">", tables::kGreater},
      {"<>", tables::kNotEqual},
  }};
  for (const auto& [text, code] : kOps)
    if (text == op) return code;
  return std::nullopt;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

std::optional<int> FieldByNameOrNumber(std::string_view word, const tables::Structure& structure) {
  // The field names are compared in Johab, so the word is converted first; one that cannot be
  // converted matches no name. Names are tried before numbers: a field called "2" is found before
  // the second field.
  const std::optional<std::string> johab = platform::johab::FromUtf8(word);
  for (int i = 0; i < structure.count; ++i) {
    const auto name = tables::FieldName(structure.fields[static_cast<std::size_t>(i)]);
    if (johab && Lower(name) == Lower(*johab)) return i;
  }
  if (!word.empty() &&
      std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const int n = std::atoi(std::string(word).c_str());
    // Numbers count from 1 and the result from 0: "3" gives 2, while "0" or a number above
    // structure.count names no field.
    if (n >= 1 && n <= structure.count) return n - 1;
  }
  return std::nullopt;
}

namespace {

// The characters the menu's value input would store for a typed field, in
// the order typed: a number takes digits and '-'; a date takes digits and
// '-' into its template's places, its separators written or left out (a
// '/' only where the template has one, blanks skipped as the input skips
// them); a logical field T or F in either case. nullopt when the text holds
// a character the field's input refuses.
std::optional<std::string> TypedCharacters(const std::string& text, tables::FieldType type) {
  const auto number_char = [](char c) { return (c >= '0' && c <= '9') || c == '-'; };
  std::string out;
  switch (type) {
    case tables::FieldType::kNumeric:
    case tables::FieldType::kComputed:
      // A decimal point is refused, so "3.5" gives nullopt. Empty text passes, since all_of holds
      // on an empty range.
      if (!std::all_of(text.begin(), text.end(), number_char)) return std::nullopt;
      return text;
    case tables::FieldType::kDate:
      for (std::size_t i = 0; i < text.size(); ++i) {
        // Places are counted in the text as written, blanks included: "24/03/15" gives "240315",
        // but in "24/3/15" the second '/' is at place 4 and is refused.
        if (text[i] == ' ' || (text[i] == '/' && (i == 2 || i == 5))) continue;
        if (!number_char(text[i])) return std::nullopt;
        out += text[i];
      }
      return out;
    case tables::FieldType::kLogical:
      for (const char c : text) {
        const char u = c == 't' ? 'T' : c == 'f' ? 'F' : c;
        if (u != 'T' && u != 'F') return std::nullopt;
        out += u;
      }
      return out;
    default:
      return text;
  }
}

std::string_view RefusedText(tables::FieldType type) {
  switch (type) {
    case tables::FieldType::kDate:
      return "a date is written yymmdd or yy/mm/dd";
    case tables::FieldType::kLogical:
      return "a logical value is T or F";
    default:
      return "a number holds only digits and '-'";
  }
}

// The value as the menu's value input leaves it in the clause: a number
// right-aligned in the field's width (an empty one stays empty), a date in
// its template "  /  /  " and then normalised.
std::optional<WhereError> StoreValue(const Token& token, const tables::Structure& structure,
                                     tables::Condition& clause) {
  const std::optional<std::string> johab = platform::johab::FromUtf8(token.text);
  if (!johab) return WhereError{token.column, "the value holds characters a data file cannot hold"};
  const tables::FieldDef& field = structure.fields[static_cast<std::size_t>(clause.field)];
  const std::optional<std::string> typed = TypedCharacters(*johab, field.type);
  if (!typed) return WhereError{token.column, std::string(RefusedText(field.type))};
  const bool date = field.type == tables::FieldType::kDate;
  // The limit is in Johab bytes, where a Hangul syllable takes two, so a width of 4 holds two
  // syllables. A width below 1 counts as 1, and the cap keeps the copy below within
  // kConditionValueSize.
  const std::size_t room = std::min<std::size_t>(
      static_cast<std::size_t>(std::max<int>(field.width, 1)), tables::kConditionValueSize - 4);
  // Six is also the number of places in kDigitPlaces, so this check keeps the date loop below
  // inside that array.
  if ((date ? typed->size() > 6 : typed->size() > room))
    return WhereError{token.column, date ? "the value is longer than the field (a date is "
                                           "written yymmdd or yy/mm/dd)"
                                         : "the value is longer than the field"};
  clause.value.fill('\0');
  if (date) {
    static constexpr std::size_t kDigitPlaces[] = {0, 1, 3, 4, 6, 7};
    std::memcpy(clause.value.data(), "  /  /  ", 8);
    // The digits go around the separators: "240315" becomes "24/03/15", and a shorter "2403"
    // leaves the last two places blank.
    for (std::size_t i = 0; i < typed->size(); ++i) clause.value[kDigitPlaces[i]] = (*typed)[i];
  } else {
    std::memcpy(clause.value.data(), typed->data(), typed->size());
  }
  if (!typed->empty() &&
      (field.type == tables::FieldType::kNumeric || field.type == tables::FieldType::kComputed))
    tables::RightAlign(clause.value, static_cast<int>(room));
  tables::NormaliseDateValue(structure, clause);
  return std::nullopt;
}

}  // namespace

std::optional<WhereError> ParseWhere(std::string_view text, const tables::Structure& structure,
                                     tables::ConditionTable& clauses) {
  Lexer lexer(text);
  Token token;
  if (auto e = lexer.Next(token)) return e;
  if (token.kind == Token::kEnd) {
    tables::ConditionTable empty{};
    empty[0].field = -1;
    empty[0].connective = tables::kConditionEnd;
    clauses = empty;
    return std::nullopt;
  }
  // Built aside, so an error in a later clause leaves the caller's table as it was.
  tables::ConditionTable built{};
  for (int n = 0;; ++n) {
    // Tested before the table is indexed, since one more clause would have no place in it.
    if (n == tables::kMaxConditions) return WhereError{token.column, "at most 14 clauses"};
    tables::Condition& clause = built[static_cast<std::size_t>(n)];
    if (token.kind != Token::kWord && token.kind != Token::kText)
      return WhereError{token.column, "a field name or number was expected"};
    const std::optional<int> field = FieldByNameOrNumber(token.text, structure);
    if (!field) return WhereError{token.column, "no field is called '" + token.text + "'"};
    clause.field = static_cast<std::int16_t>(*field);
    if (auto e = lexer.Next(token)) return e;
    const std::optional<std::int16_t> op =
        token.kind == Token::kOperator ? OperatorCode(token.text) : std::nullopt;
    if (!op) return WhereError{token.column, "an operator (= <= < >= > <>) was expected"};
    clause.op = *op;
    if (auto e = lexer.Next(token)) return e;
    // Words and quoted texts are both values, so `name = and` compares with "and"; a connective is
    // looked for only after the value.
    if (token.kind == Token::kEnd || token.kind == Token::kOperator)
      return WhereError{token.column, "a value was expected (write '' for an empty one)"};
    if (auto e = StoreValue(token, structure, clause)) return e;
    if (auto e = lexer.Next(token)) return e;
    if (token.kind == Token::kEnd) {
      clause.connective = tables::kConditionEnd;
      break;
    }
    const std::string word = Lower(token.text);
    if (token.kind != Token::kWord || (word != "and" && word != "or"))
      return WhereError{token.column, "'and' or 'or' was expected"};
    clause.connective = word == "and" ? tables::kAnd : tables::kOr;
    if (auto e = lexer.Next(token)) return e;
    if (token.kind == Token::kEnd)
      return WhereError{token.column, "a clause was expected after '" + word + "'"};
  }
  clauses = built;
  return std::nullopt;
}

}  // namespace moxtool

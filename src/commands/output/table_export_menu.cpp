// The table export's option menu (선 택) and its items, the column-width
// dialog, and the command that runs them.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "commands/output/table_export.h"
#include "dialogs/conditions_dialogs.h"
#include "dialogs/dialogs.h"
#include "dialogs/failure_boxes.h"
#include "dialogs/new_file_name.h"
#include "hangul/input/keys.h"
#include "hangul/input/refusal_beep.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/frame.h"
#include "hangul/widgets/window.h"
#include "platform/bios_keyboard.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "tables/table_options.h"
#include "tables/workfile.h"

namespace commands {

namespace {

using tables::FieldDef;
using tables::FieldType;

// Read from the work file at each call, so the menu items see its present structure and keep no
// copy.
const tables::Structure& Fields() {
  return tables::Work().structure;
}
// Does no range check: `i` must come from a loop up to FieldCount or from a list built by one.
const FieldDef& Field(int i) {
  return Fields().fields[static_cast<std::size_t>(i)];
}
// The clamp keeps loops over the fields inside the array whatever count the structure holds: -1
// gives 0, and a count above kMaxFields gives kMaxFields.
int FieldCount() {
  return std::clamp<int>(Fields().count, 0, tables::kMaxFields);
}
// The length in bytes, the unit that WidthItem and the width limits reckon in.
int NameLength(int i) {
  return static_cast<int>(tables::FieldName(Field(i)).size());
}
// A negative stored width counts as 0, so the sums and comparisons built on it stay sensible.
int Width(int i) {
  return std::max<int>(0, Field(i).width);
}

// The number typed into a prompt: leading blanks, then digits (none: 0).
int TypedNumber(const char* typed) {
  while (*typed == ' ') ++typed;
  // Reading stops at the first character that is no digit, so " 12 " gives 12. The callers ask for
  // 2 or 3 digits, far from overflowing an int.
  int value = 0;
  for (; *typed >= '0' && *typed <= '9'; ++typed) value = value * 10 + (*typed - '0');
  return value;
}

// A centred prompt of `length` digits, showing `offered` when it is not
// negative → the number, or -1 for ESC.
int AskNumber(const char* prompt, int length, int offered = -1) {
  // Zero filled and longer than the answer, so the text is terminated when TypedNumber reads it.
  std::vector<char> buffer(static_cast<std::size_t>(length) + 4, '\0');
  if (offered >= 0) {
    // Cut to `length` digits so that the copy fits the buffer.
    const std::string digits = std::to_string(offered).substr(0, static_cast<std::size_t>(length));
    std::copy(digits.begin(), digits.end(), buffer.begin());
  }
  const hangul::KeyCode key = dialogs::Prompt(prompt, buffer, length, dialogs::kDigits);
  // Kept apart from an empty answer, which gives 0: callers take a negative number as "leave" and
  // 0 as a number typed.
  if (key == hangul::key::kEsc || key == 0) return -1;
  return TypedNumber(buffer.data());
}

// Copies both views into strings, because a string_view need not end in a zero byte and the box
// takes C strings.
void ShowOutOfRange(std::string_view first_line, std::string_view second_line) {
  const std::string a(first_line), b(second_line);
  dialogs::MessageBox("범위초과"_jb, {a.c_str(), b.c_str(), "<ESC>키를 누르세요."_jb});
}

// The prompt with "(low - high)" after it (the answer `offered` shown when
// it is not negative), until a number in the range → the number, or -1 for
// ESC.
int RangeInput(const char* prompt, int low, int high, int offered = -1) {
  const std::string text =
      std::string(prompt) + "(" + std::to_string(low) + " - " + std::to_string(high) + ")";
  for (;;) {
    // Each round starts again from `offered`, not from the refused number. With a low end of 1 or
    // more an empty answer, read as 0, is refused too.
    const int value = AskNumber(text.c_str(), 3, offered);
    if (value < 0) return -1;
    if (value >= low && value <= high) return value;
    ShowOutOfRange("지정 가능한 범위보다"_jb, "많거나 작습니다."_jb);
  }
}

// ---- the items -------------------------------------------------------------

void ChooseLineStyle(tables::TableOptions& o) {
  // The position in this list is what is stored, and the export uses it as the index into
  // hwp::kLineStyles, so the two must keep the same order.
  static const char* const kStyles[] = {"단         선"_jb, "진 한   단 선"_jb, "점         선"_jb,
                                        "복         선"_jb, "진 한   복 선"_jb, "단    복   선"_jb,
                                        "복    단   선"_jb};
  if (const int chosen = dialogs::ChooseFromMenu(360, 160, o.line_style, kStyles); chosen >= 0)
    o.line_style = chosen;
}

// Cancelling also switches off a condition that was on before; the export then takes every record
// instead of calling FindNextMatch.
void BuildCondition(tables::TableOptions& o) {
  o.condition_on = dialogs::BuildConditions("조건필드 내용 입력"_jb) != status::kCancelled;
}

// The listed fields (the key field among them when `with_key`), in
// structure order.
std::vector<int> ListedFields(const tables::TableOptions& o, bool with_key) {
  // The key field is tested apart from its include flag, which ChooseKeyField sets to 0. With key
  // 1 and flags 1,0,0,1 the list is 0,1,3 with the key and 0,3 without it.
  std::vector<int> fields;
  for (int i = 0; i < FieldCount(); ++i)
    if ((with_key && i == o.key_field) ||
        (i != o.key_field && o.include[static_cast<std::size_t>(i)] == 1))
      fields.push_back(i);
  return fields;
}

// The pointers lead into the strings of `names`, so that vector must outlive the list and stay
// unchanged while the list is in use.
std::vector<const char*> Names(const std::vector<std::string>& names) {
  std::vector<const char*> items;
  for (const std::string& name : names) items.push_back(name.c_str());
  return items;
}

std::vector<std::string> FieldNames(const std::vector<int>& fields) {
  std::vector<std::string> names;
  for (int i : fields) names.emplace_back(tables::FieldName(Field(i)));
  return names;
}

// Swaps the key role between two listed fields. With fewer than two there is nothing to swap, and
// it returns without a box.
void ChooseKeyField(tables::TableOptions& o) {
  const std::vector<int> fields = ListedFields(o, true);
  if (fields.size() < 2) return;
  const std::vector<std::string> names = FieldNames(fields);
  // The list row of the present key, where the bar starts; a row is not a field number once some
  // fields are left out.
  const int current =
      static_cast<int>(std::find(fields.begin(), fields.end(), o.key_field) - fields.begin());
  const int chosen = dialogs::ChooseAt(46, 13, current, static_cast<int>(fields.size()),
                                       "기준필드"_jb, Names(names));
  if (chosen < 0) return;
  // The old key becomes an ordinary listed column before the new one gives up its flag. With key 0
  // and flags 0,1,1, choosing field 2 gives 1,1,0. In this order, choosing the same key again
  // changes nothing.
  o.include[static_cast<std::size_t>(o.key_field)] = 1;
  o.key_field = fields[static_cast<std::size_t>(chosen)];
  o.include[static_cast<std::size_t>(o.key_field)] = 0;
}

// Takes out one field per round until ESC. The key field is not offered, so it cannot be left out
// here.
void LeaveFieldsOut(tables::TableOptions& o) {
  for (;;) {
    const std::vector<int> fields = ListedFields(o, false);
    if (fields.empty()) {
      hangul::Beep();
      return;
    }
    const std::vector<std::string> names = FieldNames(fields);
    const int chosen =
        dialogs::ChooseAt(45, 12, 0, static_cast<int>(fields.size()), "제외필드"_jb, Names(names));
    if (chosen < 0) return;
    o.include[static_cast<std::size_t>(fields[static_cast<std::size_t>(chosen)])] = 0;
    // The widths were set for the former columns, so they must be set again before
    // WriteTableDocuments will run.
    o.widths_state = tables::kWidthsNotSet;
  }
}

void ChoosePaper(tables::TableOptions& o) {
  static const char* const kPapers[] = {"  A4 용지 "_jb, "  B5 용지 "_jb, " 프린트 80"_jb,
                                        " 프린트132"_jb, "사용자 정의"_jb};
  const int chosen = dialogs::ChooseFromMenu(368, 256, o.paper, kPapers);
  if (chosen < 0) return;
  if (chosen == tables::kUserPaper) {
    // Asked before the paper is stored: ESC here leaves both the former paper and its page length
    // in force.
    const int lines = RangeInput("페이지당 줄수 기입"_jb, 5, 255);
    if (lines < 0) return;
    o.user_page_length = lines;
  }
  o.paper = chosen;
}

// An empty answer is read as 0 and sets no margin; only ESC keeps the former one.
void AskMargin(tables::TableOptions& o) {
  if (const int margin = AskNumber("필드간 여백 기입(0 - 99)"_jb, 2); margin >= 0)
    o.margin = margin;
}

// A refused name shows its box and leaves the former choice as it was; the user must open the item
// again to retry.
void AskFileName(tables::TableOptions& o) {
  std::array<char, dialogs::kNewNameLength + 4> buffer{};
  const hangul::KeyCode key =
      dialogs::Prompt("변경할 화일이름"_jb, buffer, dialogs::kNewNameLength);
  if (key == hangul::key::kEsc || key == 0) return;
  const std::string typed(buffer.data());
  switch (dialogs::JudgeNewFileName(typed)) {
    case dialogs::NewNameVerdict::kEmpty:
      // An empty name goes back to the default, which the export builds from the work file's name.
      o.custom_name = false;
      o.name.clear();
      return;
    case dialogs::NewNameVerdict::kExtension:
      dialogs::ShowNameWithExtension();
      return;
    case dialogs::NewNameVerdict::kWildcard:
      dialogs::ShowNameWithRefusedCharacter();
      return;
    case dialogs::NewNameVerdict::kNotPlain:
      // A document is written in the current directory only.
      dialogs::ShowNameNotPlain();
      return;
    case dialogs::NewNameVerdict::kAccepted:
      o.custom_name = true;
      o.name = typed;
      return;
  }
}

// The rows run opposite to the flag: row 0 prints the record numbers and row 1 does not, hence the
// conversion both ways.
void ChooseNumbering(tables::TableOptions& o) {
  const int chosen =
      dialogs::ChooseAt(20, 12, o.numbering ? 0 : 1, 2, "번호매김"_jb,
                        {"   레코드번호   출력함 "_jb, "   레코드번호 출력안함 "_jb});
  if (chosen >= 0) o.numbering = chosen == 0;
}

// The row chosen is stored as the alignment itself, so the order of these texts is part of the
// option's meaning.
void ChooseAlignment(tables::TableOptions& o) {
  static const char* const kAlignments[] = {
      "   문자형,숫자형 모두 왼  쪽   "_jb, "   문자형,숫자형 모두 오른쪽   "_jb,
      "문자형은 오른쪽,숫자형은 왼  쪽"_jb, "문자형은 왼  쪽,숫자형은 오른쪽"_jb};
  if (const int chosen = dialogs::ChooseFromMenu(184, 192, o.alignment, kAlignments); chosen >= 0)
    o.alignment = chosen;
}

// ESC replaces an earlier number as well; WriteRecords starts a further document only when the
// value is above 0.
void AskPagesPerDocument(tables::TableOptions& o) {
  // ESC gives -1: the table in one document.
  o.pages_per_document = RangeInput("나누어서 출력할 장(page)단위 기입"_jb, 1, 50);
}

// The row is stored as the state. The export hands it to the writer and uses it to decide whether
// columns are separated by blanks or by the style's vertical line.
void ChooseLineState(tables::TableOptions& o) {
  static const char* const kStates[] = {"가로,세로선    긋기"_jb, "가로선만       긋기"_jb,
                                        "세로선만(공백) 긋기"_jb, "모두긋지(공백) 않기"_jb,
                                        "세로선만       굿기"_jb, "모두긋지       않기"_jb};
  if (const int chosen = dialogs::ChooseFromMenu(408, 240, o.line_state, kStates); chosen >= 0)
    o.line_state = chosen;
}

// The parameter is unused because SetTableDefaults works on the current options itself.
void ResetOptions(tables::TableOptions&) {
  tables::SetTableDefaults();
  // Switched on only around the opening of this window, so that RestoreBackground can put back the
  // screen under it.
  hangul::SetSaveBackground(1);
  hangul::OpenWindowCentred("초기화"_jb, {"선택된 조건들을 모두 초기화 했습니다."_jb});
  hangul::SetSaveBackground(0);
  // Until a key is pressed or 2 seconds have passed.
  const std::uint32_t start = platform::TimerTicks();
  // GetKey(1) is polled and answers kNone while no key is there, so the loop can watch the clock
  // as well.
  while (platform::TimerTicks() - start < platform::TicksAtMs(2000))
    if (hangul::GetKey(1) != hangul::key::kNone) break;
  hangul::RestoreBackground();
}

// ---- column widths -----------------------------------------------------------

// The listed character fields in ascending order of width.
std::vector<int> AdjustableFields(const tables::TableOptions& o) {
  std::vector<int> fields;
  for (int i : ListedFields(o, true))
    if (Field(i).type == FieldType::kCharacter) fields.push_back(i);
  // Stable, so fields of equal width stay in structure order: widths 10,4,10 give the fields
  // 1,0,2.
  std::stable_sort(fields.begin(), fields.end(), [](int a, int b) { return Width(a) < Width(b); });
  return fields;
}

// The right end offered is the automatic width, the widest (every field
// whole); ESC leaves the widths not set.
void AutomaticWidths(tables::TableOptions& o) {
  // The range comes from the options and structure as they are now, so fields left out since the
  // last time count.
  const tables::RightEndRange range = AutomaticRange(o, Fields());
  const int r = RangeInput("오른쪽끝 기입"_jb, range.minimum, range.maximum, range.maximum);
  if (r < 0) {
    o.widths_state = tables::kWidthsNotSet;
    return;
  }
  SetAutomaticWidths(o, Fields(), r);
}

// The item of a field in the manual list: its name, blanks and its width,
// 14 characters in all.
std::string WidthItem(const tables::TableOptions& o, int field) {
  const std::string name(tables::FieldName(Field(field)));
  const std::string width = std::to_string(o.cell_width[static_cast<std::size_t>(field)]);
  // The min keeps the unsigned subtraction from wrapping round. A 4-byte name with width 12 gets 8
  // blanks; a name and width of 15 characters get none and the item is longer than 14.
  const std::size_t blanks = 14 - std::min<std::size_t>(14, name.size() + width.size());
  return name + std::string(blanks, ' ') + width;
}

// Asks the width of one field until it is in its range (ESC keeps it).
void AskFieldWidth(tables::TableOptions& o, int field) {
  const int n = NameLength(field), w = Width(field);
  // Where the name is longer than the field plus one, the cell may shrink to 1 but not pass the
  // name: name 8, width 3 gives 1 to 8. Otherwise it runs from the name to the field plus one:
  // name 4, width 10 gives 4 to 11.
  const int low = n > w + 1 ? 1 : n, high = n > w + 1 ? n : w + 1;
  for (;;) {
    const int v = AskNumber("길이기입"_jb, 2);
    if (v < 0) return;
    if (v >= low && v <= high) {
      o.cell_width[static_cast<std::size_t>(field)] = static_cast<std::int16_t>(v);
      return;
    }
    ShowOutOfRange("지정 가능한 범위보다"_jb, "많거나 작습니다."_jb);
  }
}

// Lets the user set the character fields one by one; the other columns keep the width given at the
// start.
void ManualWidths(tables::TableOptions& o) {
  const std::vector<int> adjustable = AdjustableFields(o);
  if (o.widths_state == tables::kWidthsFixed || adjustable.empty()) {
    dialogs::MessageBox("문자형 필드가 없음"_jb,
                        {"현재 작업중인 화일에는 문자형 필드가 하나도 없기"_jb,
                         "때문에 수동지정은 할 수 없습니다. <ESC>키를 누르세요."_jb});
    return;
  }
  // Starting widths are filled in only when none are set, so coming back keeps the widths already
  // there. A character field of width 10 with a 4-byte name starts at 11, a number field of the
  // same size at 10.
  if (o.widths_state == tables::kWidthsNotSet) {
    for (int i : ListedFields(o, true)) {
      const bool character = Field(i).type == FieldType::kCharacter;
      o.cell_width[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
          character ? std::max(NameLength(i), Width(i) + 1) : std::max(Width(i), NameLength(i)));
    }
    // The state holds the number of adjustable fields here, not one of the named constants.
    o.widths_state = static_cast<int>(adjustable.size());
    o.adjustable = adjustable;
  }
  // Moves the menu up 16 pixels for every two items, so a longer list grows both ways: 6 items
  // start at 160.
  const int y = 208 - 16 * (static_cast<int>(adjustable.size()) / 2);
  int current = 0;
  for (;;) {
    // Built anew in each round so that the width just typed shows in the list.
    std::vector<std::string> items;
    for (int i : adjustable) items.push_back(WidthItem(o, i));
    current = dialogs::ChooseFromMenu(496, y, current, Names(items));
    if (current < 0) return;
    AskFieldWidth(o, adjustable[static_cast<std::size_t>(current)]);
  }
}

// ---- the menu ----------------------------------------------------------------

using Item = void (*)(tables::TableOptions&);
// Items 1 to 13 (item 0 runs the export).
constexpr std::array<Item, 13> kItems = {
    ChooseLineStyle,
    BuildCondition,
    ChooseKeyField,
    LeaveFieldsOut,
    [](tables::TableOptions&) { commands::SetRightEnd(); },
    ChoosePaper,
    AskMargin,
    AskFileName,
    ChooseNumbering,
    ChooseAlignment,
    AskPagesPerDocument,
    ChooseLineState,
    ResetOptions,
};

// One more than kItems, because item 0 has no function there. The texts must follow the order of
// kItems, shifted by one.
constexpr int kItemCount = 14;
const char* const kMenuItems[kItemCount] = {
    "실         행  R"_jb, "괘 선   선 택  L"_jb, "조건   만들기  C"_jb, "기준필드 선택  F"_jb,
    "제 외   필 드  D"_jb, "오른쪽끝 지정  E"_jb, "용 지   선 택  S"_jb, "필드간  여 백  M"_jb,
    "화일이름 변경  N"_jb, "번호매김 선택  G"_jb, "정 렬   방 식  T"_jb, "나누어서 출력  P"_jb,
    "가로,세로선 상태"_jb, "초    기   화  I"_jb};

// The item a letter runs, or -1. I opens the line-state item.
int LetterItem(hangul::KeyCode key) {
  static constexpr std::string_view kLetters = "RLCFDESMNGTPI";
  // The characters between 'Z' and 'a' pass this test, but the search below does not find them and
  // they give -1 too.
  if (key < 'A' || key > 'z') return -1;
  const char upper = static_cast<char>(key >= 'a' ? key - 'a' + 'A' : key);
  const std::size_t at = kLetters.find(upper);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The menu until an item is chosen → its index, or -1 for ESC.
int ChooseMenuItem(int& bar_item) {
  // `bar_item` belongs to the caller, so the bar stands on the last item used when the menu is
  // drawn again.
  dialogs::ShowItemBox(30, 4, " 선   택 "_jb, kMenuItems, kItemCount);
  hangul::HighlightBar bar = hangul::MakeHighlightBar(8 * 16 + 13, 20);
  for (;;) {
    // Rows are 20 pixels apart: item 3 is lit at 159.
    hangul::ShowHighlight(bar, 254, 99 + 20 * bar_item, true);
    const hangul::KeyCode key = hangul::GetKey(0);
    // Taken away before the key is acted on, so no bar is left behind on return or when it moves.
    hangul::ShowHighlight(bar, 0, 0, false);
    if (key == hangul::key::kEsc) return -1;
    if (key == hangul::key::kEnter) return bar_item;
    // Adding kItemCount - 1 instead of subtracting 1 keeps the remainder from going negative: up
    // from item 0 gives 13.
    if (key == hangul::key::kUp) bar_item = (bar_item + kItemCount - 1) % kItemCount;
    if (key == hangul::key::kDown) bar_item = (bar_item + 1) % kItemCount;
    if (const int item = LetterItem(key); item >= 0) {
      bar_item = item;
      return item;
    }
  }
}

}  // namespace

// Offers the two ways of setting the widths. The automatic one ends the dialog even on ESC; the
// manual one comes back to this choice, so that the user can still turn to the other.
void SetRightEnd() {
  tables::TableOptions& o = tables::CurrentTableOptions();
  for (;;) {
    const int mode = dialogs::ChooseFromMenu(384, 208, 0, {" 자동 지정 "_jb, " 수동 지정 "_jb});
    if (mode < 0) return;
    if (mode == 0) {
      AutomaticWidths(o);
      return;
    }
    ManualWidths(o);
    // In these cases ManualWidths has only shown its refusal, so the dialog ends instead of
    // offering it again.
    if (o.widths_state == tables::kWidthsFixed || AdjustableFields(o).empty()) return;
  }
}

// The options outlive the command: the defaults are filled in only while `set` is off, so a later
// call finds the earlier choices.
int ExportTable() {
  if (!tables::CurrentTableOptions().set) tables::SetTableDefaults();
  int bar_item = 0;
  for (;;) {
    const int item = ChooseMenuItem(bar_item);
    if (item < 0) return status::kDone;
    if (item == 0) {
      // Apart from missing widths, the export ends the command whether it succeeded or not, and
      // its status is passed on.
      const int result = commands::WriteTableDocuments(tables::CurrentTableOptions());
      // Without widths the box has said so: back to the menu to set them.
      if (tables::CurrentTableOptions().widths_state == tables::kWidthsNotSet) continue;
      return result;
    }
    // Item 0 is dealt with above, so item 1 is the first entry of kItems. Afterwards the loop
    // draws the menu again.
    kItems[static_cast<std::size_t>(item - 1)](tables::CurrentTableOptions());
  }
}

}  // namespace commands

// The condition builder: clause after clause into the condition list, with
// the clauses so far shown in the preview window.
#include <algorithm>
#include <cstring>
#include <string>

#include "dialogs/colour_scheme.h"
#include "dialogs/conditions_dialogs.h"
#include "dialogs/dialogs.h"
#include "hangul/input/line_editor.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "hangul/widgets/frame.h"
#include "hangul/widgets/popup_menu.h"
#include "hangul/widgets/screen_stack.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "tables/conditions.h"
#include "tables/field_rules.h"

namespace dialogs {
namespace {

using tables::FieldType;

// By RelOp: the preview text and the operator menu's item.
constexpr const char* kRelOpTexts[] = {" = ", " <= ", " < ", " >= ", " > ", " <> "};
constexpr const char* kRelOpItems[] = {
    " =  같       음"_jb, "<=  작거나 같음"_jb, " <  작       음"_jb,
    ">=  크거나 같음"_jb, " >  큼       음"_jb, "<>  같지   않음"_jb,
};
// The connective menu: item 0 ends the list; items 1 and 2 are AND and OR.
constexpr const char* kConnectiveItems[] = {"더이상 조건없음"_jb, "그리고    (AND)"_jb,
                                            "또는      (OR) "_jb};
constexpr const char* kConnectiveTexts[] = {"", " 그리고 "_jb, " 또는 "_jb};

// The preview's window and text area on the 480-line screen; the 400-line
// screen has them 80 pixels higher.
constexpr int kPreviewX1 = 50, kPreviewY1 = 390, kPreviewX2 = 600, kPreviewY2 = 440;
constexpr int kTextX = 64, kTextY = 400, kLineHeight = 17, kTextRight = 594;
constexpr int kScrollX1 = 58, kScrollY2 = 432;

int BottomShift() {
  return hangul::IsHercules() ? 80 : 0;
}

// The pieces of the clauses so far, each in the colour of its kind, never
// split: a piece that does not fit the line starts the next one (line 1;
// once on line 1, the lines scroll up by one and it stays there).
class ConditionPreview {
 public:
  enum Kind { kFieldName, kOperator, kValue, kConnective };

  bool Open() {
    const int dy = BottomShift();
    if (hangul::PushScreenArea(kPreviewX1, kPreviewY1 - dy, kPreviewX2, kPreviewY2 - dy) != 1)
      return false;
    hangul::DrawFrame(kPreviewX1, kPreviewY1 - dy, kPreviewX2, kPreviewY2 - dy,
                      hangul::kFrameRaised, true);
    return true;
  }
  static void Close() { hangul::PopScreenArea(); }

  void Append(const std::string& text, Kind kind) {
    const int n = hangul::TextLength(text.c_str());
    if (n == 0) return;
    const int dy = BottomShift();
    if (kTextX + 8 * (column_ + n) > kTextRight) {
      if (line_ == 0)
        line_ = 1;
      else
        hangul::Drawing().ScrollRectUp(kScrollX1, kTextY - dy, kTextRight, kScrollY2 - dy,
                                       kLineHeight, 7);
      column_ = 0;
    }
    hangul::PutTextColoured(kTextX + 8 * column_, kTextY + kLineHeight * line_ - dy, text.c_str(),
                            Colour(kind), 7);
    column_ += n;
  }

 private:
  static int Colour(Kind kind) {
    const dialogs::ColourScheme& c = dialogs::Colours();
    switch (kind) {
      case kFieldName:
        return c.dialog_text;
      case kOperator:
        return c.message_text;
      case kValue:
        return c.condition_accent;
      default:
        return c.english_indicator;
    }
  }

  int column_ = 0;
  int line_ = 0;
};

// A pop-up menu at (x, y) on light grey; its area is popped again at once.
int Menu(int x, int y, hangul::StringList items) {
  const int chosen = hangul::PopupMenu(x, y, 0, dialogs::Colours().dialog_text, 7, items);
  hangul::PopScreenArea();
  return chosen;
}

// The clause's value read as the field's type allows; false on ESC (or when
// the prompt could not open).
bool ReadValue(const char* prompt, const tables::FieldDef& field, tables::Condition& clause) {
  const int len =
      std::clamp<int>(field.width, 0, static_cast<int>(tables::kConditionValueSize) - 4);
  clause.value.fill('\0');
  clause.value[static_cast<std::size_t>(len + 3)] = 1;  // starts empty
  const hangul::ScopedEditorSwitches switches;
  hangul::LineEditorSwitches& s = hangul::EditorSwitches();
  s.typed_field_mode = 1;
  s.right_align_numbers = 1;
  s.track_changes = 0;
  const hangul::KeyCode key =
      dialogs::Prompt(prompt, clause.value, len, dialogs::FieldValue(static_cast<int>(field.type)));
  return key != 0 && key != hangul::key::kEsc;
}

}  // namespace

int BuildConditions(const char* prompt) {
  const tables::Structure& structure = tables::Work().structure;
  ConditionPreview preview;
  if (!preview.Open()) return status::kCancelled;
  const auto abandon = [] {
    ConditionPreview::Close();
    return status::kCancelled;
  };
  tables::ConditionTable& list = tables::ConditionList();
  for (int i = 0; i < tables::kMaxConditions; ++i) {
    tables::Condition& clause = list[static_cast<std::size_t>(i)];
    const int field = ChooseField();
    if (field == status::kCancelled) return abandon();
    const tables::FieldDef& def = structure.fields[static_cast<std::size_t>(field)];
    clause.field = static_cast<std::int16_t>(field);
    preview.Append(std::string(tables::FieldName(def)), ConditionPreview::kFieldName);

    const int op = Menu(400, 230, kRelOpItems);
    if (op == status::kCancelled) return abandon();
    clause.op = static_cast<std::int16_t>(op);
    preview.Append(kRelOpTexts[op], ConditionPreview::kOperator);

    if (!ReadValue(prompt, def, clause)) return abandon();
    NormaliseDateValue(structure, clause);
    const std::string value(clause.value.data());
    preview.Append(def.type == FieldType::kCharacter ? "'" + value + "'" : value,
                   ConditionPreview::kValue);

    const int connective = Menu(400, 240, kConnectiveItems);
    if (connective == status::kCancelled) {
      clause.connective = tables::kConditionEnd;
      return abandon();
    }
    if (connective == 0) {
      clause.connective = tables::kConditionEnd;
      ConditionPreview::Close();
      return status::kDone;
    }
    clause.connective = static_cast<std::int16_t>(connective);
    preview.Append(kConnectiveTexts[connective], ConditionPreview::kConnective);
  }
  list[tables::kMaxConditions - 1].connective = tables::kConditionEnd;
  ConditionPreview::Close();
  return status::kDone;
}

}  // namespace dialogs

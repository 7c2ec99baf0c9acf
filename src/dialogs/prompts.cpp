// The one-line input prompts: the prompt text is shaped for the kind of
// value asked before the line editor runs, and every switch the prompt
// changes is put back when it ends, on every path out.
#include <algorithm>
#include <cstring>

#include "dialogs/dialogs.h"
#include "hangul/input/editor_hooks.h"
#include "hangul/input/line_editor.h"
#include "hangul/screen/saved_rect.h"
#include "hangul/text/text.h"
#include "hangul/widgets/screen_stack.h"
#include "hangul/widgets/window.h"
#include "tables/field_values.h"

namespace dialogs {
namespace {

// Where the prompt's box and field go, and the screen area kept under it:
// on the screen-area stack (centred prompt) or in a save of its own.
struct PromptLayout {
  int box_x1, box_y1, box_x2, box_y2;
  int field_x, field_y;
  bool on_stack;
  int save_x1, save_y1, save_x2, save_y2;
};

// The switches a prompt changes, taken at its start and put back at its end.
class PromptSwitches {
 public:
  explicit PromptSwitches(PromptKind kind)
      : field_type_(kind.field_type),
        insert_(hangul::IsInsertMode() != 0),
        validate_date_(hangul::EditorSwitches().validate_date_on_exit),
        typed_mode_(hangul::EditorSwitches().typed_field_mode) {
    hangul::SetOverwriteMode();
    hangul::RedrawIndicator(hangul::Indicator::kInsertMode);
    if (kind.digits_only) hangul::EditorSwitches().typed_field_mode = 1;
  }
  ~PromptSwitches() {
    hangul::EditorSwitches().typed_field_mode = typed_mode_;
    hangul::EditorSwitches().validate_date_on_exit = validate_date_;
    if (insert_) {
      hangul::SetInsertMode();
      hangul::RedrawIndicator(hangul::Indicator::kInsertMode);
    }
  }
  PromptSwitches(const PromptSwitches&) = delete;
  PromptSwitches& operator=(const PromptSwitches&) = delete;

 private:
  hangul::ScopedFieldType field_type_;
  bool insert_;
  std::int16_t validate_date_;
  std::int16_t typed_mode_;
};

// Prepares the text for the field type: a date gets its template or its
// separators, a number loses its leading blanks.
void ShapeText(std::span<char> text, int len, int type) {
  const bool fresh = text[static_cast<std::size_t>(len + 3)] != 0;
  if (type == tables::kDateField && text.size() > 8) {
    hangul::EditorSwitches().validate_date_on_exit = 0;
    if (fresh) {
      std::memcpy(text.data(), "  /  /  ", 9);
      text[static_cast<std::size_t>(len + 3)] = 0;
    } else {
      for (std::size_t i = 0; i < 8; ++i)
        if (text[i] == '\0') text[i] = ' ';
      text[2] = text[5] = '/';
      text[8] = '\0';
    }
  }
  if ((type == tables::kNumericField || type == tables::kComputedField) && !fresh)
    tables::StripLeadingBlanks(text.first(static_cast<std::size_t>(len + 3)));
}

hangul::KeyCode RunPrompt(const PromptLayout& layout, const char* prompt, std::span<char> buffer,
                          int len, PromptKind kind) {
  if (len < 0 || buffer.size() < static_cast<std::size_t>(len) + 4) return 0;
  const PromptSwitches switches(kind);
  // A prompt that cannot save the screen under it asks nothing and leaves
  // the buffer as it was.
  hangul::SavedRect under;
  if (layout.on_stack) {
    if (hangul::PushScreenArea(layout.save_x1, layout.save_y1, layout.save_x2, layout.save_y2) != 1)
      return 0;
  } else {
    under = hangul::SaveScreenRect(layout.save_x1, layout.save_y1, layout.save_x2, layout.save_y2);
  }
  ShapeText(buffer, len, kind.field_type);
  hangul::OpenTitledBox(layout.box_x1, layout.box_y1, layout.box_x2, layout.box_y2, prompt);
  const std::span<char> field = buffer.first(static_cast<std::size_t>(len) + 4);
  if (buffer[static_cast<std::size_t>(len + 3)] != 0)
    hangul::ClearFieldBuffer(field);
  else
    hangul::PutTextColoured(layout.field_x, layout.field_y, buffer.data(), 13, 15);
  const hangul::KeyCode key = hangul::EditField(layout.field_x, layout.field_y, field, len);

  if (layout.on_stack)
    hangul::PopScreenArea();
  else
    hangul::RestoreScreenRect(under);
  return key;
}

}  // namespace

hangul::KeyCode Prompt(const char* prompt, std::span<char> buffer, int len, PromptKind kind) {
  const int length = hangul::TextLength(prompt);
  const int h = len < length + 4 ? (length + 4) / 2 : len / 2;
  const PromptLayout layout{.box_x1 = 296 - 8 * h,
                            .box_y1 = 160,
                            .box_x2 = 8 * h + 344,
                            .box_y2 = 224,
                            .field_x = 312 - 8 * h,
                            .field_y = 195,
                            .on_stack = true,
                            .save_x1 = 296 - 8 * h,
                            .save_y1 = 160,
                            .save_x2 = 8 * h + 352,
                            .save_y2 = 240};
  return RunPrompt(layout, prompt, buffer, len, kind);
}

hangul::KeyCode PromptAt(int x, int y, const char* prompt, std::span<char> buffer, int len,
                         PromptKind kind) {
  const int length = hangul::TextLength(prompt);
  const int w = len < length + 4 ? length + 7 : len + 1;
  // The field can reach 7 pixels past the box's right edge (it starts 16
  // pixels in and the box is only one cell wider than the field): the area
  // kept covers the panel and the field.
  const int right = std::max(x + 8 * w + 1, x + 16 + 8 * len);
  const PromptLayout layout{.box_x1 = x,
                            .box_y1 = y,
                            .box_x2 = x + 8 * w,
                            .box_y2 = y + 64,
                            .field_x = x + 16,
                            .field_y = y + 35,
                            .on_stack = false,
                            .save_x1 = x,
                            .save_y1 = y,
                            .save_x2 = right,
                            .save_y2 = y + 65};
  return RunPrompt(layout, prompt, buffer, len, kind);
}

}  // namespace dialogs

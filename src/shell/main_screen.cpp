/*
 * Paints the fixed parts of the screen and repaints single pieces when the state behind them
 * changes. DrawMainScreen works from back to front: the title panel, then the work area, the help
 * box and the status line on top of it. RedrawStatusLine draws its own frame and then calls the
 * counter and indicator redraws, each of which clears its cells before it writes. What they show
 * is read at call time from the work file and the input state, so a caller changes the state first
 * and redraws afterwards.
 */
#include "shell/main_screen.h"

#include "dialogs/colour_scheme.h"
#include "dialogs/help_line.h"
#include "hangul/input/keys.h"
#include "hangul/input/line_editor.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/frame.h"
#include "hangul/widgets/window.h"
#include "platform/johab.h"
#include "platform/window_title.h"
#include "shell/record_counter.h"
#include "tables/printer_line.h"
#include "tables/workfile.h"

namespace shell {

namespace {

constexpr int kStatusTextY = 450;

// Draws text with transparent background in a colour, putting the text
// colour back afterwards.
void Write(int x, int y, int colour, const char* text) {
  const hangul::ScopedTextStyle style(colour);
  hangul::PutText(x, y, text);
}

// An indicator of the status line: its cell cleared to grey, then the text.
void Indicator(int x1, int x2, const char* text, int colour) {
  const int y = dialogs::BottomY(kStatusTextY);
  hangul::FillBox(x1, y, x2, y + 16, 7);
  // An empty text leaves just the grey cell, which is how RedrawDeletedIndicator wipes its word
  // for a record that is not deleted.
  if (*text != '\0') Write(x1, y, colour, text);
}

}  // namespace

void DrawMainScreen() {
  // The frame stays for the whole run, so background saving is off while the panel is drawn and
  // the caller's setting comes back before the other redraws.
  const bool save = hangul::SaveBackgroundOn();
  hangul::SetSaveBackground(0);
  hangul::Panel frame;
  frame.title = "통합 자료관리 풀그림 < 모다온 >    1.54판 "_jb;
  frame.width = hangul::ScreenRight();
  frame.height = hangul::ScreenBottom();
  hangul::DrawPanel(frame, 0, 0);
  hangul::SetSaveBackground(save ? 1 : 0);
  RepaintWorkArea();
  RedrawHelpBox();
  RedrawStatusLine();
}

void RepaintWorkArea() {
  hangul::FillBox(13, 63, 628, dialogs::BottomY(447), dialogs::Colours().work_area);
}

void RedrawHelpBox() {
  const bool save = hangul::SaveBackgroundOn();
  hangul::SetSaveBackground(0);
  hangul::OpenTitledBox(30, dialogs::BottomY(370), 610, dialogs::BottomY(438), " < 도움말 > "_jb);
  hangul::SetSaveBackground(save ? 1 : 0);
}

void RedrawStatusLine() {
  hangul::DrawFrame(13, dialogs::BottomY(448), 628, dialogs::BottomY(467), hangul::kFrameSunken,
                    true);
  platform::ShowWorkFileInTitle(tables::WorkFileSet() ? tables::Work().name : std::string());
  RedrawRecordCounter();
  RedrawInsertIndicator();
  RedrawDeletedIndicator();
  RedrawInputModeIndicator();
}

// The work file's name, the label and the counter, side by side, each clear
// of the next: a long count moves the label left and the name gives way.
void RedrawRecordCounter() {
  const int y = dialogs::BottomY(kStatusTextY);
  hangul::FillBox(25, y, 465, y + 16, 7);
  const bool set = tables::WorkFileSet();
  const auto& work = tables::Work();
  const auto pieces = RecordCounterPieces(work.current_record, work.record_count);
  // Without a work file the label is placed as for a counter at x 329: min(254, 329 - 75) = 254.
  const int label_x = set ? RecordLabelX(pieces[0].x) : RecordLabelX(329);
  Write(label_x, y, 13, "레코드 :"_jb);
  const std::string_view label = tables::WorkFileLabel();
  // With the label at x 254 the name has room for (254 - 8 - 25) / 8 = 27 bytes. The cut respects
  // whole characters because a Johab syllable takes two bytes.
  const std::string name(
      label.substr(0, tables::WholeCharacterPrefix(label, WorkFileNameRoom(label_x))));
  Write(25, y, dialogs::Colours().message_text, name.c_str());
  if (!set) return;
  for (const auto& piece : pieces)
    Write(piece.x, y,
          piece.highlighted ? dialogs::Colours().status_highlight : dialogs::Colours().dialog_text,
          piece.text.c_str());
}

void RedrawInsertIndicator() {
  if (hangul::IsInsertMode())
    Indicator(473, 505, "삽입"_jb, dialogs::Colours().insert_indicator);
  else
    Indicator(473, 505, "수정"_jb, dialogs::Colours().status_highlight);
}

void RedrawDeletedIndicator() {
  // The test for a work file comes first, so no record number is looked up when none is set.
  const bool deleted =
      tables::WorkFileSet() && tables::IsMarkedDeleted(tables::Work().current_record);
  Indicator(513, 545, deleted ? "삭제"_jb : "", dialogs::Colours().work_area);
}

void RedrawInputModeIndicator() {
  if (hangul::IsHangulInput())
    Indicator(553, 609, "[ 한 글 ]"_jb, dialogs::Colours().status_highlight);
  else
    Indicator(553, 609, "[ 영 문 ]"_jb, dialogs::Colours().english_indicator);
}

}  // namespace shell

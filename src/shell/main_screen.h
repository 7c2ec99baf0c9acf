// The fixed frame of the screen: the title frame, the work area, the help
// box with its help line, and the status line with its indicators. Other
// modules call the redraws after they changed what an item shows.
//
// Layouts are for 640 x 480; on the monochrome screen everything anchored to
// the bottom (work-area bottom, help box, status line) is 80 pixels higher.
#pragma once

namespace shell {

// Title frame, work area, help box and the whole status line.
void DrawMainScreen();
void RepaintWorkArea();
void RedrawHelpBox();
// The help line itself: dialogs::ShowHelpLine; positions anchored to the
// bottom: dialogs::BottomY.

// The status line: caption, work file name and every indicator.
void RedrawStatusLine();
// The work file's name, the label "레코드 :" and, while a work file is set,
// record r / N: each clear of the next.
void RedrawRecordCounter();
void RedrawInsertIndicator();     // "삽입" / "수정"
void RedrawDeletedIndicator();    // "삭제" for a record in the deleted table
void RedrawInputModeIndicator();  // "[ 한 글 ]" / "[ 영 문 ]"

}  // namespace shell

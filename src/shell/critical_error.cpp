#include "shell/critical_error.h"

#include <exception>

#include "dialogs/colour_scheme.h"
#include "hangul/input/keys.h"
#include "hangul/input/refusal_beep.h"
#include "hangul/screen/saved_rect.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/window.h"
#include "platform/dos.h"
#include "platform/johab.h"

namespace shell {

namespace {

platform::dos::CriticalErrorHandler previous_handler = nullptr;
bool installed = false;

}  // namespace

int HandleCriticalError(int /*drive*/) {
  // While the program is being stopped no box may open: the operation fails.
  if (std::uncaught_exceptions() > 0) return platform::dos::kFail;
  static const char* const kLines[] = {
      " 드라이브문이 열려 있습니다. "_jb,
      " 드라이브문을 닫아 주세요. "_jb,
      " ESC키를 누르시면 게속됩니다."_jb,
      " F10키를 누르시면 작업을 취소합니다."_jb,
  };
  const hangul::StringList lines(kLines);
  // The box may come up in the middle of any command, over any other box:
  // keep the screen under it aside (not in the single background slot,
  // which the interrupted command may be using) and put it back after.
  // The area a window saves under itself: one pixel past its corner.
  const hangul::BoxRect box = hangul::CentredWindowBox(lines);
  const hangul::SavedRect under = hangul::SaveScreenRect(box.x1, box.y1, box.x2 + 1, box.y2 + 1);

  const bool save_switch = hangul::SaveBackgroundOn();
  hangul::SetSaveBackground(0);
  {
    const hangul::ScopedTextStyle style(dialogs::Colours().message_text);
    hangul::Beep();
    hangul::OpenWindowCentred("Driver Error", lines);
  }
  hangul::SetSaveBackground(save_switch ? 1 : 0);

  int answer = 0;
  while (answer == 0) {
    const hangul::KeyCode key = hangul::GetKey(0);
    if (key == hangul::key::kEsc) answer = platform::dos::kRetry;
    if (key == hangul::key::kF10) answer = platform::dos::kFail;
  }
  hangul::RestoreScreenRect(under);
  return answer;
}

void InstallCriticalErrorHandler() {
  if (installed) return;
  previous_handler = platform::dos::SetCriticalErrorHandler(&HandleCriticalError);
  installed = true;
}

void RemoveCriticalErrorHandler() {
  if (!installed) return;
  platform::dos::SetCriticalErrorHandler(previous_handler);
  previous_handler = nullptr;
  installed = false;
}

}  // namespace shell

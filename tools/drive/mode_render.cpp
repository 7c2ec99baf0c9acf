// --render 'TEXT': the text (UTF-8 on the command line) drawn with PutText
// at (0, 0) in colour 13 on a white screen, for looking at the fonts.
#include <iostream>

#include "drive_modes.h"
#include "hangul/input/screen_start.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "platform/johab.h"

namespace drive {

int RunRenderMode(const DriveOptions& options) {
  const auto johab = platform::johab::FromUtf8(options.mode_argument);
  if (!johab) {
    std::cerr << "modaon-drive: --render: the text has characters with no Johab code\n";
    return 2;
  }
  hangul::ResetScreenState();
  hangul::StartGraphicsScreen(15);
  hangul::ResetTextState();
  hangul::SetTextColour(13);
  hangul::PutText(0, 0, johab->c_str());
  return 0;
}

}  // namespace drive

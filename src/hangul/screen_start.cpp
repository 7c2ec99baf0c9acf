/*
 * Brings up the graphics screen and text layer in a fixed order, since mode setting, clearing and
 * the back-end choice all use the detected type; also resets text and input state.
 */
#include "hangul/screen_start.h"

#include "hangul/font.h"
#include "hangul/keyboard.h"
#include "hangul/line_editor.h"
#include "hangul/line_editor_hooks.h"
#include "hangul/screen.h"
#include "hangul/text.h"

namespace hangul {

void StartGraphicsScreen(std::uint8_t clear_colour) {
  DetectVideoType();
  SetScreenState(1);
  SetClearColour(clear_colour);
  ClearScreen();
  SetUpTextLayer();
  InstallDrawingSet();
}

void ResetTextAndInput() {
  ResetTextState();
  ResetInputMode();
  ResetLineEditor();
  ResetLineEditorHooks();
}

}  // namespace hangul

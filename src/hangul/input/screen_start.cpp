/*
 * Runs the start-up sequence of the graphics screen and the joint reset of text and input state.
 * The clear colour is set before the clear that uses it.
 */
#include "hangul/input/screen_start.h"

#include "hangul/input/editor_hooks.h"
#include "hangul/input/keys.h"
#include "hangul/input/line_editor.h"
#include "hangul/screen/screen.h"
#include "hangul/text/font.h"
#include "hangul/text/text.h"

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
  ResetEditorHooks();
}

}  // namespace hangul

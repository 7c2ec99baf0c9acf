#include "shell/screen_session.h"

#include "hangul/font.h"
#include "hangul/screen.h"

namespace shell {

void StartScreen() {
  hangul::DetectVideoType();
  hangul::SetScreenState(1);
  hangul::SetClearColour(0);
  hangul::ClearScreen();
  hangul::SetUpTextLayer();
  hangul::InstallDrawingSet();
}

void ReleaseScreen() {
  if (!hangul::IsHercules()) hangul::RestoreColour13();
  hangul::ReleaseTextLayer();
  hangul::SetScreenState(0);
}

void LeaveGraphics() {
  hangul::SetScreenState(0);
}

void ReturnToGraphics() {
  hangul::DetectVideoType();
  hangul::SetScreenState(1);
  if (!hangul::IsHercules()) hangul::BlackenColour13();
}

}  // namespace shell

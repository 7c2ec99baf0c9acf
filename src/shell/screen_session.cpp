/*
 * Switches between graphics and text mode through the hangul screen calls, touching colour 13 just
 * when the screen is not Hercules.
 */
#include "shell/screen_session.h"

#include "hangul/input/screen_start.h"
#include "hangul/screen/screen.h"
#include "hangul/text/font.h"

namespace shell {

void StartScreen() {
  hangul::StartGraphicsScreen(0);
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

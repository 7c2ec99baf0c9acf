// Key reading and the input mode: KeyCode values, GetKey over the BIOS key
// queue, the Shift state, and the Hangul/English switch with the choice of
// keyboard layout (2-beolsik or 3-beolsik). One input-mode record for the
// whole program.
#pragma once

#include <cstdint>

#include "platform/keyboard_layout.h"
#include "platform/pc_keys.h"

namespace hangul {

// The ASCII code of a key, or 256 + the BIOS scan code for a key without
// one; -1 from a polling read when no key waits.
using KeyCode = std::int16_t;

namespace key {
inline constexpr KeyCode kNone = -1;
inline constexpr KeyCode kCtrlA = 1;
inline constexpr KeyCode kCtrlC = 3;
inline constexpr KeyCode kCtrlD = 4;
inline constexpr KeyCode kCtrlF = 6;
inline constexpr KeyCode kCtrlH = 8;  // the same code as Backspace
inline constexpr KeyCode kCtrlO = 15;
inline constexpr KeyCode kCtrlP = 16;
inline constexpr KeyCode kCtrlS = 19;
inline constexpr KeyCode kBackspace = 8;
inline constexpr KeyCode kTab = 9;
inline constexpr KeyCode kEnter = 13;
inline constexpr KeyCode kEsc = 27;
inline constexpr KeyCode kSpace = 32;
// Alt-letter: 256 + the letter key's scan code.
inline constexpr KeyCode kAltE = 274;
inline constexpr KeyCode kAltR = 275;
inline constexpr KeyCode kAltI = 279;
inline constexpr KeyCode kAltO = 280;
inline constexpr KeyCode kAltP = 281;
inline constexpr KeyCode kAltA = 286;
inline constexpr KeyCode kAltS = 287;
inline constexpr KeyCode kAltD = 288;
inline constexpr KeyCode kAltF = 289;
inline constexpr KeyCode kAltG = 290;
inline constexpr KeyCode kAltH = 291;
inline constexpr KeyCode kAltL = 294;
inline constexpr KeyCode kAltX = 301;
inline constexpr KeyCode kAltC = 302;
inline constexpr KeyCode kAltV = 303;
inline constexpr KeyCode kAltB = 304;
inline constexpr KeyCode kAltM = 306;
inline constexpr KeyCode kF1 = 315;
inline constexpr KeyCode kF10 = 324;
inline constexpr KeyCode kHome = 327;
inline constexpr KeyCode kUp = 328;
inline constexpr KeyCode kPgUp = 329;
inline constexpr KeyCode kLeft = 331;
inline constexpr KeyCode kRight = 333;
inline constexpr KeyCode kEnd = 335;
inline constexpr KeyCode kDown = 336;
inline constexpr KeyCode kPgDn = 337;
inline constexpr KeyCode kInsert = 338;
inline constexpr KeyCode kDelete = 339;
inline constexpr KeyCode kCtrlLeft = 371;
inline constexpr KeyCode kCtrlRight = 372;
inline constexpr KeyCode kCtrlPgDn = 374;
inline constexpr KeyCode kCtrlPgUp = 388;
// The Korean Hangul/English key of today's keyboards; the line editor takes
// it as Shift+Space. Other screens give it no meaning.
inline constexpr KeyCode kHanYeong = 256 + platform::kHangulKeyScan;
// The program is asked to stop (inside a screen that keeps what was typed:
// platform::StopAsKey).
inline constexpr KeyCode kStop = 256 + platform::kStopRequestScan;
}  // namespace key

// poll = 0: waits for a key. poll = 1: returns -1 at once when none waits
// (the platform sleeps a few milliseconds inside an empty poll, so a polling
// loop does not spin). A key with ASCII code 0 gives 256 + its scan code.
KeyCode GetKey(int poll);

// Either Shift key down (flag bit 0 or 1) for the key read last.
bool IsShiftDown();

struct InputMode {
  std::int16_t hangul_input = 0;  // 1: letter keys produce Hangul
  platform::KeyboardLayout keyboard_layout = platform::KeyboardLayout::kTwoBeolsik;
};
InputMode& Input();
void ResetInputMode();

void SetHangulInput();
void SetEnglishInput();
int IsHangulInput();  // 0 or 1
void SetKeyboardLayout(platform::KeyboardLayout layout);
platform::KeyboardLayout CurrentKeyboardLayout();

}  // namespace hangul

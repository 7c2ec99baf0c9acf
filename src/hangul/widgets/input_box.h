// A titled box holding one line editor.
#pragma once

#include <span>

#include "hangul/input/keys.h"

namespace hangul {

// Opens the box (x, y)-(x + 8n + 40, y + 74) titled `title` and edits the
// n-byte field at (x + 20, y + 40); buffer holds at least n + 4 bytes.
// Returns the key that ended the edit.
KeyCode InputBox(int x, int y, const char* title, std::span<char> buffer, int n);
// The same box centred on the viewport.
KeyCode InputBoxCentred(const char* title, std::span<char> buffer, int n);

}  // namespace hangul

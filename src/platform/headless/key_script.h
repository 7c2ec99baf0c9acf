// Key scripts: the keys (and pauses) the headless front end plays into the
// program. Tokens are separated by white space:
//   a       one character is always that character, typed as on a US
//           keyboard (capitals and shifted symbols with Shift down);
//   <Enter> <Esc> <Tab> <BS> <Space> <Up> <Down> <Left> <Right> <Home> <End>
//   <PgUp> <PgDn> <Ins> <Del> <F1>..<F10> <Hangul>   named keys;
//   <Alt-X> <Ctrl-D> <Ctrl-PgUp> <Shift-R> <Shift-Space> <Alt-F4> ...
//           a key with modifiers (Alt-, Ctrl-, Shift-, in any order);
//   <Wait N>  N timer ticks pass;
//   any other token is typed character by character.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bios_keyboard.h"

namespace platform::headless {

struct ScriptStep {
  bool is_wait = false;
  BiosKey key;         // when !is_wait
  int wait_ticks = 0;  // when is_wait
};

// nullopt (with a message in error) when the script holds a character no
// key of a US keyboard types.
std::optional<std::vector<ScriptStep>> ParseKeyScript(std::string_view script, std::string& error);

}  // namespace platform::headless

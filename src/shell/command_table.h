// The main menu's command table: one row a command, read by the bar, the
// pull-downs, the shortcut keys and the dispatcher. Adding a command is
// filling in its row.
#pragma once

#include <optional>
#include <span>

#include "hangul/input/keys.h"

namespace shell {

// The screen areas the dispatcher keeps aside while a command runs and puts
// back after it.
enum class Frame {
  kNone,
  kPullDown,        // the pull-down's area
  kPullDownAndBar,  // the pull-down's area and the bar
  kExportAreas,     // the two areas the table export draws over
};

// What the dispatcher redraws after the command.
enum class After { kNothing, kMainScreen, kRecordCounter };

// A command: status::kLeave ends the program, anything else goes back to
// the menu.
using CommandFunction = int (*)();

struct Command {
  int menu = 0;
  int item = 0;
  const char* label = "";
  const char* help = "";
  hangul::KeyCode shortcut = 0;  // 0: none
  bool needs_workfile = false;
  bool needs_mox_file = false;  // refused for a dBASE work file
  Frame frame = Frame::kNone;
  After after = After::kNothing;
  CommandFunction run = nullptr;  // nullptr: the item does nothing
};

// Every row, menu by menu and item by item.
std::span<const Command> Commands();
// The row of (menu, item); nullptr for an item the menu does not have.
const Command* FindCommand(int menu, int item);
// The row a shortcut key runs; nullptr for other keys.
const Command* FindShortcut(hangul::KeyCode key);

}  // namespace shell

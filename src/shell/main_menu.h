// The main menu: the bar of seven titles, the pull-down lists, the shortcut
// keys of the bar and the dispatcher that runs the commands.
#pragma once

namespace shell {

// Draws the bar, shows the about screen once and runs until the user leaves.
void RunMainMenu();

// Runs the current item of `menu` → -1 when the user chose to leave, else 1.
int Dispatch(int menu);

// Makes the pull-down item boxes ask the menu state which menus are usable.
void ConnectMenuFlags();

}  // namespace shell

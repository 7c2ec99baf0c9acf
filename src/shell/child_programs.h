// Handing the machine to another program and taking it back: the command
// interpreter (도스로) and the word processor on the last exported document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The five banner lines printed before the command interpreter starts, as
// UTF-8 for the host console (the shade blocks as their Unicode forms).
std::string ShellBanner();

// The word processor's argv: the program, then the last exported document
// as a host path when there is one.
std::vector<std::string> WordProcessorArguments(const std::string& program);

// Runs the command interpreter until the user leaves it, with the banner
// first; graphics mode is entered again afterwards and the caller redraws.
void RunDosShell();

// Starts the word processor → 0 when it was not found, 1 otherwise. Redraws
// the main screen after it.
int LaunchWordProcessor();

}  // namespace shell

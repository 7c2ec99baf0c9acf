// Child programs: the command interpreter and the word processor.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A program found along PATH, as a host path.
std::optional<std::string> FindProgramOnPath(std::string_view name);
// A program found in the current directory of the current drive (its name
// matched as DOS names are), else along PATH, as a host path.
std::optional<std::string> FindProgram(std::string_view name);

// False where the host runs no programs at all (the browser): the DOS
// shell says so instead of looking for a command interpreter.
bool HostRunsPrograms();

// The command interpreter: $COMSPEC, else $SHELL, else /bin/sh.
std::string CommandInterpreter();

// The terminal emulator an interactive child runs in when the program has
// no terminal of its own: the command that goes before the child's argv
// (x-terminal-emulator -e, else $TERMINAL -e, else the first of a few common
// emulators found along PATH), or nullopt when there is none.
std::optional<std::vector<std::string>> TerminalEmulator();
// True when an interactive child can be run: the program has a terminal
// (the headless driver's own standard streams count as one), or the
// desktop has a terminal emulator.
bool CanRunInteractiveChild();

// Runs a child program with its arguments as an argv list (never through a
// shell string) in the program's current directory, on the terminal the
// program was started from (the window hidden meanwhile) or, when there is
// none and the child is interactive, inside the terminal emulator. A banner
// is printed first on the terminal the child runs in (inside the emulator
// by the companion command modaon-shell; on the program's own console when
// that cannot be found). The window is repainted until the child ends and
// keys typed into it meanwhile are dropped. Returns the exit status, or -1
// when it could not be started, with errno saying why (ENOMEM or EAGAIN:
// no memory for it).
int RunChild(const std::vector<std::string>& argv, bool interactive,
             std::string_view banner = {});

// Runs a program that comes with this one and uses neither the screen nor
// the terminal (the document viewer, which hands the document to the
// browser and ends): the window stays shown and repainted until it ends,
// keys typed into it meanwhile are dropped. Its exit status, or -1 (errno
// set) as RunChild.
int RunCompanion(const std::vector<std::string>& argv);

// Writes text to the console the program was started from (the banner
// before the DOS shell, the farewell lines).
void ConsoleWrite(std::string_view text);

}  // namespace platform

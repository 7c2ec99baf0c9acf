/*
 * Finds host programs and runs them as child processes, waiting for each to end. RunChild decides
 * where the child appears: on the program's own terminal if it has one, otherwise, for an
 * interactive child, inside a terminal emulator put in front of the command. RunCompanion skips
 * that choice. Both end in Run, which hides the window when asked, shields the program from
 * terminal signals and hands back the status from the front end's wait.
 */
#include "platform/child.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/dos.h"
#include "platform/frontend.h"
#include "platform/host_process.h"
#include "platform/support_files.h"
#include "platform/trace.h"

namespace platform {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  // The regular-file test is needed because directories can have execute permission too.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// One line however many lines an argument holds (the banner).
// Starts the command and waits for it, the window hidden meanwhile when the
// command runs on the program's own terminal.
int Run(const std::vector<std::string>& command, bool hide_window);

std::string TraceLine(const std::vector<std::string>& argv) {
  std::string line = "run";
  for (const auto& arg : argv) {
    line += ' ';
    for (const char c : arg) line += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return line;
}

}  // namespace

std::optional<std::string> FindProgramOnPath(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const std::string wanted(name);
  // A name with a slash is a path already, so PATH is not searched.
  if (wanted.find('/') != std::string::npos)
    return IsExecutableFile(wanted) ? std::optional<std::string>(wanted) : std::nullopt;
  const char* path = std::getenv("PATH");
  const std::string directories = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // The <= lets a trailing colon count as an empty entry, which means the current directory: for
  // "/bin:" the second pass starts at 5, the string's length, and tries ".".
  while (start <= directories.size()) {
    std::size_t end = directories.find(':', start);
    if (end == std::string::npos) end = directories.size();
    const std::string directory = end > start ? directories.substr(start, end - start) : ".";
    const std::string candidate = directory + "/" + wanted;
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<std::string> FindProgram(std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') == std::string_view::npos) {
    // A bare name is tried in the current DOS directory before PATH, so a program there wins over
    // an installed one of the same name.
    const std::optional<std::string> here = dos::HostPath(name);
    if (here && IsExecutableFile(*here)) return here;
  }
  return FindProgramOnPath(name);
}

// Returns the words to put before a command, taking the first emulator found: the system's
// default, then TERMINAL, then the table in its order. A null run_flag means the command follows
// the program name directly.
std::optional<std::vector<std::string>> TerminalEmulator() {
  struct Emulator {
    const char* program;
    const char* run_flag;  // what goes before the command
  };
  static constexpr Emulator kCommon[] = {
      {"gnome-terminal", "--"}, {"konsole", "-e"},    {"xfce4-terminal", "-x"},
      {"mate-terminal", "-x"},  {"lxterminal", "-e"}, {"alacritty", "-e"},
      {"kitty", nullptr},       {"foot", nullptr},    {"xterm", "-e"},
  };
  if (FindProgramOnPath("x-terminal-emulator"))
    return std::vector<std::string>{"x-terminal-emulator", "-e"};
  const char* terminal = std::getenv("TERMINAL");
  // The whole value is looked up as one program name, so a TERMINAL that also holds arguments is
  // passed over.
  if (terminal != nullptr && FindProgramOnPath(terminal))
    return std::vector<std::string>{terminal, "-e"};
  for (const Emulator& e : kCommon) {
    if (!FindProgramOnPath(e.program)) continue;
    std::vector<std::string> command{e.program};
    if (e.run_flag != nullptr) command.emplace_back(e.run_flag);
    return command;
  }
  return std::nullopt;
}

bool CanRunInteractiveChild() {
  return CurrentFrontend().HasTerminal() || TerminalEmulator().has_value();
}

bool HostRunsPrograms() {
  return true;
}

std::string CommandInterpreter() {
  for (const char* variable : {"COMSPEC", "SHELL"}) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as unset.
    if (value != nullptr && *value != '\0') return value;
  }
  return "/bin/sh";
}

int RunChild(const std::vector<std::string>& argv, bool interactive, std::string_view banner) {
  if (argv.empty()) return -1;
  Frontend& frontend = CurrentFrontend();
  std::vector<std::string> command = argv;
  const bool on_terminal = frontend.HasTerminal();
  bool banner_shown = banner.empty();
  if (interactive && !on_terminal) {
    std::optional<std::vector<std::string>> prefix = TerminalEmulator();
    if (!prefix) {
      // Set by hand, as no system call has failed here; the caller sees the same error as for a
      // missing program.
      errno = ENOENT;
      return -1;
    }
    // The banner belongs in the emulator's window, where the child runs:
    // the companion command there prints it and then becomes the child.
    if (!banner_shown) {
      if (const auto starter = FindCompanionProgram("modaon-shell")) {
        // The order matters: emulator and flag, companion, banner, then the child's own argv, as
        // in xterm -e modaon-shell BANNER command.
        prefix->push_back(*starter);
        prefix->emplace_back(banner);
        banner_shown = true;
      }
    }
    command.insert(command.begin(), prefix->begin(), prefix->end());
  }
  // Reached with the banner still unshown when no emulator is used or the companion was not found;
  // it then goes to the program's own output.
  if (!banner_shown) ConsoleWrite(banner);
  return Run(command, on_terminal);
}

int RunCompanion(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  return Run(argv, false);
}

void ConsoleWrite(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Flushed at once, so that the text comes out before anything a child writes next.
  std::fflush(stdout);
}

namespace {

int Run(const std::vector<std::string>& command, bool hide_window) {
  Frontend& frontend = CurrentFrontend();
  if (TraceEnabled()) Trace(TraceLine(command));
  StartOptions options;
  // The current directory of the current drive.
  if (const auto directory = dos::HostPath(".")) options.directory = *directory;

  // Text still in the buffer would otherwise appear after the child's output.
  std::fflush(stdout);
  if (hide_window) frontend.SuspendForChild();
  // Ctrl-C and Ctrl-\ typed in the child's terminal are the child's: the
  // program neither dies nor takes them as a request to quit.
  struct sigaction ignore {
  }, old_interrupt{}, old_quit{};
  // Ignored before the child starts and restored only after the wait, so no moment of the child's
  // life is left uncovered.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGINT, &ignore, &old_interrupt);
  ::sigaction(SIGQUIT, &ignore, &old_quit);
  const pid_t pid = StartProcess(command, options);
  // Kept because the calls below may change errno; it is put back at the end so the caller can
  // tell why the start failed.
  const int start_error = errno;
  const int status = pid < 0 ? -1 : frontend.WaitForChild(pid);
  ::sigaction(SIGINT, &old_interrupt, nullptr);
  ::sigaction(SIGQUIT, &old_quit, nullptr);
  if (hide_window) frontend.ResumeAfterChild();
  if (pid < 0) errno = start_error;
  return status;
}

}  // namespace
}  // namespace platform

/*
 * Carries the bytes sent to a printer port into a file or the input of a started command. A
 * destination is opened late, by the first byte that needs it or, for a file, by a status query.
 * The state of the ports lives in the table behind Ports(), which sending, status, flushing and
 * closing share. A failed open or write sticks to its port until ClosePort resets it, so later
 * sends fail without another attempt.
 */
#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bios_keyboard.h"
#include "platform/child.h"
#include "platform/frontend.h"
#include "platform/host_process.h"

namespace platform {
namespace {

constexpr std::uint8_t kPrinterFailed = kPrinterIoError | kPrinterSelected;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct Port {
  std::unique_ptr<std::FILE, FileCloser> stream;
  pid_t pipe_child = -1;
  bool failed = false;  // the destination could not be opened or written
  // Set by each byte written and cleared only when a wait reports the file, so a poll that flushes
  // in between does not lose the report.
  bool unsaved = false;  // bytes sent since the last wait for a key
  std::optional<std::uint8_t> status_override;
  std::deque<std::uint8_t> queued_statuses;
};

std::array<Port, kPrinterPorts>& Ports() {
  static std::array<Port, kPrinterPorts> ports;
  return ports;
}

// The destination setting of a port: "file:PATH", "pipe:CMD ARGS" or unset.
std::string Destination(int port) {
  const std::string variable = "MODAON_LPT" + std::to_string(port + 1);
  const char* value = std::getenv(variable.c_str());
  // An empty variable counts as unset. Port 0 reads MODAON_LPT1 and falls back to "file:LPT1.PRN".
  if (value != nullptr && *value != '\0') return value;
  return "file:LPT" + std::to_string(port + 1) + ".PRN";
}

// The command of a "pipe:" destination split on blanks; nullopt for a file.
std::optional<std::vector<std::string>> PipeCommand(const std::string& destination) {
  // "pipe:cat -n" gives {"cat", "-n"}. A bare "pipe:" gives an empty list, not nullopt, so callers
  // treat it as a failed command and not as a file name.
  if (destination.rfind("pipe:", 0) != 0) return std::nullopt;
  std::istringstream in(destination.substr(5));
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool OpenPort(Port& port, int number) {
  if (port.stream) return true;
  if (port.failed) return false;
  const std::string destination = Destination(number);
  if (const auto argv = PipeCommand(destination)) {
    int fds[2];
    // O_CLOEXEC keeps the write end out of other started programs; a copy left open there would
    // keep the command from seeing the end of its input.
    if (!argv->empty() && ::pipe2(fds, O_CLOEXEC) == 0) {
      // A printer command that ends early must not kill the program.
      ::signal(SIGPIPE, SIG_IGN);
      StartOptions options;
      options.stdin_fd = fds[0];
      const pid_t pid = StartProcess(*argv, options);
      ::close(fds[0]);
      if (pid >= 0) {
        port.stream.reset(::fdopen(fds[1], "wb"));
        port.pipe_child = pid;
      } else {
        ::close(fds[1]);
      }
    }
  } else {
    // A setting without a known prefix is taken whole as a path. Append mode keeps what earlier
    // runs printed.
    const std::string path =
        destination.rfind("file:", 0) == 0 ? destination.substr(5) : destination;
    port.stream.reset(std::fopen(path.c_str(), "ab"));
  }
  port.failed = !port.stream;
  return !port.failed;
}

void ClosePort(Port& port) {
  // The stream must close before the wait: the command sees the end of its input only then, and
  // waiting first could block forever.
  port.stream.reset();
  if (port.pipe_child >= 0) WaitProcess(port.pipe_child);
  port.pipe_child = -1;
  port.failed = false;
}

bool ValidPort(int port) {
  return port >= 0 && port < kPrinterPorts;
}

}  // namespace

// A queued status goes before the forced one. With 0x90 and 0x20 queued, the first send writes its
// byte and returns 0x90; the second returns 0x20 and writes nothing. A forced status always
// returns without writing.
std::uint8_t PrinterSend(int port, std::uint8_t byte) {
  if (!ValidPort(port)) return kPrinterTimeout;
  NoteDeviceWork();
  Port& p = Ports()[port];
  std::optional<std::uint8_t> queued;
  if (!p.queued_statuses.empty()) {
    queued = p.queued_statuses.front();
    p.queued_statuses.pop_front();
    if (*queued & (kPrinterTimeout | kPrinterIoError | kPrinterOutOfPaper)) return *queued;
  } else if (p.status_override) {
    return *p.status_override;
  }
  if (!OpenPort(p, port)) return kPrinterFailed;
  if (std::fputc(byte, p.stream.get()) == EOF) {
    p.failed = true;
    return kPrinterFailed;
  }
  p.unsaved = true;
  return queued.value_or(kPrinterReady);
}

std::uint8_t PrinterStatus(int port) {
  if (!ValidPort(port)) return kPrinterTimeout;
  Port& p = Ports()[port];
  if (p.status_override) return *p.status_override;
  if (p.stream) return p.failed || std::ferror(p.stream.get()) ? kPrinterFailed : kPrinterReady;
  if (p.failed) return kPrinterFailed;
  // For a pipe that is not open, only the program is looked up, since starting it here would begin
  // a job with nothing to print. A file is really opened, which creates it if absent.
  if (const auto argv = PipeCommand(Destination(port)))
    return !argv->empty() && FindProgramOnPath(argv->front()) ? kPrinterReady : kPrinterFailed;
  return OpenPort(p, port) ? kPrinterReady : kPrinterFailed;
}

void SetPrinterStatusOverride(int port, std::optional<std::uint8_t> status) {
  if (!ValidPort(port)) return;
  Ports()[port].status_override = status;
  if (!status) Ports()[port].queued_statuses.clear();
}

void QueuePrinterStatuses(int port, std::vector<std::uint8_t> statuses) {
  if (ValidPort(port)) Ports()[port].queued_statuses.assign(statuses.begin(), statuses.end());
}

void FlushPrinters(bool end_pipe_jobs) {
  for (Port& port : Ports()) {
    // A failed port is left alone here, so its failure stays visible to the next status query.
    if (!port.stream || port.failed) continue;
    if (end_pipe_jobs && port.pipe_child >= 0) {
      ClosePort(port);
    } else if (std::fflush(port.stream.get()) != 0) {
      port.failed = true;
    } else if (end_pipe_jobs && port.unsaved) {
      // A print file is whole when the program waits for the user.
      port.unsaved = false;
      CurrentFrontend().FilesChanged();
    }
  }
}

void ClosePrinters() {
  for (Port& port : Ports()) ClosePort(port);
}

}  // namespace platform

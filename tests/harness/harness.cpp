/*
 * Drives the program from a test: it sets up the emulated machine, feeds it keys, runs a body of
 * code until that returns or waits for a key that is not there, and then reads back pixels, trace
 * lines and beeps. The resets build on each other: the machine first, then the program's records,
 * then the graphics screen. One static record holds the current front end and the trace; a reset
 * replaces the front end and queued keys go with it, so keys are queued after the reset. Separate
 * helpers run code in child processes or in a temporary directory.
 */
#include "harness/harness.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "hangul/input/screen_start.h"
#include "hangul/screen/screen.h"
#include "platform/bios_keyboard.h"
#include "platform/dos.h"
#include "platform/headless/png_file.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "platform/trace.h"
#include "shell/reset.h"

extern char** environ;

namespace harness {
namespace {

namespace fs = std::filesystem;
using platform::headless::HeadlessFrontend;

struct HarnessState {
  HeadlessFrontend* frontend = nullptr;  // owned by the platform
  std::vector<std::string> trace;
};

HarnessState& State() {
  static HarnessState state;
  return state;
}

// Makes a VGA machine on first use, so keys can be queued before any explicit reset without
// meeting a null pointer.
HeadlessFrontend& Frontend() {
  if (State().frontend == nullptr) ResetMachine();
  return *State().frontend;
}

}  // namespace

void ResetMachine(platform::Adapter adapter) {
  platform::ResetAll();
  platform::SetInstalledAdapter(adapter);
  hangul::ResetScreenState();
  auto frontend = std::make_unique<HeadlessFrontend>();
  State().frontend = frontend.get();
  platform::SetFrontend(std::move(frontend));
  State().trace.clear();
  platform::SetTraceSink([](std::string_view line) { State().trace.emplace_back(line); });
}

void ResetAll(platform::Adapter adapter) {
  ResetMachine(adapter);
  shell::ResetAll();
}

void StartScreen(platform::Adapter adapter, int clear_colour) {
  ResetAll(adapter);
  hangul::StartGraphicsScreen(static_cast<std::uint8_t>(clear_colour));
  hangul::ResetTextAndInput();
}

int AsUnprivilegedUser(const std::function<int()>& body) {
  if (::geteuid() != 0) return body();
  // The body runs in a copy of the process, so changes it makes to memory, failed expectations
  // included, do not reach the test; only the low 8 bits of its result do, and 256 would arrive as
  // 0.
  const pid_t child = ::fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // The user id goes last: without root the process could no longer drop its groups.
    const bool dropped = ::setgroups(0, nullptr) == 0 &&
                         ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                         ::setresuid(kNobody, kNobody, kNobody) == 0;
    ::_exit(dropped ? body() : 100);
  }
  int status = 0;
  // A failed fork is tested first, as waitpid(-1) would wait for any child at all.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int RunProgramWritingTo(std::vector<std::string> args, int fd, const std::string& path) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, fd, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TempCwd::TempCwd() {
  previous_ = fs::current_path().string();
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/modaon-test-XXXXXX";
  // mkdtemp writes the name it chose over the X's in pattern; on failure path_ stays empty, which
  // tells the destructor that there is nothing to delete.
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary directory";
    return;
  }
  path_ = pattern;
  fs::current_path(path_);
  platform::dos::MapDrive(platform::dos::kDriveC, path_);
}

TempCwd::~TempCwd() {
  // Open files are closed and the directory is left before it is deleted; the error_code forms
  // report a failure without throwing from the destructor.
  platform::dos::CloseAll();
  std::error_code error;
  fs::current_path(previous_, error);
  if (!path_.empty()) fs::remove_all(path_, error);
  platform::dos::MapDrive(platform::dos::kDriveC, previous_);
}

std::string TempCwd::WriteFile(const std::string& relative, std::string_view bytes) const {
  const fs::path file = fs::path(path_) / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file.string();
}

std::string TempCwd::ReadFile(const std::string& relative) const {
  std::ifstream in(fs::path(path_) / relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void QueueKeys(std::string_view script) {
  std::string error;
  const auto steps = platform::headless::ParseKeyScript(script, error);
  if (!steps) {
    ADD_FAILURE() << "bad key script \"" << script << "\": " << error;
    return;
  }
  Frontend().Append(*steps);
}

bool ScriptDone() {
  return Frontend().ScriptDone();
}

RunResult Run(const std::function<int()>& body) {
  Frontend();
  RunResult result;
  try {
    result.status = body();
  } catch (const platform::ProgramStop&) {
    result.stopped = true;
  }
  return result;
}

int ResultOnKeys(std::string_view keys, const std::function<int()>& body) {
  QueueKeys(keys);
  const RunResult run = Run(body);
  // A body that itself returns -1 looks the same here as one that was stopped; Run tells them
  // apart.
  return run.stopped ? -1 : run.status;
}

int Pixel(int x, int y) {
  const platform::ScreenSnapshot* stop = Frontend().StopScreen();
  const platform::VideoMemory& memory = stop != nullptr ? stop->memory : platform::Vram();
  return platform::InstalledAdapter() == platform::Adapter::Mono
             ? platform::MonoPixel(memory, x, y)
             : platform::PlanePixel(memory, x, y);
}

bool WriteShot(const std::string& path) {
  const platform::ScreenSnapshot* stop = Frontend().StopScreen();
  return platform::headless::WritePng(
      stop != nullptr ? platform::RenderFrame(*stop) : platform::RenderFrame(), path);
}

const std::vector<std::string>& TraceLines() {
  return State().trace;
}
int TraceCount(std::string_view utf8) {
  int n = 0;
  // Counts lines, not occurrences: a line with the text twice adds one, and an empty text matches
  // every line.
  for (const std::string& line : State().trace)
    if (line.find(utf8) != std::string::npos) ++n;
  return n;
}
bool TraceHas(std::string_view utf8) {
  return TraceCount(utf8) > 0;
}
void ClearTrace() {
  State().trace.clear();
}
const std::vector<platform::headless::BeepRecord>& Beeps() {
  return Frontend().Beeps();
}

}  // namespace harness

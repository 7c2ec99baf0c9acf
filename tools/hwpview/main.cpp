// modaon-hwp [--html OUT] DOCUMENT: shows a document the table export wrote.
// It reads the document, makes it an HTML page (html_page.h) and opens the
// page in the desktop's browser with xdg-open when there is a display;
// with --html the page is written to OUT and nothing is opened.
// Exit status: 0 shown, 1 not a readable document, 2 a wrong command line,
// 3 no display, 4 the page could not be written or xdg-open failed.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "html_page.h"
#include "hwp_reader.h"
#include "platform/byte_order.h"
#include "platform/file_replacement.h"
#include "platform/host_file.h"
#include "platform/support_files.h"

extern char** environ;

namespace {

constexpr const char* kUsage = "usage: modaon-hwp [--html OUT] DOCUMENT\n";
// How long xdg-open may take to fail. One still running after it has
// started the browser in the foreground and stays with it: it is left to
// it, so the program that asked for the document goes on.
constexpr auto kBrowserSettle = std::chrono::milliseconds(1500);
constexpr auto kBrowserPoll = std::chrono::milliseconds(20);

bool WritePage(const std::string& path, const std::string& page) {
  auto file = platform::FileReplacement::BeginHost(path);
  return file && file->Write(platform::AsBytes(page)) && file->Commit();
}

// FNV-1a, 64 bits: a short stable name for a document's page.
std::uint64_t NameHash(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The page of a document in the user's runtime directory (or /tmp): one
// name for each user and document, so showing a document again replaces
// its page instead of leaving another file each time.
std::string PagePath(const std::string& document_path) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::weakly_canonical(document_path, error);
  if (error) full = std::filesystem::absolute(document_path, error);
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  char name[64];
  std::snprintf(name, sizeof name, "/modaon-hwp-%u-%016llx.html", static_cast<unsigned>(::getuid()),
                static_cast<unsigned long long>(NameHash(full.string())));
  return std::string(runtime && *runtime ? runtime : "/tmp") + name;
}

// Runs xdg-open on the page (an argv list, no shell, in a session of its
// own so that it outlives this program) → its exit status, 0 when it is
// still running after the settling time, -1 when it could not be started.
int OpenInBrowser(const std::string& page_path) {
  std::string program = "xdg-open";
  std::vector<char*> argv = {program.data(), const_cast<char*>(page_path.c_str()), nullptr};
  posix_spawnattr_t attributes;
  if (::posix_spawnattr_init(&attributes) != 0) return -1;
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid;
  const int spawned = ::posix_spawnp(&pid, "xdg-open", nullptr, &attributes, argv.data(), environ);
  ::posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + kBrowserSettle;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done < 0 && errno != EINTR) return -1;
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::chrono::steady_clock::now() >= deadline) return 0;
    std::this_thread::sleep_for(kBrowserPoll);
  }
}

bool HaveDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> html_out;
  std::optional<std::string> document_path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--html" && i + 1 < argc) {
      html_out = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!document_path && !arg.empty() && arg[0] != '-') {
      document_path = arg;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (!document_path) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const auto bytes = platform::ReadHostFile(*document_path);
  if (!bytes) {
    std::fprintf(stderr, "modaon-hwp: %s: cannot be read: %s\n", document_path->c_str(),
                 std::strerror(errno));
    return 1;
  }
  const auto read = hwpview::ReadDocument(*bytes);
  if (const auto* reason = std::get_if<std::string>(&read)) {
    std::fprintf(stderr, "modaon-hwp: %s is not a document of the kind the table export writes: %s\n",
                 document_path->c_str(), reason->c_str());
    return 1;
  }
  const std::string title = std::filesystem::path(*document_path).filename().string();
  const std::string page = hwpview::HtmlPage(std::get<hwpview::Document>(read), title);
  if (html_out) {
    if (WritePage(*html_out, page)) return 0;
    std::fprintf(stderr, "modaon-hwp: %s: cannot be written\n", html_out->c_str());
    return 1;
  }
  if (!HaveDisplay()) {
    std::fprintf(stderr, "modaon-hwp: no display to show %s on; write the page with --html OUT\n",
                 document_path->c_str());
    return platform::kViewerNoDisplay;
  }
  const std::string page_path = PagePath(*document_path);
  if (!WritePage(page_path, page)) {
    std::fprintf(stderr, "modaon-hwp: %s: the page cannot be written\n", page_path.c_str());
    return platform::kViewerNotOpened;
  }
  const int status = OpenInBrowser(page_path);
  if (status != 0) {
    std::fprintf(stderr, "modaon-hwp: xdg-open could not open %s\n", page_path.c_str());
    ::unlink(page_path.c_str());
    return platform::kViewerNotOpened;
  }
  return 0;
}

// modaon-shell TEXT PROGRAM [ARGUMENT...]: writes TEXT to standard output,
// then becomes PROGRAM with its arguments (an argv list, no shell). The
// program runs it inside a terminal emulator for the DOS shell, so the
// banner shows in the window the command interpreter runs in.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

bool WriteAll(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: modaon-shell TEXT PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
  // A banner that cannot be written is no reason to keep the user from the
  // interpreter.
  (void)WriteAll(argv[1]);
  ::execvp(argv[2], argv + 2);
  std::fprintf(stderr, "modaon-shell: %s: %s\n", argv[2], std::strerror(errno));
  return 127;
}

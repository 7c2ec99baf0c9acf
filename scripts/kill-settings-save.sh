#!/bin/sh
# Kills the program at every system call of a run that saves MOA.CFG, and
# at random moments, and checks that MOA.CFG afterwards is exactly the old
# file or exactly the new one.
#
#   kill-settings-save.sh DRIVER [RANDOM_TRIALS] [SYSCALL...]
#
# DRIVER is modaon-drive. With SYSCALL names, only kills at those system
# calls are tried (e.g. `renameat fsync` for a quick check). Needs strace;
# the random trials need nothing. Prints the figures; exits 1 when any run
# left anything but the old or the new file.
set -eu

. "$(dirname "$0")/kill-sweep.sh"
driver=$(realpath "$1")
kill_options 0 "" "$@"

# Old settings with a layout word of 2: the program reads it as 0 and saves
# 0, so the new file differs from the old in that word.
printf '\001\000\006\000\012\000\004\000\202\000\001\000\002\000' >"$work/old"
printf '\001\000\006\000\012\000\004\000\202\000\001\000\000\000' >"$work/new"
keys='<Esc> <Alt-X>'

target=MOA.CFG
max_delay=0.02
prepare() {
  cp "$work/old" "$1/MOA.CFG"
}
kill_sweep

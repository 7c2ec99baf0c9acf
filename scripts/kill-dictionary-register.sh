#!/bin/sh
# Kills the program while it registers a structure in MOA.DIC, at system
# calls and at random moments, and checks that MOA.DIC afterwards is exactly
# the old dictionary or exactly the old one with the new entry: never an
# unreadable one.
#
#   kill-dictionary-register.sh DRIVER [RANDOM_TRIALS] [SYSCALL...]
#
# DRIVER is modaon-drive. Without SYSCALL names the kills are tried at every
# occurrence of the calls that create, write, sync, link and rename files;
# with names, at those calls only. Needs strace for the kills at system
# calls; the random trials (default 100) need nothing. Prints the figures;
# exits 1 when any run left anything but the old or the new dictionary.
set -eu

. "$(dirname "$0")/kill-sweep.sh"
driver=$(realpath "$1")
kill_options 100 "openat write pwrite64 fsync fdatasync linkat renameat renameat2 rename unlinkat close" "$@"

# The about screen closed, 자료틀 사전, 자료틀 등  록, the one .MOX file.
keys='<Esc> <Alt-L> <Down> <Enter> <Enter>'
table="$(dirname "$0")/../tests/fixtures/mox/plain.mox"

# The old dictionary holds one entry (the table registered once); the new
# one the same table a second time.
mkdir "$work/make"
cp "$table" "$work/make/A.MOX"
(cd "$work/make" && "$driver" --key-text "$keys" >/dev/null 2>&1)
cp "$work/make/MOA.DIC" "$work/old"
(cd "$work/make" && "$driver" --key-text "$keys" >/dev/null 2>&1)
cp "$work/make/MOA.DIC" "$work/new"
if cmp -s "$work/old" "$work/new"; then
  echo "the registration did not change MOA.DIC" >&2
  exit 1
fi

target=MOA.DIC
max_delay=0.03
prepare() {
  cp "$table" "$1/A.MOX"
  cp "$work/old" "$1/MOA.DIC"
}
kill_sweep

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

driver=$(realpath "$1")
random_trials=${2:-100}
shift
[ $# -gt 0 ] && shift
only="${*:-openat write pwrite64 fsync fdatasync linkat renameat renameat2 rename unlinkat close}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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

old=0 new=0 bad=0 runs=0
dir="$work/run"
fresh() {
  rm -rf "$dir"
  mkdir "$dir"
  cp "$table" "$dir/A.MOX"
  cp "$work/old" "$dir/MOA.DIC"
}
verdict() {
  runs=$((runs + 1))
  if cmp -s "$dir/MOA.DIC" "$work/old"; then
    old=$((old + 1))
  elif cmp -s "$dir/MOA.DIC" "$work/new"; then
    new=$((new + 1))
  else
    bad=$((bad + 1))
    echo "BAD after $1" >&2
    ls -la "$dir" >&2
  fi
}
check() {
  fresh
  { (cd "$dir" && "$@" "$driver" --key-text "$keys" >/dev/null 2>&1) || true; } 2>/dev/null
  verdict "$*"
}

if command -v strace >/dev/null 2>&1; then
  mkdir "$work/count"
  cp "$table" "$work/count/A.MOX"
  cp "$work/old" "$work/count/MOA.DIC"
  (cd "$work/count" && strace -f -c -o "$work/calls" "$driver" --key-text "$keys" >/dev/null 2>&1)
  calls=$(awk '$NF ~ /^[a-z_0-9]+$/ && $4 ~ /^[0-9]+$/ && $NF != "total" { print $NF ":" $4 }' \
    "$work/calls")
  for entry in $calls; do
    name=${entry%%:*}
    count=${entry##*:}
    case " $only " in *" $name "*) ;; *) continue ;; esac
    k=1
    while [ "$k" -le "$count" ]; do
      check strace -f -o /dev/null -e trace="$name" -e inject="$name:when=$k:signal=SIGKILL"
      k=$((k + 1))
    done
  done
  echo "kills at system calls ($only): $runs runs, $old old, $new new, $bad other"
else
  echo "strace not installed: no kills at system calls"
fi

# Kills after a random delay of 0 to 30 ms.
strace_runs=$runs
i=0
while [ "$i" -lt "$random_trials" ]; do
  fresh
  (cd "$dir" && exec "$driver" --key-text "$keys" >/dev/null 2>&1) &
  pid=$!
  delay=$(awk -v seed="$$$i" 'BEGIN { srand(seed); printf "%.4f", rand() * 0.03 }')
  sleep "$delay"
  kill -KILL "$pid" 2>/dev/null || true
  { wait "$pid" || true; } 2>/dev/null
  verdict "a kill at ${delay}s"
  i=$((i + 1))
done
[ "$random_trials" -gt 0 ] &&
  echo "all runs with $random_trials random kills: $runs runs, $old old, $new new, $bad other" &&
  echo "(of which kills at system calls: $strace_runs)"
[ "$bad" -eq 0 ]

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

driver=$(realpath "$1")
random_trials=${2:-0}
shift
[ $# -gt 0 ] && shift
only="$*"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Old settings with a layout word of 2: the program reads it as 0 and saves
# 0, so the new file differs from the old in that word.
printf '\001\000\006\000\012\000\004\000\202\000\001\000\002\000' >"$work/old"
printf '\001\000\006\000\012\000\004\000\202\000\001\000\000\000' >"$work/new"
keys='<Esc> <Alt-X>'

old=0 new=0 bad=0 runs=0
dir="$work/run"
fresh() {
  rm -rf "$dir"
  mkdir "$dir"
  cp "$work/old" "$dir/MOA.CFG"
}
# Counts what the run left; $1 says how it was killed.
verdict() {
  runs=$((runs + 1))
  if cmp -s "$dir/MOA.CFG" "$work/old"; then
    old=$((old + 1))
  elif cmp -s "$dir/MOA.CFG" "$work/new"; then
    new=$((new + 1))
  else
    bad=$((bad + 1))
    echo "BAD after $1" >&2
    ls -la "$dir" >&2
  fi
}
# One run under strace killing it at the given call.
check() {
  fresh
  { (cd "$dir" && "$@" "$driver" --key-text "$keys" >/dev/null 2>&1) || true; } 2>/dev/null
  verdict "$*"
}

if command -v strace >/dev/null 2>&1; then
  # How often each system call happens in a whole run.
  mkdir "$work/count"
  cp "$work/old" "$work/count/MOA.CFG"
  (cd "$work/count" && strace -f -c -o "$work/calls" "$driver" --key-text "$keys" >/dev/null 2>&1)
  calls=$(awk '$NF ~ /^[a-z_0-9]+$/ && $4 ~ /^[0-9]+$/ && $NF != "total" { print $NF ":" $4 }' \
    "$work/calls")
  for entry in $calls; do
    name=${entry%%:*}
    count=${entry##*:}
    if [ -n "$only" ]; then
      case " $only " in *" $name "*) ;; *) continue ;; esac
    fi
    k=1
    while [ "$k" -le "$count" ]; do
      check strace -f -o /dev/null -e trace="$name" -e inject="$name:when=$k:signal=SIGKILL"
      k=$((k + 1))
    done
  done
  echo "kills at every system call: $runs runs, $old old, $new new, $bad other"
else
  echo "strace not installed: no kills at system calls"
fi

# Kills after a random delay of 0 to 20 ms.
strace_runs=$runs
i=0
while [ "$i" -lt "$random_trials" ]; do
  fresh
  (cd "$dir" && exec "$driver" --key-text "$keys" >/dev/null 2>&1) &
  pid=$!
  delay=$(awk -v seed="$$$i" 'BEGIN { srand(seed); printf "%.4f", rand() * 0.02 }')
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

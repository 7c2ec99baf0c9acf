# The kill sweep of the kill-*.sh scripts, sourced by them (POSIX sh): runs
# the program on a key script (or another command), killed at each
# occurrence of system calls (under strace) and after random delays, and
# checks after every run that the file it replaces holds exactly its old or
# exactly its new contents.
#
# The caller sources it, calls kill_options with its own arguments, puts in
# $work `old` and `new`, the two contents the target may have after a kill,
# sets
#   driver         modaon-drive, an absolute path
#   keys           the key script of a run
#   target         the name of the file the run replaces
#   max_delay      the longest delay of the random kills, in seconds
# and defines `prepare DIR`, which puts a run's starting files in DIR; it
# may define `holds_new FILE`, true when FILE is the new contents (for an
# output that is not the same bytes from run to run; the default compares
# with `new`). A check of more than one file defines `kill_outcome DIR`
# instead, which sets `verdict` to old, new or other for what a run left in
# DIR. kill_sweep runs its arguments as the command, in the run's directory
# (by default: the driver on the keys); it prints the figures and fails when
# any run left anything else.

# The arguments every kill script takes, PROGRAM [RANDOM_TRIALS]
# [SYSCALL...], given after the script's defaults for the last two: sets
# `random_trials` and `only` (the system calls to kill at, "" for every
# call), and `work`, a scratch directory removed at exit.
#   kill_options DEFAULT_TRIALS DEFAULT_SYSCALLS "$@"
kill_options() {
  random_trials=${4:-$1}
  default_only=$2
  shift 3
  [ $# -gt 0 ] && shift
  only="${*:-$default_only}"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# The checks a caller did not define (looked for when the sweep starts, so
# the caller may define them after sourcing this file).
kill_defaults() {
  command -v holds_new >/dev/null 2>&1 || holds_new() { cmp -s "$1" "$work/new"; }
  command -v kill_outcome >/dev/null 2>&1 || kill_outcome() {
    if cmp -s "$1/$target" "$work/old"; then
      verdict=old
    elif holds_new "$1/$target"; then
      verdict=new
    else
      verdict=other
    fi
  }
}

# Counts what the run left; $1 says how it was killed.
kill_verdict() {
  runs=$((runs + 1))
  kill_outcome "$dir"
  if [ "$verdict" = old ]; then
    old=$((old + 1))
  elif [ "$verdict" = new ]; then
    new=$((new + 1))
  else
    bad=$((bad + 1))
    echo "BAD after $1" >&2
    ls -laR "$dir" >&2
  fi
}

kill_fresh() {
  rm -rf "$dir"
  mkdir "$dir"
  prepare "$dir"
}

# One run under strace killing it at the given call: $1 the strace words,
# then the command.
kill_check() {
  prefix=$1
  shift
  kill_fresh
  # shellcheck disable=SC2086
  { (cd "$dir" && $prefix "$@" >/dev/null 2>&1) || true; } 2>/dev/null
  kill_verdict "$prefix"
}

kill_sweep() {
  [ $# -gt 0 ] || set -- "$driver" --key-text "$keys"
  kill_defaults
  old=0 new=0 bad=0 runs=0
  dir="$work/run"
  if command -v strace >/dev/null 2>&1; then
    # How often each system call happens in a whole run.
    mkdir "$work/count"
    prepare "$work/count"
    (cd "$work/count" && strace -f -c -o "$work/calls" "$@" >/dev/null 2>&1)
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
        kill_check "strace -f -o /dev/null -e trace=$name -e inject=$name:when=$k:signal=SIGKILL" "$@"
        k=$((k + 1))
      done
    done
    echo "kills at system calls (${only:-all}): $runs runs, $old old, $new new, $bad other"
  else
    echo "strace not installed: no kills at system calls"
  fi

  strace_runs=$runs
  i=0
  while [ "$i" -lt "$random_trials" ]; do
    kill_fresh
    (cd "$dir" && exec "$@" >/dev/null 2>&1) &
    pid=$!
    delay=$(awk -v seed="$$$i" -v most="$max_delay" 'BEGIN { srand(seed); printf "%.4f", rand() * most }')
    sleep "$delay"
    kill -KILL "$pid" 2>/dev/null || true
    { wait "$pid" || true; } 2>/dev/null
    kill_verdict "a kill at ${delay}s"
    i=$((i + 1))
  done
  [ "$random_trials" -gt 0 ] &&
    echo "all runs with $random_trials random kills: $runs runs, $old old, $new new, $bad other" &&
    echo "(of which kills at system calls: $strace_runs)"
  [ "$bad" -eq 0 ]
}

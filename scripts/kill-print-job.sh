#!/bin/sh
# Kills the print preview while a job writes its PDF and its PNG pages
# together, at system calls and at random moments, and checks that every
# run left either none of the job's files or all of them whole: never a
# part of a job.
#
#   kill-print-job.sh MODAON_PRINT [RANDOM_TRIALS] [SYSCALL...]
#
# Without SYSCALL names the kills are tried at every occurrence of every
# system call of a job; with names, at those calls only. Needs strace for
# the kills at system calls; the random trials (default 100) need nothing.
# Each run is judged once the next job into the same place has started (it
# finishes a job killed between the renames that put its files in place).
# Prints the figures ("old": no file of the job, "new": all of them whole),
# how many runs had left a part until the next job, and how many left
# hidden temporary files (a killed job cannot remove its own); exits 1 when
# any run left a part of a job.
set -eu

. "$(dirname "$0")/kill-sweep.sh"
print=$(realpath "$1")
kill_options 100 "" "$@"
export LC_ALL=C

# Three ESC/P pages, each eight dot columns of all 24 pins and a form feed.
page() {
  printf '\033@\033*\047\010\000'
  head -c 24 /dev/zero | tr '\0' '\377'
  printf '\r\n\014'
}
{ page; page; page; } >"$work/job.prn"

prepare() {
  cp "$work/job.prn" "$1/"
  mkdir "$1/png"
}

# The job's files in DIR, a line of name and checksum each (the PDF's
# creation time left out).
job_files() {
  (cd "$1" && for name in listing-*.pdf png/job-*; do
    [ -e "$name" ] && echo "$name $(sed '/CreationDate/d' "$name" | cksum)"
  done) || true
}

# What DIR holds: nothing of the job (old), all of it whole (new), or a
# part (other).
job_state() {
  left=$(job_files "$1")
  if [ -z "$left" ]; then
    state=old
  elif [ "$left" = "$whole" ]; then
    state=new
  else
    state=other
  fi
}

# Judged once the next job into the same place (one of no pages) has
# finished a job killed between its renames; counted as well are the runs
# that left a part until then, and those that left temporary files.
debris=0 finished=0
kill_outcome() {
  job_state "$1"
  before=$state
  (cd "$1" && "$print" --pdf listing.pdf --png png /dev/null >/dev/null 2>&1) || true
  job_state "$1"
  verdict=$state
  if [ "$before" = other ] && [ "$verdict" = new ]; then finished=$((finished + 1)); fi
  if [ -n "$(find "$1" -name '.*~')" ]; then debris=$((debris + 1)); fi
}

mkdir "$work/whole"
prepare "$work/whole"
(cd "$work/whole" && "$print" --pdf listing.pdf --png png job.prn >/dev/null 2>&1)
whole=$(job_files "$work/whole")
[ "$(echo "$whole" | wc -l)" -eq 4 ] || {
  echo "a whole job did not make a PDF and three pages" >&2
  exit 1
}

max_delay=0.6
status=0
kill_sweep "$print" --pdf listing.pdf --png png job.prn || status=1
echo "runs that left a part of the job, finished by the next job: $finished"
echo "runs that left hidden temporary files: $debris"
exit $status

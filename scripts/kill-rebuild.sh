#!/bin/sh
# Kills pack and the record rewrite at random moments, on a table of 10,000
# records, and checks after each kill that the work file's name holds
# exactly the old file or exactly the new one and that the backup is
# complete. Half the trials pack, half rewrite.
#
#   kill-rebuild.sh TEST_EDITING [TRIALS] [SEED]
#
# TEST_EDITING is the test_editing program of a build (build/tests/test_editing).
# Prints the figures; exits 1 when any trial lost or tore a file.
set -eu
tests=$(realpath "$1")
MODAON_KILL_TRIALS=${2:-400} MODAON_KILL_SEED=${3:-1} \
  "$tests" --gtest_filter='RebuildKill.*' --gtest_brief=1 | grep -E '^kill trials|FAILED|PASSED'

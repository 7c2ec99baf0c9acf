#!/bin/sh
# Pack and the record rewrite of a 1,000,000-record table against cp of the
# same file (and cp followed by `sync FILE`, since pack and the rewrite
# sync the file they put in place), side by side in one benchmark program,
# on the same data. Prints the medians of several repetitions, the ratios
# and the machine's core count.
#
#   rebuild-vs-cp.sh BENCH_REBUILD [REPETITIONS]
#
# BENCH_REBUILD is bench_rebuild of a build configured with MODAON_BENCH=ON.
set -eu
bench=$(realpath "$1")
repetitions=${2:-7}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bench" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$out"
python3 - "$out" <<'PY'
import json, os, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"].split("/iterations")[0]: r["real_time"] for r in runs
          if r.get("aggregate_name") == "median"}
cp, cp_sync = median["BM_Cp/sync:0"], median["BM_Cp/sync:1"]
print(f"cores: {os.cpu_count()}")
print(f"cp {cp:.1f} ms, cp + sync {cp_sync:.1f} ms (medians of the repetitions)")
for name, label in [("BM_Pack", "pack"), ("BM_Rewrite/progress:0", "rewrite"),
                    ("BM_Rewrite/progress:1", "rewrite with its progress count drawn")]:
    t = median[name]
    print(f"{label}: {t:.1f} ms, {t / cp:.2f} x cp, {t / cp_sync:.2f} x cp + sync")
PY

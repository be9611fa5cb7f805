#!/bin/bash
# Runs one benchmark program of two builds in turn, old then new, N times
# over, and prints each run's figures and the medians of both builds and
# their ratio (new / old). Timed under Xvfb with the rasteriser on one
# thread, as the frame figures are quoted.
#
#   bench/compare_builds.sh OLD_BUILD NEW_BUILD PROGRAM FILTER [N] [COUNTER...]
#
# OLD_BUILD and NEW_BUILD are build folders (an old commit's worktree built
# apart, and this one); PROGRAM a benchmark in their bench/ folders; FILTER
# its --benchmark_filter. N defaults to 5. The counters default to
# cpu_time, real_time, median_ms and fps. DISPLAY must name a running X
# server (Xvfb).
set -euo pipefail
old=$1 new=$2 program=$3 filter=$4 n=${5:-5}
shift $(($# < 5 ? $# : 5))
counters=("$@")
[ ${#counters[@]} -eq 0 ] && counters=(cpu_time real_time median_ms fps)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for ((i = 0; i < n; ++i)); do
    for side in old new; do
        dir=$old
        [ $side = new ] && dir=$new
        LP_NUM_THREADS=0 ALSOFT_DRIVERS=null "$dir/bench/$program" \
            --benchmark_filter="$filter" --benchmark_format=json \
            --benchmark_out="$out/$side.$i.json" >/dev/null 2>&1 || true
    done
done
python3 - "$out" "$n" "${counters[@]}" <<'PY'
import json, os, statistics, sys
folder, n, counters = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
runs = {"old": {}, "new": {}}
for side in runs:
    for i in range(n):
        path = os.path.join(folder, "%s.%d.json" % (side, i))
        if not os.path.exists(path):
            continue
        for b in json.load(open(path))["benchmarks"]:
            if b.get("error_occurred"):
                continue
            for c in counters:
                if c in b:
                    runs[side].setdefault((b["name"], c), []).append(float(b[c]))
for key in sorted(runs["old"]):
    o = runs["old"][key]
    w = runs["new"].get(key, [])
    if not w:
        continue
    mo, mw = statistics.median(o), statistics.median(w)
    print("%s %s: old %s  new %s  median old %.3f new %.3f ratio %.3f" % (
        key[0], key[1], " ".join("%.2f" % v for v in o), " ".join("%.2f" % v for v in w),
        mo, mw, mw / mo if mo else float("nan")))
PY

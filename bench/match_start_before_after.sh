#!/usr/bin/env bash
# The first ten seconds of a match in an older commit's program against this
# tree's, in one run: bench_match_start (this tree's source, so both print the
# same figures) is built in a worktree of the older commit and in this tree,
# and the two run in turn, one match each, ROUNDS times. It prints the median
# over the rounds, for each side, of the countdown's set-up frame and of each
# match's median frame, slowest frame and slowest/median, in wall time and in
# the main thread's CPU time.
#   bench/match_start_before_after.sh [COMMIT (main)] [ROUNDS (5)]
#   OLD_TREE=dir   where the older commit is checked out (default /tmp/porchlark-match-start-old)
# Run under an X server (DISPLAY set); ALSOFT_DRIVERS=null is set here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-main}
rounds=${2:-5}
old=${OLD_TREE:-/tmp/porchlark-match-start-old}
jobs=${JOBS:-3}

if [[ ! -e $old/.git ]]; then
    git -C "$root" worktree add --detach "$old" "$commit" >/dev/null
else
    git -C "$old" checkout --detach -q --force "$commit"
fi
cp "$root/bench/bench_match_start.cpp" "$old/bench/bench_match_start.cpp"
for tree in "$old" "$root"; do
    if [[ ! -f $tree/build/CMakeCache.txt ]]; then
        cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
    fi
    cmake --build "$tree/build" -j "$jobs" --target bench_match_start >/dev/null
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for round in $(seq "$rounds"); do
    for side in old new; do
        tree=$old
        [[ $side == new ]] && tree=$root
        (cd "$tree" && ALSOFT_DRIVERS=null ./build/bench/bench_match_start 1 2>/dev/null) \
            >"$out/$side.$round" || true
    done
    echo "round $round of $rounds done" >&2
done

python3 - "$out" "$rounds" <<'PY'
import re, statistics, sys
out, rounds = sys.argv[1], int(sys.argv[2])
number = r"([0-9.]+)"
def read(side):
    rows = []
    for r in range(1, rounds + 1):
        text = open(f"{out}/{side}.{r}").read()
        setup = re.search(rf"set-up frame {number} ms \(main thread {number} ms\)", text)
        series = re.findall(rf"median {number} ms, slowest {number} ms at \d+ ms", text)
        if not setup or len(series) < 2:
            continue
        wall, cpu = [tuple(map(float, s)) for s in series[:2]]
        rows.append([float(setup[1]), float(setup[2]), wall[0], wall[1], wall[1] / wall[0],
                     float(setup[1]) / wall[0], cpu[0], cpu[1], cpu[1] / cpu[0],
                     float(setup[2]) / cpu[0]])
    return rows
names = ["set-up frame, wall ms", "set-up frame, main thread ms", "wall: median ms",
         "wall: slowest ms", "wall: slowest/median", "wall: set-up/median",
         "main thread: median ms", "main thread: slowest ms", "main thread: slowest/median",
         "main thread: set-up/median"]
old, new = read("old"), read("new")
print(f"medians of {len(old)} (old) and {len(new)} (new) matches, the two programs in turn")
print(f"{'':32} {'old':>9} {'new':>9} {'new/old':>8}")
for i, name in enumerate(names):
    if not old or not new:
        break
    o = statistics.median(r[i] for r in old)
    n = statistics.median(r[i] for r in new)
    print(f"{name:32} {o:9.2f} {n:9.2f} {n / o if o else 0:8.2f}")
PY

#!/usr/bin/env bash
# The decoders of an older commit against this tree's, in one run: this tree's bench_decode is
# built against the older commit's library (in a worktree of its own) and against this tree's,
# and the two programs run in turn, ROUNDS times each. Per picture it prints the median of the
# rounds for each side: inflate and PNG times (microseconds of CPU), and their ratios to zlib
# and libpng as measured in the same program.
#   bench/decode_before_after.sh [COMMIT (main)] [ROUNDS (5)]
#   OLD_TREE=dir   where the older commit is checked out (default /tmp/porchlark-decode-old)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-main}
rounds=${2:-5}
old=${OLD_TREE:-/tmp/porchlark-decode-old}
jobs=${JOBS:-3}

if [[ ! -e $old/.git ]]; then
    git -C "$root" worktree add --detach "$old" "$commit" >/dev/null
else
    git -C "$old" checkout --detach -q --force "$commit"
fi
cp "$root/bench/bench_decode.cpp" "$old/bench/bench_decode.cpp"
for tree in "$old" "$root"; do
    if [[ ! -f $tree/build/CMakeCache.txt ]]; then
        cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    cmake --build "$tree/build" -j "$jobs" --target bench_decode >/dev/null
done

out=$(mktemp -d)
for round in $(seq "$rounds"); do
    for side in old new; do
        tree=$old
        [[ $side == new ]] && tree=$root
        "$tree/build/bench/bench_decode" --benchmark_repetitions=1 2>/dev/null |
            sed -n '/^picture /,$p' >"$out/$side.$round"
    done
    echo "round $round of $rounds done" >&2
done

python3 - "$out" "$rounds" <<'EOF'
import statistics, sys
out, rounds = sys.argv[1], int(sys.argv[2])
def read(side):
    rows = {}
    for r in range(1, rounds + 1):
        for line in open(f"{out}/{side}.{r}").read().splitlines()[1:]:
            # name (may hold spaces), reps, inflate, zlib, ratio, png, libpng, ratio
            parts = line.split()
            name = " ".join(parts[:-7])
            rows.setdefault(name, []).append([float(x) for x in parts[-6:]])
    return {k: [statistics.median(c) for c in zip(*v)] for k, v in rows.items()}
old, new = read("old"), read("new")
print(f"medians of {rounds} rounds, old and new programs in turn; CPU microseconds a run")
print(f"{'picture':26} {'inflate old':>11} {'new':>9} {'x zlib old':>10} {'new':>6}"
      f" {'png old':>9} {'new':>9} {'x libpng old':>12} {'new':>6}")
for name, n in new.items():
    o = old.get(name)
    if not o:
        continue
    print(f"{name:26} {o[0]:11.1f} {n[0]:9.1f} {o[2]:10.2f} {n[2]:6.2f}"
          f" {o[3]:9.1f} {n[3]:9.1f} {o[5]:12.2f} {n[5]:6.2f}")
EOF
rm -rf "$out"

#!/usr/bin/env python3
"""Runs the same benchmark of two builds in turn, N rounds, and prints each
benchmark's median time in both and their ratio (new over old).

    bench/interleave.py OLD_BINARY NEW_BINARY [--rounds 5] [--benchmark_... arguments]

Run it from the source tree (the benchmarks find their files from there), under
Xvfb for the ones that draw. A round runs the old binary and then the new one,
so both see the same load of the machine; the medians over rounds are the
figures, since absolute times move with what else the machine runs.
"""
import argparse
import json
import statistics
import subprocess
import sys


def run(binary, extra):
    out = subprocess.run([binary, "--benchmark_format=json"] + extra,
                         check=True, capture_output=True, text=True).stdout
    results = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "aggregate" or b.get("error_occurred"):
            continue
        results[b["name"]] = (b["real_time"], b["cpu_time"], b["time_unit"])
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--rounds", type=int, default=5)
    args, extra = parser.parse_known_args()
    args.extra = extra
    times = {}
    for _ in range(args.rounds):
        for side, binary in (("old", args.old), ("new", args.new)):
            for name, value in run(binary, args.extra).items():
                times.setdefault(name, {"old": [], "new": []})[side].append(value)
    print(f"{'benchmark':60} {'old cpu':>10} {'new cpu':>10} {'ratio':>6}  (medians of "
          f"{args.rounds}, real time ratio in brackets)")
    for name, sides in times.items():
        if not sides["old"] or not sides["new"]:
            continue
        unit = sides["old"][0][2]
        old_cpu = statistics.median(v[1] for v in sides["old"])
        new_cpu = statistics.median(v[1] for v in sides["new"])
        old_real = statistics.median(v[0] for v in sides["old"])
        new_real = statistics.median(v[0] for v in sides["new"])
        print(f"{name:60} {old_cpu:8.3f}{unit:2} {new_cpu:8.3f}{unit:2} {new_cpu / old_cpu:6.3f}"
              f"  ({new_real / old_real:.3f})")
    return 0


if __name__ == "__main__":
    sys.exit(main())

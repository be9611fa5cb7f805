#!/usr/bin/env python3
"""Times one benchmark program of an old build against this one, in one run.

    bench/before_after.py PROGRAM [--old-build DIR | --old-commit COMMIT]
                          [--new-build DIR] [--rounds N] [--counter NAME ...]
                          [--same-bench] [--reader json|table|match-start]
                          [--threads N|auto]
                          [-- BENCHMARK ARGUMENTS...]

The old side is a build folder (--old-build), or a commit that is checked out
in a worktree of its own (OLD_TREE, default /tmp/porchlark-old) and built
there in RelWithDebInfo, as scripts/play builds the game. With --same-bench
this tree's bench/PROGRAM.cpp is copied over the old one first, so the same
benchmark times the old library. The new side is this tree's build folder
(default build/).

A round runs the old program and then the new one, so both see the same load
of the machine; the figures are the medians over the rounds (default 5), and
the ratio is new over old. Each program runs from its own source tree (the
folder above its build folder) under ALSOFT_DRIVERS=null and
LP_NUM_THREADS=0, the rasteriser on one thread as the frame figures are
quoted (--threads gives another count, or "auto" for the rasteriser's own); the ones that draw need DISPLAY to name a
running X server (Xvfb).

The reader says how the figures are read from a program's output:
  json         (default) Google Benchmark's JSON: every benchmark's cpu_time
               and real_time, and any --counter named (fps, median_ms...);
  table        bench_decode's table: the rows after the line that starts with
               "picture", each a name followed by numbers, column by column;
  match-start  bench_match_start's lines: the countdown's set-up frame, and
               the median and slowest frame of the match's first seconds, in
               wall time and in the main thread's CPU time, with their ratios.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def build_old_commit(commit, program, same_bench):
    tree = os.environ.get("OLD_TREE", "/tmp/porchlark-old")
    if not os.path.exists(os.path.join(tree, ".git")):
        subprocess.run(["git", "-C", ROOT, "worktree", "add", "--detach", tree, commit],
                       check=True, stdout=subprocess.DEVNULL)
    else:
        subprocess.run(["git", "-C", tree, "checkout", "--detach", "-q", "--force", commit],
                       check=True)
    if same_bench:
        source = os.path.join("bench", program + ".cpp")
        with open(os.path.join(ROOT, source), "rb") as src, \
                open(os.path.join(tree, source), "wb") as dst:
            dst.write(src.read())
    build = os.path.join(tree, "build")
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        configure = ["cmake", "-S", tree, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo"]
        # ccache speeds up building commit after commit, where it is installed.
        if shutil.which("ccache"):
            configure += ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache",
                          "-DCMAKE_C_COMPILER_LAUNCHER=ccache"]
        subprocess.run(configure, check=True, stdout=subprocess.DEVNULL)
    return build


def build_program(build, program, jobs):
    subprocess.run(["cmake", "--build", build, "-j", str(jobs), "--target", program],
                   check=True, stdout=subprocess.DEVNULL)


def is_number(text):
    try:
        float(text)
        return True
    except ValueError:
        return False


def read_json(text, counters):
    figures = {}
    for b in json.loads(text)["benchmarks"]:
        if b.get("run_type") == "aggregate" or b.get("error_occurred"):
            continue
        for c in ["cpu_time", "real_time"] + counters:
            if c in b:
                figures[(b["name"], c)] = float(b[c])
    return figures


def read_table(text):
    figures = {}
    columns = None
    for line in text.splitlines():
        words = line.split()
        if columns is None:
            if words and words[0] == "picture":
                # A name that comes twice (bench_decode's two ratios) is
                # told apart by the column before it: "zlib:ratio".
                columns = [w if words[1:].count(w) == 1 else f"{words[i]}:{w}"
                           for i, w in enumerate(words[1:])]
            continue
        if not words:
            continue
        first = next((i for i, w in enumerate(words) if is_number(w)), len(words))
        name, values = " ".join(words[:first]), words[first:]
        for column, value in zip(columns[-len(values):], values):
            if is_number(value):
                figures[(name, column)] = float(value)
    return figures


def read_match_start(text):
    number = r"([0-9.]+)"
    setup = re.search(rf"set-up frame {number} ms \(main thread {number} ms\)", text)
    series = re.findall(rf"median {number} ms, slowest {number} ms at \d+ ms", text)
    if not setup or len(series) < 2:
        return {}
    figures = {}
    for clock, (median, slowest), setup_ms in (("wall", series[0], setup[1]),
                                               ("main thread", series[1], setup[2])):
        median, slowest, setup_ms = float(median), float(slowest), float(setup_ms)
        for name, value in (("set-up frame ms", setup_ms), ("median ms", median),
                            ("slowest ms", slowest), ("slowest/median", slowest / median),
                            ("set-up/median", setup_ms / median)):
            figures[(clock, name)] = value
    return figures


def run(build, program, args, counters, reader, threads):
    extra = ["--benchmark_format=json"] if reader == "json" else []
    tree = os.path.dirname(os.path.abspath(build))
    if not os.path.isdir(os.path.join(tree, "resources")):
        tree = ROOT
    env = dict(os.environ, ALSOFT_DRIVERS="null")
    if threads == "auto":
        env.pop("LP_NUM_THREADS", None)
    else:
        env["LP_NUM_THREADS"] = threads
    done = subprocess.run([os.path.join(build, "bench", program)] + extra + args, cwd=tree,
                          env=env, capture_output=True, text=True)
    if done.returncode != 0:
        # Some benchmarks end with 1 when a figure misses its goal; what
        # they printed still counts.
        print(f"{build}: {program} ended with status {done.returncode}", file=sys.stderr)
    if reader == "table":
        return read_table(done.stdout)
    if reader == "match-start":
        return read_match_start(done.stdout)
    return read_json(done.stdout, counters)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--old-build")
    parser.add_argument("--old-commit")
    parser.add_argument("--new-build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--counter", action="append", default=[])
    parser.add_argument("--same-bench", action="store_true")
    parser.add_argument("--threads", default="0")
    parser.add_argument("--reader", choices=["json", "table", "match-start"], default="json")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("JOBS", "3")))
    argv = sys.argv[1:]
    cut = argv.index("--") if "--" in argv else len(argv)
    a = parser.parse_args(argv[:cut])
    a.bench_args = argv[cut + 1:]
    if bool(a.old_build) == bool(a.old_commit):
        parser.error("give one of --old-build and --old-commit")

    old = a.old_build or build_old_commit(a.old_commit, a.program, a.same_bench)
    for build in (old, a.new_build):
        build_program(build, a.program, a.jobs)

    figures = {}
    for r in range(a.rounds):
        for side, build in (("old", old), ("new", a.new_build)):
            for key, value in run(build, a.program, a.bench_args, a.counter, a.reader, a.threads).items():
                figures.setdefault(key, {"old": [], "new": []})[side].append(value)
        print(f"round {r + 1} of {a.rounds} done", file=sys.stderr)

    print(f"medians of {a.rounds} rounds, old and new in turn; ratio = new / old")
    print(f"{'benchmark':52} {'figure':>12} {'old':>11} {'new':>11} {'ratio':>6}")
    for (name, figure), sides in figures.items():
        if not sides["old"] or not sides["new"]:
            continue
        o, n = statistics.median(sides["old"]), statistics.median(sides["new"])
        ratio = f"{n / o:6.3f}" if o else "     -"
        print(f"{name:52} {figure:>12} {o:11.3f} {n:11.3f} {ratio}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

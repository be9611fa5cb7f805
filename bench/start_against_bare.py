#!/usr/bin/env python3
"""The game's start-up and memory against the bare window, run in turn.

Each run starts a program with PORCHLARK_START_TIMES=1 (and a fresh HOME,
ALSOFT_DRIVERS=null), reads its "start-up:" line, written once after its
first swap of the buffers (SDL_SetVideoMode's time and exec to the first
picture), waits until the game's main menu is up (after the 4 s splash),
reads the peak resident size (VmHWM) from /proc, and ends the program. The
bare window (build/bench/bare_window) and each game tree take turns, each
round starting with the next of them, so the machine's load falls on all
alike. Printed: the medians of each (exec to the
first picture, SDL_SetVideoMode, and exec to the first picture less
SDL_SetVideoMode, the part that varies least with the X server's load), and
each game's exec-to-picture over the bare window's and its peak less the
bare window's.

Usage: bench/start_against_bare.py BARE_WINDOW TREE [TREE ...] [--runs N]
       [--menu SECONDS]
(each tree holds resources/ and build/porchlark-linux; give the tree of an
older build too for a before and after in one run). Needs DISPLAY set to an
X server; an Xvfb started with -noreset keeps the server's reset between
SDL's probing connection and its real one out of the figures, as a desktop
with other clients does. For example:

  taskset -c 2,3 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \\
      bench/start_against_bare.py build/bench/bare_window . --runs 9
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time

import programs

LINE = re.compile(r"SDL_SetVideoMode ([\d.]+) ms, exec to the first picture ([\d.]+) ms")


def run_once(command, cwd, menu_seconds):
    home = tempfile.mkdtemp(prefix="porchlark-start-")
    env = dict(os.environ, HOME=home, ALSOFT_DRIVERS="null", PORCHLARK_START_TIMES="1")
    program = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    time.sleep(menu_seconds)
    peak = None
    with open("/proc/%d/status" % program.pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                peak = int(line.split()[1]) / 1024.0
    _, errors = programs.end(program)
    shutil.rmtree(home, ignore_errors=True)
    found = LINE.search(errors)
    if not found or peak is None:
        raise SystemExit("no start-up line from %s:\n%s" % (" ".join(command), errors))
    return float(found.group(1)), float(found.group(2)), peak


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("bare")
    parser.add_argument("trees", nargs="+")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--menu", type=float, default=6.0,
                        help="seconds from exec to reading the peak (the menu is up)")
    args = parser.parse_args()
    bare = os.path.abspath(args.bare)
    programs = [("bare", [bare], os.path.dirname(bare))]
    for tree in args.trees:
        tree = os.path.abspath(tree)
        programs.append((tree, [os.path.join(tree, "build", "porchlark-linux")], tree))
    results = {name: [] for name, _, _ in programs}
    for round_ in range(args.runs):
        # Each round starts with the next program, so that none always
        # follows the same one (an X server still tidying up after the last
        # program slows the next one's window).
        shift = round_ % len(programs)
        for name, command, cwd in programs[shift:] + programs[:shift]:
            results[name].append(run_once(command, cwd, args.menu))
    medians = {name: [statistics.median(row[i] for row in rows) for i in range(3)] +
               [statistics.median(row[1] - row[0] for row in rows)]
               for name, rows in results.items()}
    base = medians["bare"]
    for name, _, _ in programs:
        mode, picture, peak, rest = medians[name]
        line = ("%s: SDL_SetVideoMode %.0f ms, exec to the first picture %.0f ms (runs: %s), "
                "the rest besides SDL_SetVideoMode %.0f ms, peak at the menu %.1f MB" %
                (name, mode, picture, " ".join("%.0f" % row[1] for row in results[name]), rest,
                 peak))
        if name != "bare":
            line += "; %.2f times the bare window's picture, its peak + %.1f MB" % (
                picture / base[1], peak - base[2])
        print(line)


if __name__ == "__main__":
    main()

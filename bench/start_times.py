#!/usr/bin/env python3
"""Start-up times and peak memory of two builds of the program, run in turn.

Each run starts the program with PORCHLARK_START_TIMES=1 and a fresh HOME,
reads its "start-up:" line (SDL_SetVideoMode's time and exec to the first
picture), waits until the main menu is up (after the 4 s splash) and reads
VmHWM from /proc, then ends the program. The two builds alternate, so that
the machine's load falls on both alike; the medians and the ratio of each
run's exec-to-picture over its own SDL_SetVideoMode time are printed.

Usage: bench/start_times.py OLD_TREE NEW_TREE [runs] [seconds at the menu]
(each tree holds resources/ and build/porchlark-linux). Needs DISPLAY set
to an X server; an Xvfb started with -noreset keeps the server's reset
between SDL's probing connection and its real one out of the figures, as a
desktop with other clients does.
"""
import os
import statistics
import sys

import start_against_bare


def run_once(tree, menu_seconds):
    mode, picture, peak = start_against_bare.run_once(
        [os.path.join(tree, "build", "porchlark-linux")], tree, menu_seconds)
    return mode, picture, picture / mode, peak


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    trees = sys.argv[1:3]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    menu_seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 6.0
    results = {tree: [] for tree in trees}
    for _ in range(runs):
        for tree in trees:
            results[tree].append(run_once(tree, menu_seconds))
    for name, tree in zip(("old", "new"), trees):
        rows = results[tree]
        median = [statistics.median(row[i] for row in rows) for i in range(4)]
        print("%s: SDL_SetVideoMode %.1f ms, exec to the first picture %.1f ms, ratio %.2f "
              "(per run: %s), VmHWM at the menu %.1f MB" %
              (name, median[0], median[1], median[2],
               " ".join("%.2f" % row[2] for row in rows), median[3]))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Frame times of the shipped program through a watched match, and where the slowest went.

Starts TREE/build/porchlark-linux with a fresh HOME, ALSOFT_DRIVERS=null and
PORCHLARK_FRAME_TIMES, ends the splash with a key, clicks "Watch a Match" on
the main menu (eight computer players) and lets the match run for the given
seconds, then ends the program with SIGTERM. From the frame log it prints the
match's frames (game state 3): their count, median, 99th percentile and
slowest, the slowest over the median, and the ten slowest frames with their
time into the match. With CORES (for example 6,7) the program is pinned to
those cores with taskset, as the other benchmarks are.

With PERF=1 the run is traced as well: every switch of the main thread off
its core and 250 samples a second of it on its core, with their call stacks,
into frame_times.perf.data (perf record --call-graph dwarf, stamped with
CLOCK_MONOTONIC as the log is, which is kept as frame_times.log); for each of
the ten slowest frames the stack of its longest wait and the commonest calls
of its on-core samples are printed. A frame that waits on the X server or the
rasteriser's threads shows the driver's call in its wait; one that works
shows its work in the samples.

Usage: bench/match_frame_times.py TREE [seconds] (default 120). Needs DISPLAY
set to an X server of at least 800x600 (xvfb-run -a -s "-screen 0 800x600x24"),
xdotool and xwininfo (x11-utils). On a larger screen the full-screen game
draws in the middle of it, where the click goes.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import programs

# On-core samples a second of the main thread, with PERF=1.
SAMPLES_PER_SECOND = 250

# Where "Watch a Match" sits on the 800x600 main menu, as fractions of the window.
WATCH_BUTTON = (0.5, 0.527)


def window_geometry():
    """Where the game draws on the screen: x, y, width and height; None before its window.

    The window with the game's name keeps its place while the game is full
    screen: SDL then draws in a window of its own of the same size, without a
    name, centred on a window that covers the screen. That one, where there is
    one, is where the menu is."""
    found = subprocess.run(["xdotool", "search", "--name", "Porchlark"], capture_output=True,
                           text=True).stdout.split()
    if not found:
        return None
    shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", found[-1]],
                           capture_output=True, text=True).stdout
    values = dict(line.split("=", 1) for line in shape.split() if "=" in line)
    x, y = int(values["X"]), int(values["Y"])
    width, height = int(values["WIDTH"]), int(values["HEIGHT"])
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    unnamed = re.compile(r"\(has no name\): \(\)\s+(\d+)x(\d+)[+-]\d+[+-]\d+\s+\+(-?\d+)\+(-?\d+)")
    for line in tree.splitlines():
        drawn = unnamed.search(line)
        if drawn and (int(drawn.group(1)), int(drawn.group(2))) == (width, height):
            x, y = int(drawn.group(3)), int(drawn.group(4))
    return x, y, width, height


def match_begun(log):
    """Whether the frame log has reached the countdown or the match."""
    with open(log) as lines:
        return any(line.split()[2:3] in (["2"], ["3"]) for line in lines)


def read_trace(trace):
    """The main thread's switches off its core and its on-core samples: (ms, user calls)."""
    script = subprocess.run(["perf", "script", "-i", trace, "-F", "time,event,ip,sym"],
                            capture_output=True, text=True).stdout
    switches, samples = [], []
    for block in script.split("\n\n"):
        lines = [line.strip() for line in block.strip().splitlines()]
        if not lines:
            continue
        stamp = re.match(r"([\d.]+):\s+(\S+)", lines[0])
        if not stamp:
            continue
        calls = [line.split(None, 1)[1] for line in lines[1:] if len(line.split(None, 1)) > 1]
        user = [call for call in calls if not call.startswith(("__schedule", "schedule", "do_",
                                                               "entry_", "__x64", "futex_",
                                                               "poll_", "exit_to",
                                                               "[unknown]"))]
        at = float(stamp.group(1)) * 1000.0
        (switches if "sched_switch" in stamp.group(2) else samples).append((at, user))
    return switches, samples


def where_it_went(trace, frames):
    """For each (start ms, length ms): its longest wait and its on-core samples' commonest call."""
    switches, samples = read_trace(trace)
    found = []
    for start, length in frames:
        waits = [(switches[i + 1][0] - at, calls)
                 for i, (at, calls) in enumerate(switches[:-1])
                 if start <= at < start + length]
        longest = max(waits, key=lambda item: item[0]) if waits else (0.0, [])
        working = [calls for at, calls in samples if start <= at < start + length]
        counts = {}
        for calls in working:
            for call in calls[:6]:
                counts[call] = counts.get(call, 0) + 1
        common = sorted(counts.items(), key=lambda item: -item[1])[:4]
        found.append((longest, len(working), common))
    return found


def watch(tree, seconds, home):
    """Runs the program through a watched match with its HOME in `home`: the match's
    frames (start ms, length ms) and the trace's path (None without PERF=1)."""
    log = os.path.join(home, "frames.log")
    env = dict(os.environ, HOME=home, ALSOFT_DRIVERS="null", PORCHLARK_FRAME_TIMES=log)
    command = [os.path.join(tree, "build", "porchlark-linux")]
    if os.environ.get("CORES"):
        command = ["taskset", "-c", os.environ["CORES"]] + command
    program = subprocess.Popen(command, cwd=tree, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    trace = None
    try:
        geometry = None
        for _ in range(60):
            time.sleep(0.5)
            geometry = window_geometry()
            if geometry:
                break
        if not geometry:
            raise SystemExit("no Porchlark window")
        time.sleep(6.0)
        subprocess.run(["xdotool", "key", "space"], check=True)
        time.sleep(3.0)
        # The menu's place once the splash has gone.
        x, y, width, height = window_geometry() or geometry
        # A click the menu was not ready for is made again, a few times.
        for _ in range(5):
            subprocess.run(["xdotool", "mousemove", str(x + int(width * WATCH_BUTTON[0])),
                            str(y + int(height * WATCH_BUTTON[1])), "click", "1"], check=True)
            time.sleep(5.0)
            if match_begun(log):
                break
        if os.environ.get("PERF") == "1":
            trace = os.path.abspath("frame_times.perf.data")
            subprocess.run(["perf", "record", "-q", "-k", "CLOCK_MONOTONIC", "-e",
                            "sched:sched_switch", "-e", "cpu-clock", "-F", str(SAMPLES_PER_SECOND),
                            "--call-graph", "dwarf,8192", "-t",
                            str(program.pid), "-o", trace, "--", "sleep", str(seconds)],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        else:
            time.sleep(seconds)
    finally:
        programs.end(program)
    frames = []
    with open(log) as lines:
        for line in lines:
            start, length, state = line.split()
            if state == "3":
                frames.append((float(start), float(length)))
    if trace:
        shutil.copy(log, os.path.abspath("frame_times.log"))
    return frames, trace


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    tree = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 120.0
    home = tempfile.mkdtemp(prefix="porchlark-frames-")
    try:
        frames, trace = watch(tree, seconds, home)
    finally:
        shutil.rmtree(home, ignore_errors=True)
    if len(frames) < 10:
        raise SystemExit("only %d match frames: did the match start?" % len(frames))
    lengths = sorted(length for _, length in frames)
    median = statistics.median(lengths)
    print("match frames %d, median %.1f ms, 99th percentile %.1f ms, slowest %.1f ms "
          "(%.1f times the median)" % (len(lengths), median,
                                       lengths[int(len(lengths) * 0.99)], lengths[-1],
                                       lengths[-1] / median))
    first = frames[0][0]
    slowest = sorted(frames, key=lambda frame: frame[1], reverse=True)[:10]
    traced = where_it_went(trace, slowest) if trace else [None] * len(slowest)
    for (start, length), where in zip(slowest, traced):
        print("  %.1f ms at %.1f s into the match" % (length, (start - first) / 1000.0))
        if where:
            (wait, calls), working, common = where
            print("    longest wait %.1f ms in: %s" % (wait, " < ".join(calls[:12])))
            print("    on its core about %.0f ms: %s" %
                  (working * 1000.0 / SAMPLES_PER_SECOND,
                   ", ".join("%s (%d)" % item for item in common)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""CPU the main menu at rest costs, against a bare program redrawing one quad at 30 Hz.

Each run starts TREE/build/porchlark-linux with a fresh HOME and
ALSOFT_DRIVERS=null, ends the splash with a key, waits until the menu is up
and then counts the CPU the whole process (its rasteriser threads with it)
uses over the given seconds, from /proc/PID/stat. Then the same for BARE
(a program that redraws one textured quad 30 times a second, as
bench/bare_window does). The two alternate, so that the machine's load falls
on both alike; the medians, in percent of one core, and their ratio are
printed. With CORES (for example 6,7) both are pinned to those cores.

Usage: bench/menu_cpu.py TREE BARE [runs] [seconds] (defaults 3 and 20).
Needs DISPLAY set to an X server of at least 800x600 that does not reset
when its last client goes (xvfb-run -a -s "-noreset -screen 0 800x600x24"),
and xdotool.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import programs


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime and stime, fields 14 and 15 of the whole line.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def measure(command, cwd, env, settle, seconds, key):
    if os.environ.get("CORES"):
        command = ["taskset", "-c", os.environ["CORES"]] + command
    program = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        if key:
            subprocess.run(["xdotool", "key", "space"], check=True)
            time.sleep(6.0)
        if program.poll() is not None:
            raise SystemExit("%s ended by itself" % command[-1])
        before = cpu_seconds(program.pid)
        time.sleep(seconds)
        after = cpu_seconds(program.pid)
        if program.poll() is not None:
            raise SystemExit("%s ended by itself" % command[-1])
    finally:
        programs.end(program)
    return 100.0 * (after - before) / seconds


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    tree, bare = sys.argv[1], os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 20.0
    menu, yardstick = [], []
    for _ in range(runs):
        home = tempfile.mkdtemp(prefix="porchlark-menu-")
        env = dict(os.environ, HOME=home, ALSOFT_DRIVERS="null")
        menu.append(measure([os.path.join(tree, "build", "porchlark-linux")], tree, env, 8.0,
                            seconds, True))
        shutil.rmtree(home, ignore_errors=True)
        yardstick.append(measure([bare], tree, dict(os.environ, ALSOFT_DRIVERS="null"), 6.0,
                                 seconds, False))
        print("menu %.1f %%, bare %.1f %%" % (menu[-1], yardstick[-1]), flush=True)
    m, b = statistics.median(menu), statistics.median(yardstick)
    print("median: menu at rest %.1f %% of a core, bare program %.1f %%: %.2f times" %
          (m, b, m / b))


if __name__ == "__main__":
    main()

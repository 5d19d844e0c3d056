#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Headless plays of the demo by two builds in turn, for figures side by side.

    bench/headless_ab.py OLD_BUILD NEW_BUILD [--core 8] [--rounds 10]

Each run plays tests/e2e/demo_play.events (and the same events less their
`shot` and `state` lines) in a fresh copy of the build's demo without its
saved games, pinned to one core, old and new one after the other. Printed for
each events file: the median wall time of each build as "x real time" against
the play's 43.3 s of game time, the median of the per-pair ratios
(new / old, each from two neighbouring runs), and the same for the processor
time (user and system) the play took.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

GAME_SECONDS = 43.3  # the demo's play, on its virtual clock


def play(build, events, work, core, env):
    game = os.path.join(work, "game")
    shutil.rmtree(game, ignore_errors=True)
    shutil.rmtree(os.path.join(work, "shots"), ignore_errors=True)
    shutil.copytree(os.path.join(build, "demo"), game, symlinks=True)
    for name in os.listdir(game):
        if name.startswith("Save"):
            os.remove(os.path.join(game, name))
    os.mkdir(os.path.join(work, "shots"))
    cmd = ["taskset", "-c", str(core), os.path.join(build, "polmea"), "--headless", "--game", game, "--events", events]
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{build}: the play failed:\n{err}")
    return wall, usage.ru_utime + usage.ru_stime


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--core", type=int, default=8)
    ap.add_argument("--rounds", type=int, default=10)
    ap.add_argument("--events", default=os.path.join(os.path.dirname(__file__), "..", "tests", "e2e", "demo_play.events"))
    ap.add_argument("--only", choices=["shots", "noshots"], help="one events file only")
    args = ap.parse_args()
    args.old, args.new, args.events = (os.path.abspath(p) for p in (args.old, args.new, args.events))
    env = dict(os.environ)
    with tempfile.TemporaryDirectory() as work:
        play_events = os.path.join(work, "play.events")
        noshot_events = os.path.join(work, "noshot.events")
        shutil.copy(args.events, play_events)
        with open(play_events) as f, open(noshot_events, "w") as out:
            for line in f:
                if line.split()[:1] not in (["shot"], ["state"]):
                    out.write(line)
        kinds = [("shots", play_events), ("noshots", noshot_events)]
        for kind, events in kinds:
            if args.only and kind != args.only:
                continue
            runs = {"old": [], "new": []}
            for _ in range(args.rounds):
                for side, build in (("old", args.old), ("new", args.new)):
                    runs[side].append(play(build, events, work, args.core, env))
            med = {s: statistics.median(w for w, _ in runs[s]) for s in runs}
            cpu = {s: statistics.median(c for _, c in runs[s]) for s in runs}
            ratio = statistics.median(n[0] / o[0] for o, n in zip(runs["old"], runs["new"]))
            cratio = statistics.median(n[1] / o[1] for o, n in zip(runs["old"], runs["new"]))
            x = {s: GAME_SECONDS / med[s] for s in med}
            print(f"{kind}: old {med['old'] * 1000:.0f} ms ({x['old']:.0f}x), new {med['new'] * 1000:.0f} ms "
                  f"({x['new']:.0f}x), ratio {ratio:.2f}; processor {cpu['old'] * 1000:.0f} -> "
                  f"{cpu['new'] * 1000:.0f} ms, ratio {cratio:.2f}; best new {min(w for w, _ in runs['new']) * 1000:.0f} ms",
                  flush=True)


if __name__ == "__main__":
    main()

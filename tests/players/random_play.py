#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Random plays of the demo game under the sanitizers, with the invariants
checked after every run.

  random_play.py BUILD_DIR [--runs N] [--ticks N] [--jobs N] [--first-seed N]

BUILD_DIR holds a random_player built with AddressSanitizer and
UndefinedBehaviorSanitizer (`make random-play` makes one) and the demo game.
Each run plays seed FIRST_SEED + i on a fresh copy of the demo for TICKS
ticks; after it: no sanitizer report and a clean exit, no message box (the
demo has nothing to complain of), the state within its ranges, and a heap
whose most in use (sampled through the run) is no higher in the second half
of the run than in the first, give or take what the sounds of a scene hold. A failed
run names its seed; `random_player GAME SEED TICKS EVENTS STATE` plays it
again, and `polmea --headless --events EVENTS` replays its events.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: ")
# A rise of the heap from the first half of a run to the second that is
# still no growth: what the sounds of one scene can hold at once, the music
# ring (10 s, 3.4 MiB) and the four sound buffers' clips. A leak of more per
# half a run shows; LeakSanitizer at the exit finds the smaller ones that are
# lost, not those still held.
HEAP_SLACK = 8 << 20


def known_tasks():
    text = open(os.path.join(ROOT, "src", "core", "tasks.h"), encoding="utf-8").read()
    return {int(v) for v in re.findall(r"kTask\w+\s*=\s*(-?\d+)", text)}


def range_faults(state, tasks):
    """What in the state lies outside the ranges the game gives it."""
    faults = []

    def need(ok, what):
        if not ok:
            faults.append(what)

    need(state["TaskNo"] in tasks, f"TaskNo {state['TaskNo']} is no task")
    need(state["NextTaskNo"] in tasks, f"NextTaskNo {state['NextTaskNo']} is no task")
    need(-1 <= state["ScriptPos"] < 30000, f"ScriptPos {state['ScriptPos']}")
    need(0 <= state["ReturnDepth"] <= 32, f"ReturnDepth {state['ReturnDepth']}")
    need(0 <= state["MsgLogPos"] < 20, f"MsgLogPos {state['MsgLogPos']}")
    need(len(state["Flg"]) == 512 and all(-32768 <= f <= 32767 for f in state["Flg"]), "Flg")
    need(len(state["CgSeen"]) == 249 and set(state["CgSeen"]) <= {0, 1}, "CgSeen holds other than 0 and 1")
    need(len(state["BgmHeard"]) == 16 and set(state["BgmHeard"]) <= {0, 1}, "BgmHeard holds other than 0 and 1")
    need(all(v in (0, 1) for v in state["options"].values()), f"options {state['options']}")
    for name in ("ShowingLog", "TextWindowUp", "TextWindowVisible", "SelectWindowVisible", "SkipArmed",
                 "PlaceNameOn", "CtrlSkipOn", "SaveAllowed", "LoadAllowed", "CursorOn", "PopupMenuOn"):
        need(state[name] in (0, 1), f"{name} {state[name]}")
    need(0 <= state["SelectCount"] <= 8, f"SelectCount {state['SelectCount']}")
    music = state["music"]
    need(-10000 <= music["volume"] <= 0, f"music volume {music['volume']}")
    need(music["position_tenths"] >= 0, f"music position {music['position_tenths']}")
    return faults


def run(build, seed, ticks, work, tasks):
    game = os.path.join(work, f"game-{seed}")
    shutil.copytree(os.path.join(build, "demo"), game, symlinks=True)
    events, state = os.path.join(work, f"seed-{seed}.events"), os.path.join(work, f"seed-{seed}.json")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy",
               ASAN_OPTIONS="detect_leaks=1:halt_on_error=1",
               LSAN_OPTIONS=f"suppressions={ROOT}/scripts/lsan.supp:print_suppressions=0",
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
    p = subprocess.run([os.path.join(build, "tests", "random_player"), game, str(seed), str(ticks), events, state],
                       capture_output=True, text=True, env=env)
    findings = []
    if p.returncode != 0:
        findings.append(f"exit status {p.returncode}")
    report = [line for line in p.stderr.splitlines() if any(m in line for m in SANITIZER_MARKS)]
    if report:
        findings.append("sanitizer: " + report[0])
    figures = dict(zip(*[iter(p.stdout.split())] * 2))
    result = {"seed": seed, "ticks": int(figures.get("ticks", 0)), "events": int(figures.get("events", 0)),
              "findings": findings, "events_file": events}
    if not os.path.exists(state):
        findings.append("no state written: " + (p.stderr.strip().splitlines() or ["?"])[-1])
        return result
    s = json.load(open(state, encoding="utf-8"))
    if s["message_boxes"]:
        findings.append(f"message boxes: {s['message_boxes'][:3]}")
    findings += range_faults(s, tasks)
    first, second = int(figures.get("heap_first_half", 0)), int(figures.get("heap_second_half", 0))
    if second > first + HEAP_SLACK:
        findings.append(f"the heap grew from {first} bytes in the first half to {second} in the second")
    result["heap"] = (first, second)
    shutil.rmtree(game, ignore_errors=True)
    return result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--runs", type=int, default=50)
    ap.add_argument("--ticks", type=int, default=200000)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--first-seed", type=int, default=1)
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    tasks = known_tasks()
    work = tempfile.mkdtemp(prefix="polmea-random-play-")
    seeds = range(args.first_seed, args.first_seed + args.runs)
    results = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for r in pool.map(lambda seed: run(build, seed, args.ticks, work, tasks), seeds):
            results.append(r)
            mark = "ok" if not r["findings"] else "FAILED: " + "; ".join(r["findings"])
            print(f"seed {r['seed']}: {r['ticks']} ticks, {r['events']} events, heap {r.get('heap')}: {mark}",
                  flush=True)
    failed = [r for r in results if r["findings"]]
    print(f"runs {len(results)}, ticks {sum(r['ticks'] for r in results)}, "
          f"events {sum(r['events'] for r in results)}, failed runs {len(failed)}")
    for r in failed:
        print(f"  seed {r['seed']}: replay with {build}/tests/random_player GAME {r['seed']} {args.ticks} "
              f"EVENTS STATE (its events: {r['events_file']})")
    if not failed:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

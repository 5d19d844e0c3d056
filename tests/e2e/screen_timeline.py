# SPDX-License-Identifier: GPL-3.0-or-later
"""What the screen does tick by tick during a headless run of an events file.

Headless runs are exactly repeatable, so a play can be replayed one tick at a
time: a first run counts the ticks that each tick-running event (until, wait,
ticks, press) takes; a second replaces each of those by as many single ticks,
each followed by a state report; a third takes a shot after the ticks that
can show a still screen without the message window (shots are slow). The
play's own shot and state lines are left out. Events that answer a dialog or
menu opened by the game cannot be replayed this way (the reply must follow
the tick that opened it), so the play must not hold any.
"""

import hashlib
import json
import os
import subprocess

TICKING = ("until", "wait", "ticks", "press")


def _run(polmea, cwd, game, events):
    done = subprocess.run([polmea, "--headless", "--game", game, "--events", events], cwd=cwd,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{events}: the run stopped (status {done.returncode}): {done.stderr.strip()}")


def _fresh_game(source, target):
    subprocess.run(["rm", "-rf", target], check=True)
    subprocess.run(["cp", "-r", source, target], check=True)


def _words(line):
    return line.split()


def samples(polmea, game_source, events_path, work, waiting_tasks):
    """One dict a tick: tick, time_ms, task, window (the message window is up
    and shown), message (flag 13), place (flag 11), music (flag 15), line (of
    the events file, from 1) and, for the ticks without a window outside the
    waiting tasks and the tick before each, the shot and its digest."""
    os.makedirs(os.path.join(work, "tl"), exist_ok=True)
    lines = [l for l in open(events_path, encoding="utf-8").read().splitlines()
             if _words(l)[:1] not in (["shot"], ["state"])]
    ticking = [i for i, l in enumerate(lines) if _words(l)[:1] and _words(l)[0] in TICKING]

    # First run: the tick count after every tick-running event.
    counted = []
    for i, line in enumerate(lines):
        counted.append(line)
        if i in ticking:
            counted.append(f"state tl/count{i}.json")
    open(os.path.join(work, "count.events"), "w", encoding="utf-8").write("\n".join(counted) + "\n")
    _fresh_game(game_source, os.path.join(work, "tlgame"))
    _run(polmea, work, "tlgame", "count.events")
    ticks_after = {i: json.load(open(os.path.join(work, "tl", f"count{i}.json")))["tick"] for i in ticking}

    def replay(name, after_tick):
        out, tick, n = [], 0, 0
        for i, line in enumerate(lines):
            if i not in ticks_after:
                out.append(line)
                continue
            for k in range(ticks_after[i] - tick):
                out.append(line if k == 0 and _words(line)[0] == "press" else "ticks 1")
                out.extend(after_tick(n, i))
                n += 1
            tick = ticks_after[i]
        open(os.path.join(work, name), "w", encoding="utf-8").write("\n".join(out) + "\n")
        _fresh_game(game_source, os.path.join(work, "tlgame"))
        _run(polmea, work, "tlgame", name)
        return n

    # Second run: a state after every tick.
    where = {}
    def report(n, i):
        where[n] = i
        return [f"state tl/s{n}.json"]
    count = replay("states.events", report)
    run = []
    for n in range(count):
        path = os.path.join(work, "tl", f"s{n}.json")
        s = json.load(open(path))
        os.remove(path)
        run.append({
            "tick": s["tick"], "time_ms": s["time_ms"], "task": s["TaskNo"],
            "window": bool(s["TextWindowUp"] and s["TextWindowVisible"]), "message": s["Flg"][12],
            "place": s["Flg"][10], "music": s["Flg"][14], "line": where[n] + 1, "digest": None, "shot": None,
        })

    # Third run: shots where a still screen without a window can be.
    wanted = {n for n in range(count) if not run[n]["window"] and run[n]["task"] not in waiting_tasks}
    wanted |= {n - 1 for n in wanted if n > 0}
    replay("shots.events", lambda n, i: [f"shot tl/s{n}.png"] if n in wanted else [])
    for n in sorted(wanted):
        run[n]["shot"] = os.path.join(work, "tl", f"s{n}.png")
        run[n]["digest"] = hashlib.sha1(open(run[n]["shot"], "rb").read()).hexdigest()
    return run


def still_stretches(run, longest_ms, waiting_tasks):
    """Stretches of more than longest_ms in which the screen did not change
    and no message window was on it, outside the tasks that wait on screen for
    the player (menus, the map, choices). Each is (length_ms, first sample,
    last sample); a stretch lasts from the tick that showed its screen to the
    tick that changed it."""
    found = []
    start = None
    for k, s in enumerate(run):
        still = (k > 0 and s["digest"] is not None and s["digest"] == run[k - 1]["digest"]
                 and not s["window"] and s["task"] not in waiting_tasks)
        if still and start is None:
            start = k - 1
        if start is not None and (not still or k == len(run) - 1):
            last = k if still else k - 1
            length = run[k]["time_ms"] - run[start]["time_ms"]
            if length > longest_ms:
                found.append((length, run[start], run[last]))
            start = None
    return found

#!/usr/bin/env python3
"""How much timing a level's script leaves a player: jittered replays and per-jump windows.

    python3 tools/level_fairness.py build/skokan Level05 [options]

A person never presses a key on the very frame a script does. This replays a level's script
(tests/levels/LevelNN.input, Level01's tests/menu/level01_to_goal.input) with every key event
moved by a random -3..+3 frames (about 50 ms either way, one seed per replay), each run a new
run of the headless game from the level's start, and counts the replays that reach the goal.
Then, with --windows, it moves each jump alone (the Space press and its release together, the
rest of the script as written) one frame at a time, earlier and later, until the level is no
longer completed: the jump's window is the number of frames on which it may be pressed.

Moving events one by one keeps each key's own order: a release never comes before its press
(a key let go and pressed again on one frame is simply held). The runs use a settings store of
their own with the jump assists (ledge grace, jump buffer) on or off (--assists on|off|both,
default both: the game's default is on, off is the stricter case).

Options:
  --seeds N        jittered replays per assist setting (default 20), seeds 1..N
  --spread F       the largest move of an event, in frames (default 3)
  --windows        also measure every jump's window (with the assists off unless --assists on)
  --max-window F   how far a jump is moved each way at most (default 12)
  --script FILE    the script to replay (default: the level's own)
  --jobs N         runs at once (default: the machine's cores, at most 8)
  --check          exit 1 when the completed share is under the goal: 90 % with the assists off,
                   95 % with them on (and, with --windows, when a jump's window is under 6 frames)
  --where          for each failed jittered run, say what went wrong first and where
  --json           print the results as one JSON object instead of a table

A run counts as completed when the level's goal is reached: the goal writes the level reached
into the run's settings store, which starts without it. Each run is one start of the program (--headless --frames --input
--settings), a level in well under a second.
"""
import argparse
import concurrent.futures
import json
import os
import random
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
GOAL_OFF, GOAL_ON, MIN_WINDOW = 0.90, 0.95, 6
MARGIN = 120  # frames run past the script's done frame (a jittered run may come in late)


def script_path(level):
    if level == "Level01":
        return os.path.join(ROOT, "tests", "menu", "level01_to_goal.input")
    return os.path.join(ROOT, "tests", "levels", level + ".input")


def read_script(path):
    """The key events [frame, "+Key" / "-Key"], other event lines kept as they are, and the
    done frame (the `#! done` line, or the last event and a margin)."""
    keys, other, done = [], [], None
    with open(path) as f:
        for line in f:
            line = line.strip()
            m = re.match(r"^#!\s*done\s+(\d+)", line)
            if m:
                done = int(m.group(1))
            if not line or line.startswith("#"):
                continue
            frame, rest = line.split(None, 1)
            if re.match(r"^[+-]\S+$", rest):
                keys.append([int(frame), rest])
            else:
                other.append([int(frame), rest])
    # A key let go and pressed again on one frame stays held: drop the pair.
    held = []
    for i, (fr, ev) in enumerate(keys):
        if ev.startswith("+") and held and held[-1][0] == fr and held[-1][1] == "-" + ev[1:]:
            held.pop()
            continue
        held.append([fr, ev])
    last = max([fr for fr, _ in held + other] or [0])
    return held, other, max(done or 0, last) + MARGIN


def jittered(keys, rng, spread):
    """Every event moved by -spread..+spread frames, each key's events kept in their order."""
    out, last_of = [], {}
    for fr, ev in keys:
        key = ev[1:]
        f = max(1, fr + rng.randint(-spread, spread))
        if key in last_of and f <= last_of[key]:
            f = last_of[key] + 1
        last_of[key] = f
        out.append([f, ev])
    return out


def jumps(keys):
    """(press index, release index or None) of every Space press."""
    out = []
    for i, (fr, ev) in enumerate(keys):
        if ev == "+Space":
            rel = next((j for j in range(i + 1, len(keys)) if keys[j][1] == "-Space"), None)
            out.append((i, rel))
    return out


def moved(keys, jump, by):
    """The script with one jump (press and release) moved by `by` frames; None when it would
    pass another Space event."""
    press, rel = jump
    out = [list(e) for e in keys]
    for i in (press, rel):
        if i is not None:
            out[i][0] += by
    space = [e[0] for e in out if e[1] in ("+Space", "-Space")]
    if space != sorted(space) or len(set(space)) != len(space) or min(e[0] for e in out) < 1:
        return None
    return out


def run(binary, level, events, frames, assists, where=False):
    """True when the run reaches the level's goal; with `where`, also what went wrong first: a
    hit, a lost life, or the farthest x reached (from the run's trace)."""
    with tempfile.TemporaryDirectory() as d:
        inp, store, trace = (os.path.join(d, n) for n in ("in.input", "s.json", "trace.jsonl"))
        with open(inp, "w") as f:
            for fr, ev in sorted(events, key=lambda e: e[0]):
                f.write(f"{fr} {ev}\n")
        flag = 1 if assists else 0
        with open(store, "w") as f:
            json.dump({"format": 1, "values": {"options.coyoteGrace": flag, "options.jumpBuffer": flag}}, f)
        subprocess.run([binary, "--headless", "--assets", ASSETS, "--scene", level, "--frames", str(frames),
                        "--input", inp, "--settings", store, "--window", "320x180"]
                       + (["--trace", trace] if where else []),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            with open(store) as f:
                done = "levelReached" in json.load(f)["values"]
        except (OSError, ValueError, KeyError):
            done = False
        if not where:
            return done
        return done, first_trouble(trace)


def first_trouble(path):
    """Where a run went wrong: the first hit or lost life, else the farthest point reached."""
    health, lives, far = None, None, None
    try:
        with open(path) as f:
            for line in f:
                t = json.loads(line)
                p = t.get("position")
                if not p:
                    continue
                if lives is not None and t.get("lives", lives) < lives:
                    return f"a life lost by frame {t['frame']} (last seen at x {far[1]:.1f})"
                if health is not None and t.get("health", health) < health:
                    return f"hit at frame {t['frame']}, x {p[0]:.1f}"
                health, lives = t.get("health", health), t.get("lives", lives)
                if far is None or p[0] > far[1] + 0.05:
                    far = (t["frame"], p[0], p[1])
    except (OSError, ValueError):
        return "no trace"
    return f"no farther than x {far[1]:.1f}, y {far[2]:.1f} (from frame {far[0]})" if far else "no hopper"


def jitter_runs(pool, binary, level, keys, other, frames, assists, seeds, spread, where=False):
    """The seeds whose jittered runs fail (with `where`: {seed: what went wrong})."""
    scripts = [jittered(keys, random.Random(seed), spread) + other for seed in seeds]
    results = list(pool.map(lambda s: run(binary, level, s, frames, assists, where), scripts))
    if where:
        return {seed: r[1] for seed, r in zip(seeds, results) if not r[0]}
    return [seed for seed, ok in zip(seeds, results) if not ok]


def windows(pool, binary, level, keys, other, frames, assists, reach):
    """Per jump: (frame, how many frames earlier, how many later it may come)."""
    js = jumps(keys)

    def side(jump, sign):
        n = 0
        for k in range(1, reach + 1):
            s = moved(keys, jump, sign * k)
            if s is None or not run(binary, level, s + other, frames, assists):
                break
            n = k
        return n

    early = list(pool.map(lambda j: side(j, -1), js))
    late = list(pool.map(lambda j: side(j, 1), js))
    return [(keys[j[0]][0], e, l) for j, e, l in zip(js, early, late)]


def main():
    ap = argparse.ArgumentParser(description="Jittered replays and jump windows of a level's script.")
    ap.add_argument("binary")
    ap.add_argument("level")
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--spread", type=int, default=3)
    ap.add_argument("--windows", action="store_true")
    ap.add_argument("--max-window", type=int, default=12)
    ap.add_argument("--script")
    ap.add_argument("--assists", choices=["on", "off", "both"], default="both")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--where", action="store_true")
    ap.add_argument("--json", action="store_true")
    a = ap.parse_args()

    keys, other, frames = read_script(a.script or script_path(a.level))
    settings = {"on": [True], "off": [False], "both": [False, True]}[a.assists]
    seeds = list(range(1, a.seeds + 1))
    result = {"level": a.level, "seeds": a.seeds, "spread": a.spread, "jitter": {}}
    bad = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        base = {s: run(binary=a.binary, level=a.level, events=keys + other, frames=frames, assists=s)
                for s in settings}
        for s in settings:
            failed = jitter_runs(pool, a.binary, a.level, keys, other, frames, s, seeds, a.spread, a.where)
            share = (len(seeds) - len(failed)) / len(seeds)
            name = "on" if s else "off"
            result["jitter"][name] = {"completed": len(seeds) - len(failed), "runs": len(seeds),
                                      "failedSeeds": sorted(failed), "asWritten": base[s]}
            if a.where:
                result["jitter"][name]["trouble"] = failed
            if not base[s]:
                bad.append(f"assists {name}: the script as written does not complete the level")
            if share < (GOAL_ON if s else GOAL_OFF):
                bad.append(f"assists {name}: {share:.0%} of jittered runs complete"
                           f" (the goal: {GOAL_ON if s else GOAL_OFF:.0%}); failed seeds {sorted(failed)}")
        if a.windows:
            s = a.assists == "on"
            w = windows(pool, a.binary, a.level, keys, other, frames, s, a.max_window) if base[s] else []
            result["windows"] = {"assists": "on" if s else "off",
                                 "jumps": [{"frame": f, "early": e, "late": l, "window": e + l + 1} for f, e, l in w]}
            narrow = [j for j in result["windows"]["jumps"] if j["window"] < MIN_WINDOW]
            result["windows"]["under"] = len(narrow)
            if not base[s]:
                bad.append("the script as written does not complete the level")
            elif narrow:
                bad.append(f"{len(narrow)} jumps with a window under {MIN_WINDOW} frames")

    if a.json:
        print(json.dumps(result))
    else:
        for name, j in result["jitter"].items():
            print(f"{a.level} assists {name}: {j['completed']}/{j['runs']} jittered runs complete "
                  f"(±{a.spread} frames; as written: {'completes' if j['asWritten'] else 'FAILS'})"
                  + (f"; failed seeds {j['failedSeeds']}" if j["failedSeeds"] else ""))
            for seed, what in sorted(j.get("trouble", {}).items()):
                print(f"  seed {seed}: {what}")
        if a.windows:
            ws = result["windows"]["jumps"]
            print(f"{a.level} jump windows (assists {result['windows']['assists']}), frame: early/late = window")
            for j in ws:
                mark = "  <" if j["window"] < MIN_WINDOW else ""
                print(f"  {j['frame']:6d}: -{j['early']}/+{j['late']} = {j['window']}{mark}")
            if ws:
                print(f"  narrowest {min(j['window'] for j in ws)}, under {MIN_WINDOW}: {result['windows']['under']}")
    if a.check and bad:
        for b in bad:
            print(f"{a.level}: {b}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Finds an input script for a level by trying runs of the deterministic simulation.

    python3 tools/find_level_script.py build/skokan Level02 PLAN.json OUT.input

The plan is a list of steps, tried in order; each step is searched until the hopper is past
its `pass` x, alive, some frames later:
  {"jump": X, "hold": 20, "pass": X2}          press Space when the hopper reaches x >= X
  {"stop": X, "wait": [a, b], "pass": X2}       let go of Right at X, run again after a wait
  {"stopjump": X, "wait": [a, b], "hold": 20, "pass": X2}   the same, jumping as it runs again
"""
import json
import os
import subprocess
import sys
import tempfile

BIN, SCENE, PLAN, OUT = sys.argv[1:5]
ASSETS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets")
START = 185


def run(events, frames):
    with tempfile.TemporaryDirectory() as d:
        inp = os.path.join(d, "in.input")
        with open(inp, "w") as f:
            for fr, ev in sorted(events, key=lambda e: e[0]):
                f.write(f"{fr} {ev}\n")
        out = subprocess.run([BIN, "--headless", "--assets", ASSETS, "--scene", SCENE, "--frames", str(frames),
                              "--input", inp, "--settings", os.path.join(d, "s.json"), "--report",
                              "--window", "320x180"], capture_output=True, text=True)
        r = json.loads(out.stdout) if out.stdout.strip().startswith("{") else {}
        try:
            r["reached"] = json.load(open(os.path.join(d, "s.json")))["values"].get("levelReached", 0)
        except Exception:
            r["reached"] = 0
        return r


def pos(r):
    p = r.get("player", {}).get("position")
    return (p[0], p[1]) if p else (1e9, 0)


def alive(r):
    return r.get("counters", {}).get("live", 0) == 5


def frame_at(events, x, lo, span=900):
    hi = lo + span
    if pos(run(events, hi))[0] < x:
        return None
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if pos(run(events, mid))[0] >= x:
            hi = mid
        else:
            lo = mid
    return hi


def passes(events, after, x2, y2=-0.8):
    r = run(events, after + 400)
    if r["reached"] > 1:
        return True
    fp = frame_at(events, x2, after, 400)
    if fp is None:
        return False
    r = run(events, fp)
    return alive(r) and pos(r)[1] > y2


events = [(START, "+Right")]
last = START
for step in json.load(open(PLAN)):
    found = False
    if "jump" in step:
        f0 = frame_at(events, step["jump"], last)
        for df in [0, -3, 3, -6, 6, -10, 10, -15, 15, -20, 20, -30, 30]:
            f = f0 + df
            hold = step.get("hold", 20)
            ev = events + [(f, "+Space"), (f + hold, "-Space")]
            if passes(ev, f, step["pass"]):
                events, last, found = ev, f + hold, True
                break
    elif "ride" in step:
        f0 = frame_at(events, step["ride"], last)
        a, b = step["wait"]
        for w in range(a, b, 5):
            ev = events + [(f0, "-Right"), (f0 + w, "+Right")]
            f1 = frame_at(ev, step["on"], f0 + w)
            if f1 is None:
                continue
            r = run(ev, f1 + 6)
            if not alive(r) or pos(r)[1] < -0.4:
                continue
            c, d = step["wait2"]
            for w2 in range(c, d, 5):
                ev2 = ev + [(f1, "-Right"), (f1 + w2, "+Right")]
                if passes(ev2, f1 + w2, step["pass"]):
                    events, last, found = ev2, f1 + w2, True
                    break
            if found:
                break
    else:
        key = "stop" if "stop" in step else "stopjump"
        f0 = frame_at(events, step[key], last)
        a, b = step["wait"]
        for w in range(a, b, 4):
            ev = events + [(f0, "-Right"), (f0 + w, "+Right")]
            if key == "stopjump":
                ev += [(f0 + w, "+Space"), (f0 + w + step.get("hold", 20), "-Space")]
            if passes(ev, f0 + w, step["pass"]):
                events, last, found = ev, f0 + w + step.get("hold", 1), True
                break
    print(step, "found" if found else "NOT FOUND", last, file=sys.stderr)
    if not found:
        break
end = last
for f in range(last, last + 1500, 30):
    if run(events, f)["reached"] > 1:
        end = f
        break
events.append((end + 10, "-Right"))
with open(OUT, "w") as f:
    f.write(f"# {SCENE} from its start to the goal, found by tools/find_level_script.py; done by frame {end + 10}.\n")
    for fr, ev in sorted(events, key=lambda e: e[0]):
        f.write(f"{fr} {ev}\n")
print(end + 10)

#!/usr/bin/env python3
"""Finds an input script for a level by trying runs of the deterministic simulation.

    python3 tools/find_level_script.py build/skokan Level02 PLAN.json OUT.input

Every run is traced (--trace: the hopper's position, health and lives each frame), so one run
tells when the hopper reaches an x and whether it got past a hazard unhurt. The hopper runs
left to the level's left wall first (so the script works wherever the level placed it), then
right; the plan is a list of steps, tried in order. Each step starts when the
hopper reaches x >= its first value and is searched until the hopper gets past its `pass` x
with no health or life lost, standing (a step passes too when the level is completed):

  {"jump": X, "hold": 20, "pass": X2}          press Space at X (tries frames around it; a
                                               list of holds tries each, short hops first)
  (any step: "y": Y, the hopper must first come past X2 above Y, not up out of a ditch)
  {"stop": X, "wait": [a, b], "pass": X2}       let go of Right at X, run again after a wait
  {"stopjump": X, "wait": [a, b], "hold": 20, "pass": X2}   the same, jumping as it runs again
  {"ride": X, "wait": [a, b], "on": X2, "wait2": [c, d], "pass": X3}
                                               wait at X for a moving plank, step on it, stop
                                               once at X2 (on it), run on after a second wait
  {"grab": X, "pass": X2}                      hold E from X while running on (pushing a
                                               crate) until the hopper stalls, then let go
  {"jumps": X, "gap": [a, b], "hold": 20, "pass": X2}  two jumps, the second a gap later
                                               (onto a crate, then up a wall)

A try is kept only when it also passes with each of its own key events moved 3 frames earlier
or later and with the whole script so far jittered a few times (tools/steady.py; FIND_SPREAD=0
keeps the first try that passes), each step's keys start clear of the last step's, and the runs
play with the jump assists off: the script's timings sit inside their windows, and
tools/level_fairness.py measures what that leaves a player.
"""
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

from steady import SPREAD, assists_of, variants

BIN, SCENE, PLAN, OUT = sys.argv[1:5]
ASSETS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets")
START = 330
WORKERS = int(os.environ.get("FIND_WORKERS", "3"))


def run(events, frames):
    """The trace of a run of `frames` frames with these input events, and whether the level
    was completed ("levelReached" stored)."""
    events, assists = assists_of(events)
    with tempfile.TemporaryDirectory() as d:
        inp = os.path.join(d, "in.input")
        with open(inp, "w") as f:
            for fr, ev in sorted(events, key=lambda e: e[0]):
                f.write(f"{fr} {ev}\n")
        trace = os.path.join(d, "trace.jsonl")
        # The search plays with the jump assists off (some of the jittered checks with them on).
        with open(os.path.join(d, "s.json"), "w") as f:
            json.dump({"format": 1, "values": {"options.coyoteGrace": int(assists), "options.jumpBuffer": int(assists)}}, f)
        subprocess.run([BIN, "--headless", "--assets", ASSETS, "--scene", SCENE, "--frames", str(frames),
                        "--input", inp, "--settings", os.path.join(d, "s.json"), "--trace", trace,
                        "--window", "320x180"], capture_output=True, text=True)
        lines = []
        try:
            with open(trace) as f:
                for line in f:
                    lines.append(json.loads(line))
        except (OSError, ValueError):
            pass
        try:
            with open(os.path.join(d, "s.json")) as f:
                reached = json.load(f)["values"].get("levelReached", 0)
        except (OSError, ValueError, KeyError):
            reached = 0
        return lines, reached


def x_of(t):
    p = t.get("position")
    return p[0] if p else -1e9


def frame_at(trace, x, after):
    for i, t in enumerate(trace):
        if i >= after and x_of(t) >= x:
            return i
    return None


def passes(result, after, x2, ymin=-1):
    """Past x2, unhurt, from frame `after` on, getting there above ymin (not climbing out of a
    ditch); the frame it got there (or the end if done)."""
    trace, reached = result
    if not trace:
        return None
    # Unhurt since the start, not only since this step began: a hit just after the last step's
    # pass would go unseen otherwise.
    h0, l0 = trace[min(START, len(trace) - 1)].get("health"), trace[min(START, len(trace) - 1)].get("lives")
    for i in range(START, after):
        if trace[i].get("health") is not None and h0 is not None and trace[i]["health"] < h0:
            return None
    for i in range(after, len(trace)):
        t = trace[i]
        if t.get("lives") != l0 or (t.get("health") is not None and h0 is not None and t["health"] < h0):
            return None
        if t.get("position") is None:  # the hopper is off: the goal (or a loss) was met
            return i if reached > 1 else None
        if x_of(t) >= x2:
            if t["position"][1] <= ymin:
                return None  # came there the low way
            if t.get("grounded") and t["position"][1] > -1:  # landed there, not falling
                return i
    return None


def first(candidates, check, n):
    """The first candidate (in order) whose run passes, also with each of its own events (from
    index n of its list on) moved a few frames (tools/steady.py); runs them a few at a time."""
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        for k in range(0, len(candidates), WORKERS):
            batch = candidates[k:k + WORKERS]
            results = list(pool.map(lambda c: run(c[0], c[1]), batch))
            for c, r in zip(batch, results):
                got = check(c, r)
                if got is None:
                    continue
                others = [(v,) + tuple(c[1:]) for v in variants(c[0], n)]
                if all(check(o, ro) is not None for o, ro in zip(others, pool.map(lambda o: run(o[0], o[1]), others))):
                    return c, got
    return None, None


OFFSETS = [0] + [d for k in range(1, 13) for d in (k, -k)] + [d for k in range(15, 55, 5) for d in (k, -k)]


def step_frame(events, x, last, horizon=1500):
    trace, _ = run(events, last + horizon)
    return frame_at(trace, x, last)


# The hopper first runs left to the level's left wall, then right: a level opened by the next
# button of the one before starts the hopper half a unit further on (the run counters carry the
# last checkpoint), and from the wall both runs are the same.
events = [(185, "+Left"), (START, "-Left"), (START, "+Right")]
last = START
for step in json.load(open(PLAN)):
    found = None
    hold = step.get("hold", 20)
    key = next(k for k in ("jump", "stop", "stopjump", "ride", "grab", "jumps") if k in step)
    f0 = step_frame(events, step[key], last)
    if f0 is not None and key in ("stop", "stopjump", "ride"):
        f0 = max(f0, last + 2 * SPREAD + 1)  # clear of the last step's keys
    if f0 is None:
        print(step, "NOT REACHED", file=sys.stderr)
        break
    if key == "jump":
        holds = hold if isinstance(hold, list) else [hold]
        cands = [(events + [(f0 + df, "+Space"), (f0 + df + h, "-Space")], f0 + df + 500, f0 + df + h, f0 + df)
                 for df in OFFSETS for h in holds if f0 + df > last + 2 * SPREAD]
        c, got = first(cands, lambda c, r: passes(r, c[3], step["pass"], step.get("y", -1)), len(events))
        if c:
            events, last, found = c[0], c[2], True
    elif key in ("stop", "stopjump"):
        a, b = step["wait"]
        cands = []
        for w in range(a, b, 4):
            ev = events + [(f0, "-Right"), (f0 + w, "+Right")]
            if key == "stopjump":
                ev += [(f0 + w, "+Space"), (f0 + w + hold, "-Space")]
            cands.append((ev, f0 + w + 500, f0 + w + (hold if key == "stopjump" else 1)))
        c, got = first(cands, lambda c, r: passes(r, f0, step["pass"], step.get("y", -1)), len(events))
        if c:
            events, last, found = c[0], c[2], True
    elif key == "ride":
        a, b = step["wait"]
        c2, d2 = step["wait2"]
        cands = []
        for w in range(a, b, 5):
            ev = events + [(f0, "-Right"), (f0 + w, "+Right")]
            trace, _ = run(ev, f0 + w + 600)
            f1 = frame_at(trace, step["on"], f0 + w)
            if f1 is None or trace[min(f1 + 6, len(trace) - 1)]["position"][1] < -0.4:
                continue
            for w2 in range(c2, d2, 5):
                cands.append((ev + [(f1, "-Right"), (f1 + w2, "+Right")], f1 + w2 + 500, f1 + w2))
            c, got = first(cands, lambda c, r: passes(r, f0, step["pass"], step.get("y", -1)), len(events))
            if c:
                events, last, found = c[0], c[2], True
                break
            cands = []
    elif key == "grab":
        # E once the hopper stands against the crate (it grabs only on the press), with room for
        # the press to come a little late or early.
        f0 += 2 * SPREAD + 2
        ev = events + [(f0, "+E")]
        trace, _ = run(ev, f0 + 900)
        # Let go once the hopper has stood still (the crate against the wall) for 10 frames.
        stall = None
        for i in range(f0 + 10, len(trace) - 10):
            if all(abs(x_of(trace[i + k]) - x_of(trace[i])) < 1e-3 for k in range(10)):
                stall = i + 10
                break
        if stall is not None and passes((trace, 0), f0, step["pass"]) is not None:
            events, last, found = ev + [(stall, "-E")], stall, True
    elif key == "jumps":
        a, b = step["gap"]
        cands = []
        for g in range(a, b, 3):
            for df in OFFSETS[:25]:
                s = f0 + df
                if s <= last + 2 * SPREAD:  # clear of the last step's keys (the grab's release)
                    continue
                cands.append((events + [(s, "+Space"), (s + hold, "-Space"), (s + g, "+Space"), (s + g + hold, "-Space")],
                              s + g + 500, s + g + hold))
        c, got = first(cands, lambda c, r: passes(r, c[2] - 1, step["pass"], step.get("y", -1)), len(events))
        if c:
            events, last, found = c[0], c[2], True
    print(step, "found" if found else "NOT FOUND", last, file=sys.stderr, flush=True)
    if not found:
        break

trace, reached = run(events, last + 2000)
end = next((i for i in range(last, len(trace)) if trace[i].get("position") is None), None)
if end is None or reached <= 1:
    print("the goal was not reached after the last step", file=sys.stderr)
    end = len(trace)
events.append((end + 10, "-Right"))
with open(OUT, "w") as f:
    f.write(f"# {SCENE} from its start to the goal, found by tools/find_level_script.py; done by frame {end + 10}.\n")
    for fr, ev in sorted(events, key=lambda e: e[0]):
        f.write(f"{fr} {ev}\n")
    # A headless run of the script ends by itself a little after the goal.
    f.write(f"{end + 45} quit\n")
print(end + 10)

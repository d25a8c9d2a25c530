#!/usr/bin/env python3
"""Finds an input script for a level from a plan, reading the hopper's way from --trace.

    python3 tools/trace_level_script.py build/skokan Level05 PLAN.json OUT.input

Like find_level_script.py, but one run of the program shows the whole way (a trace line a
frame: position, health, lives), so each try costs one run. The hopper runs right from frame
185 (the level manager holds it for 3 s). The plan is a list of steps, tried in order; a try
is kept when the hopper then gets past x = `pass` (and above `y`, default -0.8, once there)
without losing health or a life (a hit taken before the step does not count):

  {"jump": X, "pass": X2, "hold": 20}            Space when the hopper reaches x >= X
  {"wait": X, "for": [a, b], "pass": X2}          let go of Right at X, run again a to b frames later
  {"wait": X, "for": [a, b], "jump": true, ...}   the same, jumping as it runs again
  {"ride": X, "for": [a, b], "on": X2, "for2": [c, d], "pass": X3}
                                                  stop at X, jump on a moving plank a to b frames
                                                  later, stop once at X2 on it, run (and jump, with
                                                  "jump2") again c to d frames later
  {"dodge": X2}                                  run on to X2; wherever the hopper gets hurt, try a
                                                  jump or a pause a little before, keep the best
  {"at": X, "keys": [[0, "-Right"], [4, "+E"], ...], "pass": X2}
                                                  these keys, frames counted from reaching X
  {"keys": [[FRAME, "+Space"], ...]}              these keys at these frames, as they stand (a
                                                  stretch found before, kept)
  A sixth argument, a partial script (OUT.partial is written after each step), goes on from its
  keys: give the plan of the steps still to do.
  "offsets" (a list of frames) overrides the frames tried around the moment a step starts.
A try is kept only when it also passes with each of its own key events moved 3 frames earlier
or later and with the whole script so far jittered a few times (tools/steady.py; FIND_SPREAD=0
keeps the first try that passes), each step's keys start clear of the last step's, and the runs
play with the jump assists off: the script's timings sit inside their windows, and
tools/level_fairness.py measures what that leaves a player.
The script ends `done` frames after the level-complete panel opens (the settings store has
"levelReached"); the output carries a `#! done FRAME` line for tools/make_campaign.py.
"""
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

from steady import SPREAD, assists_of, variants

ASSETS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets")
START = 185
WORKERS = int(os.environ.get("FIND_WORKERS", "4"))
OFFSETS = [0, -3, 3, -6, 6, -10, 10, -15, 15, -20, 20, -30, 30, -40, 40]


def run(binary, scene, events, frames):
    events, assists = assists_of(events)
    with tempfile.TemporaryDirectory() as d:
        inp, trace, store = (os.path.join(d, n) for n in ("in.input", "trace.jsonl", "s.json"))
        # The search plays with the jump assists off (some of the jittered checks with them on).
        with open(store, "w") as f:
            json.dump({"format": 1, "values": {"options.coyoteGrace": int(assists), "options.jumpBuffer": int(assists)}}, f)
        with open(inp, "w") as f:
            for fr, ev in sorted(events, key=lambda e: e[0]):
                f.write(f"{fr} {ev}\n")
        subprocess.run([binary, "--headless", "--assets", ASSETS, "--scene", scene, "--frames", str(frames),
                        "--input", inp, "--settings", store, "--trace", trace, "--window", "320x180"],
                       capture_output=True, text=True)
        lines = []
        with open(trace) as f:
            for line in f:
                lines.append(json.loads(line))
        reached = 0
        try:
            with open(store) as f:
                reached = json.load(f)["values"].get("levelReached", 0)
        except (OSError, ValueError, KeyError):
            pass
        return lines, reached


def first_at(trace, x, after=0):
    for t in trace:
        if t["frame"] >= after and t.get("position") and t["position"][0] >= x:
            return t["frame"]
    return None


def clean_until(trace, frame, after=0):
    """No life lost and no health lost between frame `after` and `frame`: a hit taken before the
    step began (and the health it cost) does not count against it."""
    base = 100
    for t in trace:
        if t["frame"] > frame:
            break
        if t["frame"] <= after:
            if t.get("health") is not None:
                base = t["health"]
            continue
        if t.get("lives", 5) < 5 or (t.get("health") is not None and t["health"] < base):
            return False
        if t.get("health") is not None:
            base = max(base, t["health"])
    return True


class Search:
    def __init__(self, binary, scene, horizon):
        self.binary, self.scene, self.horizon = binary, scene, horizon
        self.events = [(START, "+Right")]
        self.last = START

    def passes(self, events, after, step):
        """Past the step's `pass` x, clean, also with each of the try's own events moved a few
        frames (tools/steady.py)."""
        if not self.passes_once(events, after, step):
            return False
        with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
            return all(pool.map(lambda v: self.passes_once(v, after, step), variants(events, len(self.events))))

    def passes_once(self, events, after, step):
        trace, _ = run(self.binary, self.scene, events, after + step.get("within", 900))
        f = first_at(trace, step["pass"], after)
        if f is None:
            return False
        at = next(t for t in trace if t["frame"] == f)
        return clean_until(trace, f, self.last) and at["position"][1] > step.get("y", -0.8)

    def ride(self, s):
        trace, _ = run(self.binary, self.scene, self.events, self.last + 2000)
        f0 = first_at(trace, s["ride"], self.last)
        if f0 is None:
            return False
        f0 = max(f0, self.last + 1 + 2 * SPREAD)  # clear of the last step's keys
        hold = s.get("hold", 20)
        a, b = s["for"]
        for w in range(a, b, s.get("by", 5)):
            ev = self.events + [(f0, "-Right"), (f0 + w, "+Right"), (f0 + w, "+Space"), (f0 + w + hold, "-Space")]
            tr, _ = run(self.binary, self.scene, ev, f0 + w + 300)
            f1 = first_at(tr, s["on"], f0 + w)
            if f1 is None:
                continue
            ev = ev + [(max(f1, f0 + w + hold + 1), "-Right")]
            f1 = max(f1, f0 + w + hold + 1)
            tr, _ = run(self.binary, self.scene, ev, f1 + 40)
            end = tr[-1]
            if not clean_until(tr, f1 + 40, f0) or not end.get("grounded") or end["position"][1] < s.get("y", -0.5):
                continue
            c, d = s["for2"]
            for w2 in range(c, d, s.get("by", 5)):
                ev2 = ev + [(f1 + w2, "+Right")]
                last = f1 + w2
                if s.get("jump2"):
                    ev2 += [(f1 + w2, "+Space"), (f1 + w2 + hold, "-Space")]
                    last += hold
                if self.passes(ev2, last, s):
                    self.events, self.last = ev2, last
                    return True
        return False

    def first_bad(self, events, goal, horizon=None):
        """The first frame after self.last where the hopper is hurt, falls or is stuck; None when
        it reaches `goal` clean, or gets through to `horizon` clean."""
        end = horizon or self.last + 1500
        trace, _ = run(self.binary, self.scene, events, end)
        still, since = None, None  # stuck against something: no headway for 240 frames
        base = 100  # the health the hopper has when the step starts (a hit taken earlier stays)
        for t in trace:
            if t["frame"] <= self.last:
                if t.get("health") is not None:
                    base = t["health"]
                continue
            if t.get("lives", 5) < 5 or not t.get("position") or t.get("scene") != self.scene:
                # A death shows a second (the restart delay) after what caused it.
                return max(self.last + 1, t["frame"] - 60)
            if t.get("position"):
                if still is None or abs(t["position"][0] - still) > 0.05:
                    still, since = t["position"][0], t["frame"]
                elif t["frame"] - since > 240:
                    return since
            if t.get("lives", 5) < 5 or (t.get("health") is not None and t["health"] < base) or \
                    (t.get("position") and t["position"][1] < -1.0):
                return t["frame"]
            if t.get("health") is not None:
                base = max(base, t["health"])
            if t.get("position") and t["position"][0] >= goal:
                return None
        if horizon and trace and trace[-1]["frame"] >= horizon:
            return None
        return trace[-1]["frame"] if trace else 0

    def dodge(self, s):
        """Greedy: before the first place the hopper gets hurt, try a jump (or a pause, or a pause
        and a jump) a little earlier; keep the first try that stays clean for 4 s after it."""
        hold = s.get("hold", 20)
        for _ in range(s.get("tries", 12)):
            fb = self.first_bad(self.events, s["dodge"])
            if fb is None:
                return True
            cands = []
            for k in range(6, 60, 4):
                f = fb - k
                if f > self.last + 2 * SPREAD:
                    cands.append((self.events + [(f, "+Space"), (f + hold, "-Space")], f + hold))
            for k in (10, 30, 60):
                f = fb - k
                if f <= self.last + 2 * SPREAD:
                    break
                for w in range(20, 200, 20):
                    cands.append((self.events + [(f, "-Right"), (f + w, "+Right")], f + w))
                    cands.append((self.events + [(f, "-Right"), (f + w, "+Right"), (f + w, "+Space"),
                                                (f + w + hold, "-Space")], f + w + hold))
            best, clean = None, None
            for ev, last in cands:
                nb = self.first_bad(ev, s["dodge"], last + 240)
                score = 10 ** 9 if nb is None else nb
                if nb is None:
                    # Kept only when it also clears with its keys moved a few frames.
                    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
                        steady = all(b is None for b in pool.map(
                            lambda v: self.first_bad(v, s["dodge"], last + 240), variants(ev, len(self.events))))
                    if steady:
                        best = (score, ev, last)
                        break
                    clean = clean or (score, ev, last)
                    continue
                if best is None or score > best[0]:
                    best = (score, ev, last)
            if best is None or best[0] < 10 ** 9:
                if clean:
                    print(f"  only a narrow dodge at {clean[2]}", file=sys.stderr)
                    best = clean
            if best is None or best[0] <= fb or best[2] > 60000:
                # Nothing dodges it: take the hit (never a life) and go on, at most a few times.
                trace, _ = run(self.binary, self.scene, self.events, fb + 30)
                at = next((t for t in trace if t["frame"] == fb), None)
                hits = getattr(self, "hits", 0)
                if at is None or at.get("lives", 5) < 5 or at["position"][1] < -1.0 or hits >= s.get("hits", 3):
                    return False
                self.hits = hits + 1
                self.last = fb + 1
                print(f"  took a hit at {fb}", file=sys.stderr)
                continue
            self.events, self.last = best[1], best[2]
            print(f"  hurt at {fb}, tried from {best[2]}", file=sys.stderr)
        return self.first_bad(self.events, s["dodge"]) is None

    def step(self, s):
        if "keys" in s and "at" not in s:
            # Keys at fixed frames, as they stand (a stretch found before, kept as it is).
            self.events += [(f, k) for f, k in s["keys"]]
            self.last = max(self.last, max(f for f, _ in s["keys"]))
            return True
        if "ride" in s:
            return self.ride(s)
        if "dodge" in s:
            return self.dodge(s)
        trace, _ = run(self.binary, self.scene, self.events, self.last + 2000)
        key = "jump" if "jump" in s and "wait" not in s else ("wait" if "wait" in s else "at")
        f0 = first_at(trace, s[key], self.last)
        if f0 is None:
            return False
        for df in s.get("offsets", OFFSETS):
            f = max(f0 + df, self.last + 1 + 2 * SPREAD)  # clear of the last step's keys
            if key == "jump":
                hold = s.get("hold", 20)
                tries = [(self.events + [(f, "+Space"), (f + hold, "-Space")], f + hold)]
            elif key == "wait":
                a, b = s["for"]
                tries = []
                for w in range(a, b, s.get("by", 5)):
                    ev = self.events + [(f, "-Right"), (f + w, "+Right")]
                    if s.get("jump"):
                        ev += [(f + w, "+Space"), (f + w + s.get("hold", 20), "-Space")]
                    tries.append((ev, f + w + (s.get("hold", 20) if s.get("jump") else 1)))
            else:
                ev = self.events + [(f + d, k) for d, k in s["keys"]]
                tries = [(ev, f + max(d for d, _ in s["keys"]))]
            for ev, last in tries:
                if self.passes(ev, last, s):
                    self.events, self.last = ev, last
                    return True
        return False

    def finish(self, done_after):
        for f in range(self.last, self.last + self.horizon, 20):
            _, reached = run(self.binary, self.scene, self.events, f)
            if reached > 0:
                return f + done_after
        return None


def main():
    binary, scene, plan, out = sys.argv[1:5]
    with open(plan) as f:
        steps = json.load(f)
    s = Search(binary, scene, 3000)
    if len(sys.argv) > 5:
        # Go on from the keys of a partial script (what an earlier search left in OUT.partial).
        with open(sys.argv[5]) as f:
            s.events = [(int(a), b.strip()) for a, b in (ln.split(" ", 1) for ln in f
                                                          if ln.strip() and not ln.startswith("#"))]
        s.last = s.events[-1][0]
    for n, step in enumerate(steps):
        ok = s.step(step)
        print(n, step, "found" if ok else "NOT FOUND", s.last, file=sys.stderr)
        with open(out + ".partial", "w") as f:
            for fr, ev in sorted(s.events, key=lambda e: e[0]):
                f.write(f"{fr} {ev}\n")
        if not ok:
            break
    done = s.finish(60)
    if done is None:
        print("the goal was not reached", file=sys.stderr)
        done = s.last + 200
    s.events.append((done - 50, "-Right"))
    with open(out, "w") as f:
        f.write(f"# {scene} from its start to the goal, found by tools/trace_level_script.py.\n")
        f.write(f"#! done {done}\n")
        for fr, ev in sorted(s.events, key=lambda e: e[0]):
            f.write(f"{fr} {ev}\n")
    print(done)


if __name__ == "__main__":
    main()

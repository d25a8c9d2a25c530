"""Timing margins for the script finders: a try is kept only when it still works with each of
its own key events moved a few frames earlier or later, and with the whole script so far
jittered as tools/level_fairness.py jitters it (a person never presses on the very frame a
search found), so the scripts sit inside their windows rather than on an edge.

SPREAD (the environment's FIND_SPREAD, default 3 frames) is how far events are moved; 0 turns
the margin check off (the first try that works is kept). JITTERS (FIND_JITTERS, default 4) is
how many whole-script jitters a try must also pass.
"""
import os
import random

SPREAD = int(os.environ.get("FIND_SPREAD", "3"))
JITTERS = int(os.environ.get("FIND_JITTERS", "4"))
ASSISTS_ON = "assists on"  # a mark in a variant's events: that run plays with the jump assists on


def keeps_order(events):
    """Each key's presses and releases stay in their order, none two on one frame."""
    seen = {}
    for fr, ev in events:
        key = ev[1:] if ev[:1] in "+-" else None
        if key is None:
            continue
        if key in seen and fr <= seen[key]:
            return False
        seen[key] = fr
    return True


def jittered(events, rng, spread):
    """Every key event moved by -spread..+spread frames, each key's events kept in order."""
    out, last_of = [], {}
    for fr, ev in sorted(events, key=lambda e: e[0]):
        if ev[:1] not in "+-":
            out.append((fr, ev))
            continue
        f = max(1, fr + rng.randint(-spread, spread))
        if ev[1:] in last_of and f <= last_of[ev[1:]]:
            f = last_of[ev[1:]] + 1
        last_of[ev[1:]] = f
        out.append((f, ev))
    return out


def variants(events, n):
    """The script `events` with its own new events (index n on) moved by -SPREAD and +SPREAD,
    each alone and all together (a variant that would reorder a key's events is left out), the
    script as it stands with the jump assists on, and the whole script jittered JITTERS times
    (fixed seeds; every other one with the assists on)."""
    if SPREAD <= 0:
        return []
    old, new = list(events[:n]), list(events[n:])
    moves = [[(i, d)] for i in range(len(new)) for d in (-SPREAD, SPREAD)]
    if len(new) > 1:
        moves += [[(i, d) for i in range(len(new))] for d in (-SPREAD, SPREAD)]
    out = []
    for move in moves:
        moved = [list(e) for e in new]
        for i, d in move:
            moved[i][0] += d
        v = old + [tuple(e) for e in moved]
        if min(fr for fr, _ in v) >= 1 and keeps_order(sorted(v, key=lambda e: e[0])):
            out.append(v)
    # The try as it stands with the jump assists on (ASSISTS_ON marks it for the finder's run),
    # and every other jitter too.
    out.append(list(events) + [(0, ASSISTS_ON)])
    out += [jittered(events, random.Random(1000 + k), SPREAD) + ([(0, ASSISTS_ON)] if k % 2 else [])
            for k in range(JITTERS)]
    return out


def assists_of(events):
    """The events without the ASSISTS_ON mark, and whether it was there."""
    kept = [e for e in events if e[1] != ASSISTS_ON]
    return kept, len(kept) != len(events)

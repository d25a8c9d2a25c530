"""Timing margins for the script finders: a try is kept only when it still works with each of
its own key events moved a few frames earlier or later (a person never presses on the very
frame a search found), so the scripts sit inside their windows rather than on an edge.

SPREAD (the environment's FIND_SPREAD, default 3 frames) is how far each event is moved; 0
turns the margin check off (the first try that works is kept, as before).
"""
import os

SPREAD = int(os.environ.get("FIND_SPREAD", "3"))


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


def variants(events, n):
    """The script `events` with its own new events (index n on) moved by -SPREAD and +SPREAD,
    each alone and all together; a variant that would reorder a key's events is left out."""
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
    return out

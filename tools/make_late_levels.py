#!/usr/bin/env python3
"""Writes assets/maps/Level05.tmj, Level06.tmj and Level07.tmj from Level01's ground.

The three late levels keep Level01's ground, planks and pond and lay their own hazards and
pickups over it. World (x, y) to map pixels: px = (x + 20) * 64, py = (12 - y) * 64.
Run from the repository root: python3 tools/make_late_levels.py
"""
import copy
import json

BASE = "assets/maps/Level01.tmj"


def px(x, y):
    return (x + 20) * 64, (12 - y) * 64


def point(cls, name, x, y, props=None):
    X, Y = px(x, y)
    o = {"name": name, "type": cls, "rotation": 0, "visible": True, "point": True,
         "x": X, "y": Y, "width": 0, "height": 0}
    if props:
        o["properties"] = props
    return o


def rect(cls, name, x, y, w, h, props=None):
    X, Y = px(x - w / 2, y + h / 2)
    o = {"name": name, "type": cls, "rotation": 0, "visible": True,
         "x": X, "y": Y, "width": w * 64, "height": h * 64}
    if props:
        o["properties"] = props
    return o


def unlock(n):
    return [{"name": "EndLevelTrigger.levelToUnlock", "type": "int", "value": n}]


def build(name, extra, level_to_unlock, drop=()):
    m = json.load(open(BASE))
    play = [l for l in m["layers"] if l["name"] == "Play"][0]
    objs = [o for o in play["objects"] if o["name"] not in drop]
    goal = [o for o in objs if o["type"] == "Goal"][0]
    objs.remove(goal)
    goal = copy.deepcopy(goal)
    goal["properties"] = unlock(level_to_unlock)
    objs += extra + [goal]  # the goal stays after the hopper
    nid = 1
    for l in m["layers"]:
        l_objs = objs if l is play else l.get("objects", [])
        for o in l_objs:
            o["id"] = nid
            nid += 1
    play["objects"] = objs
    m["nextobjectid"] = nid
    with open(f"assets/maps/{name}.tmj", "w") as f:
        json.dump(m, f, indent=1)
        f.write("\n")


# Level05: spikes on every flat, a saw past the gap, a second flag before the end.
build("Level05", [
    point("Spikes", "Spikes Start", 5, 0.25),
    point("Spikes", "Spikes Hill Foot", 31, 0.25),
    point("Trap_SpinningSaw", "Saw Past The Gap", 66, 0.6),
    rect("CheckpointFlag", "Checkpoint 2", 63, 1.5, 0.2, 3),
    rect("HealthBox", "Health Before The Saw", 62.5, 0.4, 0.75, 0.75),
], 6)

# Level06: the same ground with its hazards moved closer to the landings.
build("Level06", [
    point("Spikes", "Spikes Start", 3, 0.25),
    point("Spikes", "Spikes Before The Pond", 30, 0.25),
    point("Trap_SpinningSaw", "Saw Before The Goal", 70, 0.6),
    rect("CheckpointFlag", "Checkpoint 2", 64, 1.5, 0.2, 3),
], 7)

# Level07, the demo tour: one of each platform and trap hanging above the path, the crates
# behind the start.
tour = []
x = -2.0
for cls in ["Plank_Waypoint", "Plank_Falling", "Plank_Crumbling", "Plank_Vanishing", "Plank_Appearing",
            "Plank_Swing", "Plank_Cross", "Trap_SpinningSaw", "Trap_CirclingSaw",
            "Trap_SwingArm", "Trap_Seesaw", "Deco_SpinningCoin"]:
    ground = 3.0 if 9 < x < 27 else 0.0  # the hill (and its slopes) stands 3 high
    reach = {"Trap_SwingArm": 2.0, "Trap_CirclingSaw": 1.2}.get(cls, 0.0)  # long arms hang higher
    tour.append(point(cls, cls.replace("_", " "), x, ground + 3.2 + reach))
    x += 3
tour.append(point("Level07_FrameRate", "Frame Rate", 0, 0))  # the frame-rate label, bottom centre
tour += [point("Box_Heavy", "Heavy Crate", -9, 0.5), point("Box_Locked", "Crate", -11, 0.5)]
build("Level07", tour, 7)

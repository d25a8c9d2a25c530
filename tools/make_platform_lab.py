#!/usr/bin/env python3
"""Writes the platform templates (assets/templates/Plank_*.json) and the test room "PlatformLab".

Every kind of platform stands in one row, a short walk apart, each low enough to jump onto
from the floor: a waypoint lift, a shuttle that carries the hopper as its child, a swinging
plank, a sinking plank, a falling plank, a crumbling plank with its broken pieces, a vanishing
plank and a bridge that is there only while the hopper is near it.
Run: python3 tools/make_platform_lab.py (after tools/make_platform_art.py for the pictures).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import box, ent, sprite, write_scene, write_template  # noqa: E402

Z = -2.0  # the play plane: the hopper stands at depth -2

PLANK = [3, 0.5]


def deck(art, layer="Ground", tag="platform", color=None, extra=None):
    """The solid part of a plank: picture and box collider."""
    return [box(PLANK), sprite(art, size=PLANK, order=3, color=color)] + (extra or [])


def zone(height=0.4, width=2.8):
    """A trigger just above a plank's top face: the hopper standing there is inside it. It lies
    on the Default layer, so no ray of the hopper stands on it."""
    return ent("Step Zone", [box([width, height], trigger=True)], layer="Default", pos=[0, 0.25 + height / 2, 0])


def kinematic():
    return {"type": "Body2D", "bodyType": "kinematic"}


# --- templates --------------------------------------------------------------------------------

def templates():
    # A waypoint platform: give it its own "localWaypoints" (offsets from where it stands).
    write_template("Plank_Waypoint", ent("Waypoint Plank", [
        kinematic(),
        *deck("plank_moving"),
        {"type": "PlatformController", "passengerMask": ["Player"], "localWaypoints": [[0, 0, 0], [0, 3, 0]],
         "speed": 2, "cyclic": False, "waitTime": 0.5, "easeAmount": 1},
    ], layer="Ground", tag="platform"))

    # A shuttle between two points that carries the hopper as its child. Its points are
    # children of the template root; an instance may point startPoint and endPoint elsewhere.
    write_template("Plank_Cross", ent("Shuttle Plank", [
        {"type": "MovePlatformCross", "objectToMove": "plank", "startPoint": "start", "endPoint": "end",
         "moveSpeedUp": 2, "moveSpeedDown": 2},
    ], [
        ent("Plank", [kinematic(), *deck("plank_moving"), {"type": "PlayerMoveWithPlayer"}],
            id="plank", layer="Ground", tag="platform"),
        ent("Start", id="start", pos=[0, 0, 0]),
        ent("End", id="end", pos=[4, 0, 0]),
    ]))

    # Swings along its own z axis, turned to point along the world's x; the deck is turned
    # back so that it faces the camera and its box lies in the play plane.
    write_template("Plank_Swing", ent("Swing Plank", [
        {"type": "MovingPlatfrom", "speed": 1.5, "maxDistance": 1.5},
    ], [
        ent("Deck", [kinematic(), *deck("plank_moving", color="#D8F0FF"), {"type": "PlayerMoveWithPlayer"}],
            layer="Ground", tag="platform", rotation=[0, -90, 0]),
    ], rotation=[0, 90, 0]))

    # Sinks to its low point while the hopper stands on it, rises back to its high point after.
    write_template("Plank_Sinking", ent("Sinking Plank", children=[
        ent("Plank", [kinematic(), *deck("plank_sinking"), {"type": "PlayerMoveWithPlayer"},
                      {"type": "PlatformContactToDown", "startPoint": "low", "endPoint": "high",
                       "moveSpeedUp": 2, "moveSpeedDown": 1.5}],
            [zone()], layer="Ground", tag="platform"),
        ent("Low", id="low", pos=[0, -1.5, 0]),
        ent("High", id="high", pos=[0, 0, 0]),
    ]))

    # Held in place by frozen constraints until the hopper steps on it; then it falls.
    write_template("Plank_Falling", ent("Falling Plank", [
        {"type": "Body2D", "bodyType": "dynamic", "mass": 2, "freezeX": True, "freezeY": True,
         "freezeRotation": True},
        *deck("plank_falling"),
        {"type": "PlatformDown", "rigid": "fallingPlank"},
    ], [zone()], id="fallingPlank", layer="Ground", tag="platform"))

    # Breaks into three pieces a moment after the hopper steps on it.
    pieces = [ent("Piece %d" % i, [
        {"type": "Body2D", "bodyType": "dynamic", "mass": 0.5},
        box([0.9, 0.45]),
        sprite("plank_piece_%d" % i, size=[1, 0.5], order=3),
        {"type": "FadeAway", "lifetime": 1.2, "rise": 0, "grow": 0},
    ], layer="Default", pos=[i - 1, 0, 0]) for i in range(3)]
    write_template("Plank_Crumbling", ent("Crumbling Plank", children=[
        ent("Plank", [kinematic(), *deck("plank_crumbling"),
                      {"type": "brokenPlatform_A", "flipTime": 0.8, "BroksPlatform": "pieces"}],
            [zone()], layer="Ground", tag="platform"),
        ent("Broken Pieces", children=pieces, id="pieces", active=False),
    ]))

    # Gone a moment after the hopper steps on it.
    write_template("Plank_Vanishing", ent("Vanishing Plank", [
        kinematic(),
        *deck("plank_crumbling", color="#E8D8FF"),
        {"type": "brokenPlatform_B", "flipTime": 1.0},
    ], [zone()], layer="Ground", tag="platform"))

    # A bridge that is there only while the hopper is inside the zone around it.
    write_template("Plank_Appearing", ent("Appearing Bridge", [
        box([8, 5], trigger=True),
        {"type": "DisableEnableCollider", "EnebleDisableObject": "bridge"},
    ], [
        ent("Bridge", [box([4, 0.5]), sprite("plank_moving", size=[4, 0.5], order=3, color="#FFFFFFCC")],
            id="bridge", layer="Ground", tag="platform", pos=[0, -0.75, 0]),
    ], layer="Default"))


# --- the room ---------------------------------------------------------------------------------

def ground(name, x0, x1, top, depth=4):
    """A block of ground with grass on top, from x0 to x1, `depth` units deep."""
    w = x1 - x0
    cx, cy = x0 + w / 2, top - depth / 2
    tiles = []
    for i in range(int(w)):
        tiles.append(ent("Grass", [sprite("tile_ground", size=[1.02, 1.02], order=1)],
                         pos=[x0 + i + 0.5 - cx, top - 0.5 - cy, 0]))
        for d in range(1, depth):
            tiles.append(ent("Dirt", [sprite("tile_dirt", size=[1.02, 1.02], order=0)],
                             pos=[x0 + i + 0.5 - cx, top - 0.5 - d - cy, 0]))
    deep = ent("Deep Dirt", [{"type": "Shape", "kind": "rectangle", "size": [w + 0.02, 20], "color": "#7A4527",
                              "order": -1}], pos=[0, -depth / 2 - 10 + 0.02, 0])
    return ent(name, [box([w, depth])], tiles + [deep], layer="Ground", tag="ground", pos=[cx, cy, Z])


def placed(template, name, x, y, comps=None):
    e = {"template": template, "name": name, "position": [x, y, Z]}
    if comps:
        e["components"] = comps
    return e


def room():
    platforms = [
        # Every plank's underside is above the hopper's head (0.8) where it stands on the floor:
        # planks that carry the hopper as their child take it along from any touch, a side one too.
        # Rides up and to the right, waits, and comes back.
        placed("Plank_Waypoint", "Lift", 1.5, 1.25, [{"type": "PlatformController",
                                                      "localWaypoints": [[0, 0, 0], [4, 2, 0]], "speed": 2,
                                                      "waitTime": 1, "easeAmount": 1}]),
        placed("Plank_Cross", "Shuttle", 11, 1.25),
        placed("Plank_Swing", "Swing", 20, 1.25),
        placed("Plank_Sinking", "Sinking", 26, 2.25),
        placed("Plank_Falling", "Falling", 31, 1.75),
        placed("Plank_Crumbling", "Crumbling", 36, 1.25),
        placed("Plank_Vanishing", "Vanishing", 40.5, 1.25),
        placed("Plank_Appearing", "Appearing", 46, 0.5),
    ]
    entities = [
        # The run counters, camera, sound bank, level manager and both HUD layouts.
        {"template": "LevelKit"},
        {"template": "Level01_Scenery"},
        ent("Room", children=[
            placed("Wall", "Left Edge", -12.5, 5),
            ground("Floor West", -20, 44, 0),
            ground("Pit Floor", 44, 48, -2, depth=2),
            ground("Floor East", 48, 70, 0),
            placed("Wall", "Right Edge", 60.5, 5),
        ]),
        # The platforms tick as carriers, before the hopper, whatever the order here.
        ent("Platforms", children=platforms),
        {"template": "Hopper"},
    ]
    write_scene("PlatformLab", entities)


def main():
    templates()
    room()


if __name__ == "__main__":
    main()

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
from scenekit import box, ent, sound, sprite, write_scene, write_template  # noqa: E402
from make_level01 import Z, ground, layout, player, scenery, wall  # noqa: E402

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

def retitle(e, old, new):
    for c in e.get("components", []):
        if c.get("type") == "TextLabel" and c.get("text") == old:
            c["text"] = new
    for k in e.get("children", []):
        retitle(k, old, new)
    return e


def room():
    sounds = [("Theme", "Theme", 0.5, True), ("CheckPoint", "CheckPoint", 0.9, False),
              ("PlayerJump", "PlayerJump", 0.6, False), ("PlayerDeathContact", "PlayerDeathContact", 0.9, False),
              ("HealthBox", "HealthBox", 0.9, False), ("PlayerEnemyContact", "PlayerEnemyContact", 0.8, False),
              ("PlayerCherryContact", "PlayerCherryContact", 0.7, False)]
    bank = {"type": "AudioManager", "sound": [{"ClipName": n, "clip": c, "volume": v, "pitch": 1, "loop": l,
                                               "PlayOnAwake": False} for n, c, v, l in sounds]}
    manager = {"type": "ManagerGame", "restartDelay": 1.0, "playerscript": "player", "PlayerOld": "player",
               "audioManager": "bank", "Game": "go", "LiveText": "livesA", "LiveTextB": "livesB"}
    for s in ("A", "B"):
        suffix = "" if s == "A" else "B"
        for f in ("completedLevelUI", "Death", "Reset", "StartGameUI", "LoadingScene"):
            manager[f + suffix] = f + s
        manager["G_UI" + suffix] = "G_UI" + s

    def at(template, name, x, y, comps=None, children=None):
        e = {"template": template, "name": name, "position": [x, y, Z]}
        if comps:
            e["components"] = comps
        if children:
            e["children"] = children
        return e

    platforms = [
        # Every plank's underside is above the hopper's head (0.8) where it stands on the floor:
    # planks that carry the hopper as their child take it along from any touch, a side one too.
    # Rides up and to the right, waits, and comes back.
        at("Plank_Waypoint", "Lift", 1.5, 1.25, [{"type": "PlatformController",
                                                  "localWaypoints": [[0, 0, 0], [4, 2, 0]], "speed": 2,
                                                  "waitTime": 1, "easeAmount": 1}]),
        at("Plank_Cross", "Shuttle", 11, 1.25),
        at("Plank_Swing", "Swing", 20, 1.25),
        at("Plank_Sinking", "Sinking", 26, 2.25),
        at("Plank_Falling", "Falling", 31, 1.75),
        at("Plank_Crumbling", "Crumbling", 36, 1.25),
        at("Plank_Vanishing", "Vanishing", 40.5, 1.25),
        at("Plank_Appearing", "Appearing", 46, 0.5),
    ]

    entities = [
        ent("Run Counters", [{"type": "ManagerNummers", "live": 5, "xPos": -5.0, "yPos": 0.7}], id="run"),
        ent("Room Camera", [{"type": "CameraFollow", "target": "player", "verticalOffset": 1.8, "lookAheadDstX": 1.5,
                             "lookSmoothTimeX": 0.4, "verticalSmoothTime": 0.15, "focusAreaSize": [2, 3]}],
            id="cam", tag="MainCamera", pos=[-5, 1.5, -10],
            children=[ent("Lens", [{"type": "Camera", "fieldOfView": 60, "backgroundColor": "#5FB8FF", "farClip": 200},
                                   {"type": "Listener"}], id="lens")]),
        ent("Layout", [{"type": "NativeResolution", "PortraitObject": "portrait", "LandscapeObject": "landscape",
                        "cam": "lens"}]),
        ent("Sound Bank", [bank], id="bank"),
        ent("Go", [sound("CheckPoint", 0.6, on_activate=True, pitch=1.5)], id="go", active=False),
        ent("Click", [sound("ButtonClick", 0.8)], id="Click"),
        ent("Level Manager", [manager], id="manager"),
        scenery(),
        ent("Room", children=[
            wall("Left Edge", -12.5, 5, 20),
            ground("Floor West", -20, 44, 0),
            ground("Pit Floor", 44, 48, -2, depth=2),
            ground("Floor East", 48, 70, 0),
            wall("Right Edge", 60.5, 5, 20),
        ]),
        # The platforms tick as carriers, before the hopper, whatever the order here.
        ent("Platforms", children=platforms),
        player(),
        retitle(layout("Layout Landscape", "A", False, "landscape"), "Level 1", "Platform Lab"),
        retitle(layout("Layout Portrait", "B", True, "portrait"), "Level 1", "Platform Lab"),
    ]
    write_scene("PlatformLab", entities)


def main():
    templates()
    room()


if __name__ == "__main__":
    main()

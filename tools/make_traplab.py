#!/usr/bin/env python3
"""Writes the trap and box templates and the test room "TrapLab" (not in the build order).

Templates (assets/templates/):
  Trap_SwingArm        an arm with a spiked ball that swings out clockwise and back (PascaRotate)
  Trap_SwingArmMirror  the same, counter-clockwise (PascaRotate1)
  Trap_Seesaw          the swing: a plank on a trestle that rocks to and fro (Hhojdacka)
  Trap_CirclingSaw     a saw blade going round an ellipse (CircleMoving, spinning by RotateObject)
  Trap_SpinningSaw     a saw blade spinning in place, half sunk in the floor (RotateObject)
  Deco_SpinningCoin    a star coin spinning about the view axis (RotationLetter)
  Box_Locked           a light crate that keeps its x until grabbed (boxpull mode 0)
  Box_Heavy            a heavy crate, light while grabbed (boxpull mode 1)

The room: the hopper starts between a crate in the left corner and a ledge too high to jump
onto. Pull the crate out of the corner (E, held), hop over it, push it to the ledge and jump
with it onto the ledge; then drop to the floor, push the heavy crate a little, and pass the
two swinging arms, the swing, the circling saw and the spinning saw. Coins spin overhead.
The level kit (run counters, camera, sound bank, level manager, both HUD layouts), the hopper
and the backdrop are the shared templates LevelKit, Hopper and Level01_Scenery, copied into the
room with its own changes: an orthographic lens, an on-screen grab button in each HUD, the
hopper's grab ray, and the room's name on the start banners.
Run: python3 tools/make_traplab.py
"""

import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import ASSETS, call, ent, image, sprite, ui, write_scene, write_template  # noqa: E402

Z = -2.0  # the play plane: the hopper stands at depth -2


def kit_template(name):
    """A shared template's entity, to copy into the room."""
    with open(os.path.join(ASSETS, "templates", name + ".json")) as f:
        return json.load(f)["entity"]


def tiles_relative(tiles, origin):
    for t in tiles:
        t["position"] = [round(t["position"][0] - origin[0], 4), round(t["position"][1] - origin[1], 4), 0]
    return tiles


def ground(name, x0, x1, top, depth=4):
    """A block of ground with grass on top, from x0 to x1, `depth` units deep."""
    w = x1 - x0
    tiles = []
    for i in range(int(w)):
        tiles.append(ent("Grass", [sprite("tile_ground", size=[1.02, 1.02], order=1)],
                         pos=[x0 + i + 0.5, top - 0.5, Z]))
        for d in range(1, depth):
            tiles.append(ent("Dirt", [sprite("tile_dirt", size=[1.02, 1.02], order=0)],
                             pos=[x0 + i + 0.5, top - 0.5 - d, Z]))
    deep = ent("Deep Dirt", [{"type": "Shape", "kind": "rectangle", "size": [w + 0.02, 20], "color": "#7A4527",
                              "order": -1}], pos=[0, -depth / 2 - 10 + 0.02, 0])
    return ent(name, [{"type": "BoxCollider", "size": [w, depth]}],
               tiles_relative(tiles, (x0 + w / 2, top - depth / 2)) + [deep],
               layer="Ground", tag="ground", pos=[x0 + w / 2, top - depth / 2, Z])

ARM_PIVOT_PX = 16     # the ring of trap_arm.png, from the top of its 288 px
ARM_BALL_PX = 258     # the ball's centre
ARM_H_PX = 288


def circle(radius, trigger=True):
    c = {"type": "CircleCollider", "radius": radius}
    if trigger:
        c["isTrigger"] = True
    return c


def box_collider(size):
    return {"type": "BoxCollider", "size": size}


# --- templates ---------------------------------------------------------------------------

def swing_arm(mirror):
    """The arm hangs from its mount; the mount's entity is the pivot."""
    ball_y = -(ARM_BALL_PX - ARM_PIVOT_PX) / 64.0
    rotator = {"type": "PascaRotate1" if mirror else "PascaRotate", "objectToMove": "arm",
               "moveSpeedUp": 10, "moveSpeedDown": 20}
    arm = ent("Arm", [sprite("trap_arm", size=[1, ARM_H_PX / 64.0], order=2,
                             pivot=[0.5, 1 - ARM_PIVOT_PX / ARM_H_PX])], [
        ent("Spiked Ball", [circle(0.42)], tag="Enemy", layer="Enemy", pos=[0, round(ball_y, 4), 0]),
    ], id="arm")
    return ent("Swing Arm Mirror" if mirror else "Swing Arm",
               [sprite("trap_mount", size=[1.5, 0.5], order=3), rotator], [arm])


def seesaw():
    plank = ent("Plank", [box_collider([4, 0.3]), sprite("seesaw_plank", size=[4, 0.4], order=2),
                          {"type": "Hhojdacka", "Speed": 5, "times": 5}],
                layer="Ground", tag="ground", pos=[0, 1.0, 0])
    return ent("Seesaw", [], [
        ent("Trestle", [sprite("seesaw_stand", size=[1.2, 1.0], order=1)], pos=[0, 0.5, 0.05]),
        plank,
    ])


def circling_saw():
    return ent("Circling Saw", [sprite("saw", size=[1.25, 1.25], order=3), circle(0.52),
                                {"type": "CircleMoving", "speed": 2, "width": 1.5, "height": 1.6, "zMove": 0},
                                {"type": "RotateObject", "z": -8}, {"type": "Saw_Rotate"}],
               tag="Enemy", layer="Enemy")


def spinning_saw():
    return ent("Spinning Saw", [sprite("saw", size=[1.25, 1.25], order=0), circle(0.52),
                                {"type": "RotateObject", "z": -6}, {"type": "Saw_Rotate"}],
               tag="Enemy", layer="Enemy")


def spinning_coin():
    return ent("Spinning Coin", [sprite("coin", size=[0.6, 0.6], order=4), {"type": "RotationLetter", "velocity": 5},
                                 {"type": "ScoreScript"}])


def crate(heavy):
    pull = {"type": "boxpull", "mode": 1, "defaultMass": 2, "imovableMass": 60} if heavy else \
        {"type": "boxpull", "mode": 0}
    return ent("Heavy Crate" if heavy else "Crate", [
        sprite("crate_heavy" if heavy else "crate", size=[1, 1], order=3),
        box_collider([1, 1]),
        {"type": "Body2D", "bodyType": "dynamic", "mass": 2, "freezeRotation": True},
        {"type": "FixedJoint", "enabled": False},
        pull,
    ], tag="pushable", layer="Ground")


def templates():
    write_template("Trap_SwingArm", swing_arm(False))
    write_template("Trap_SwingArmMirror", swing_arm(True))
    write_template("Trap_Seesaw", seesaw())
    write_template("Trap_CirclingSaw", circling_saw())
    write_template("Trap_SpinningSaw", spinning_saw())
    write_template("Deco_SpinningCoin", spinning_coin())
    write_template("Box_Locked", crate(False))
    write_template("Box_Heavy", crate(True))


# --- the room ------------------------------------------------------------------------------

START_X = -8.0


def hopper():
    p = kit_template("Hopper")
    p["position"] = [START_X, 0.7, Z]
    # The shared hopper carries its grab switched off; the room switches it on.
    p["components"] = [c for c in p["components"] if c.get("type") != "playerpush"]
    p["components"].append({"type": "playerpush", "distance": 1, "boxMask": ["Ground"]})
    return p


def level_kit():
    """The shared kit with the room's changes (see the top of this file)."""
    kit = kit_template("LevelKit")

    def walk(e):
        name = e.get("name", "")
        if name in ("HUDA", "HUDB"):
            portrait = name == "HUDB"
            r = (0.74, 0.69, 0.86, 0.83) if portrait else (0.73, 0.7, 0.85, 0.96)
            e["children"].append(ui("Grab Button" + name[-1], r, [image("button_grab"), {
                "type": "Button", "pressedColor": "#B0B0B0",
                "onPress": [call("player", "playerpush", "Grab")],
                "onRelease": [call("player", "playerpush", "NoGrab")]}]))
        for c in e.get("components", []):
            if c.get("type") == "ManagerNummers":
                c["xPos"] = START_X
            if c.get("type") == "Camera":
                # Orthographic: the locked crate is held at z = 0 while the play plane is z = -2,
                # which a perspective lens would show as a jump in size.
                c.pop("fieldOfView", None)
                c["orthographic"] = True
                c["orthographicSize"] = 5.5
            if c.get("type") == "TextLabel" and c.get("text") == "Get ready!":
                c["text"] = "Trap Lab"
            if c.get("type") == "TextLabel" and c.get("text") == "Hop to the goal post":
                c["text"] = "E grabs a crate"
        if name == "Level Camera":
            e["position"] = [START_X, 1.5, -10]
        for k in e.get("children", []):
            walk(k)
    walk(kit)
    return kit["children"]


def place(template, name, x, y, **extra):
    e = {"template": template, "name": name, "position": [x, y, Z]}
    e.update(extra)
    return e


def room():
    coins = [(-4, 3.5), (5, 4.5), (7, 4.5), (26, 5.0), (33, 4.6), (47, 4.2)]
    entities = [
        *level_kit(),
        kit_template("Level01_Scenery"),
        ent("Room", children=[
            ground("Left Block", -17, -12, 7, depth=11),
            ground("Corner Floor", -12, 2, 0),
            ground("Ledge", 2, 12, 1.6, depth=6),
            ground("Trap Floor", 12, 56, 0),
            ground("Right Block", 56, 61, 7, depth=11),
            place("Box_Locked", "Crate", -11.5, 0.5),
            place("Box_Heavy", "Heavy Crate", 12.5, 0.5),
            place("Trap_SwingArm", "Swing Arm", 23, 4.4),
            place("Trap_SwingArmMirror", "Swing Arm Mirror", 30, 4.4),
            place("Trap_Seesaw", "Seesaw", 37, 0),
            place("Trap_CirclingSaw", "Circling Saw", 44, 2.3),
            place("Trap_SpinningSaw", "Spinning Saw", 50, 0.15),
            *[place("Deco_SpinningCoin", "Coin %d" % (i + 1), x, y) for i, (x, y) in enumerate(coins)],
        ]),
        hopper(),
    ]
    write_scene("TrapLab", copy.deepcopy(entities))


def main():
    templates()
    room()


if __name__ == "__main__":
    main()

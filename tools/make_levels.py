#!/usr/bin/env python3
"""Writes assets/maps/Level02.tmj .. Level04.tmj and their scenery templates.

Each level is a row of ground spans over the meadow tileset, laid out in world units
(x = column - 20, the ground's top row 12 is y = 0), with the level's objects placed by
template. Run from the repository root: python3 tools/make_levels.py
"""
import copy
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAPS = os.path.join(ROOT, "assets", "maps")
TEMPLATES = os.path.join(ROOT, "assets", "templates")
OX, OY = -20, 12
W, H = 110, 28
PX = 64


def px(x, y):
    return (x - OX) * PX, (OY - y) * PX


class Level:
    def __init__(self, name, unlock, scenery):
        self.name = name
        self.unlock = unlock
        self.scenery = scenery
        self.ground = [0] * (W * H)
        self.planks = [0] * (W * H)
        self.objects = []
        self.next_id = 1

    # Ground from world x0 (inclusive) to x1 (exclusive), top surface at world y `top`.
    def solid(self, x0, x1, top=0):
        r0 = OY - top
        for x in range(x0, x1):
            c = x - OX
            for r in range(r0, H):
                self.ground[r * W + c] = 1 if r == r0 else 2

    # A one-way plank strip whose top is at world y `top`.
    def plank(self, x0, x1, top):
        r = OY - top
        for x in range(x0, x1):
            c = x - OX
            self.planks[r * W + c] = 5 if x == x0 else (7 if x == x1 - 1 else 6)

    def obj(self, kind, x, y, w=None, h=None, name=None, props=None):
        o = {"id": self.next_id, "name": name or kind, "type": kind, "rotation": 0, "visible": True}
        self.next_id += 1
        if w is None:
            o["point"] = True
            o["x"], o["y"] = px(x, y)
            o["width"] = o["height"] = 0
        else:
            cx, cy = px(x, y)
            o["x"], o["y"] = cx - w * PX / 2, cy - h * PX / 2
            o["width"], o["height"] = w * PX, h * PX
        if props:
            o["properties"] = [{"name": k, "type": t, "value": v} for k, (t, v) in props.items()]
        self.objects.append(o)
        return o

    def cherry(self, x, y=0.6):
        self.obj("Cherry", x, y, 0.6, 0.6)

    def cherries(self, x0, n, step=1.0, y=0.6):
        for i in range(n):
            self.cherry(x0 + i * step, y)

    def write(self, hopper_and_goal):
        layers = [
            {"id": 1, "name": "Level", "type": "objectgroup", "draworder": "topdown", "opacity": 1,
             "visible": True, "x": 0, "y": 0, "properties": [{"name": "depth", "type": "float", "value": 0}],
             "objects": []},
            {"id": 2, "name": "Ground", "type": "tilelayer", "width": W, "height": H, "x": 0, "y": 0,
             "opacity": 1, "visible": True, "data": self.ground,
             "properties": [{"name": "physicsLayer", "type": "string", "value": "Ground"},
                            {"name": "tag", "type": "string", "value": "ground"},
                            {"name": "order", "type": "int", "value": 1}]},
            {"id": 3, "name": "Planks", "type": "tilelayer", "width": W, "height": H, "x": 0, "y": 0,
             "opacity": 1, "visible": True, "data": self.planks,
             "properties": [{"name": "physicsLayer", "type": "string", "value": "Through"},
                            {"name": "tag", "type": "string", "value": "Through"},
                            {"name": "order", "type": "int", "value": 2}]},
            {"id": 4, "name": "Play", "type": "objectgroup", "draworder": "topdown", "opacity": 1,
             "visible": True, "x": 0, "y": 0, "objects": []},
        ]
        kit = {"id": 1000, "name": "kit", "type": "LevelKit", "rotation": 0, "visible": True, "point": True,
               "width": 0, "height": 0}
        kit["x"], kit["y"] = px(0, 0)
        scen = dict(kit, id=1001, name="scenery", type=self.scenery)
        layers[0]["objects"] = [kit, scen]
        # Edges, the death zone under every gap, then the hopper and the goal last.
        self.obj("Wall", -13.5, 8, 1, 20, name="Left Edge")
        self.obj("Wall", 87.5, 8, 1, 20, name="Right Edge")
        self.obj("DeathZone", 30, -10, 200, 4, name="Death Zone")
        self.obj("Hopper", -5, 0.7, name="Hopper")
        gx = hopper_and_goal
        self.obj("Goal", gx, 0, 1.2, 4, name="Goal",
                 props={"EndLevelTrigger.levelToUnlock": ("int", self.unlock)})
        layers[3]["objects"] = self.objects
        m = {"type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
             "renderorder": "right-down", "width": W, "height": H, "tilewidth": PX, "tileheight": PX,
             "infinite": False, "nextlayerid": 5, "nextobjectid": 1002, "compressionlevel": -1,
             "properties": [{"name": "originX", "type": "float", "value": OX},
                            {"name": "originY", "type": "float", "value": OY},
                            {"name": "depth", "type": "float", "value": -2.0}],
             "tilesets": [{"firstgid": 1, "source": "meadow.tsj"}], "layers": layers}
        with open(os.path.join(MAPS, self.name + ".tmj"), "w") as f:
            json.dump(m, f, indent=1)
            f.write("\n")


def scenery(name, sky, hills):
    """The meadow backdrop under the level's own light: the sky and hills tinted."""
    with open(os.path.join(TEMPLATES, "Level01_Scenery.json")) as f:
        t = json.load(f)
    t = copy.deepcopy(t)
    t["entity"]["name"] = name.replace("_", " ")
    for ch in t["entity"].get("children", []):
        for c in ch.get("components", []):
            if c.get("type") == "Sprite":
                c["color"] = sky if c.get("image", "").startswith("sky") else hills
    with open(os.path.join(TEMPLATES, name + ".json"), "w") as f:
        json.dump(t, f, indent=2)
        f.write("\n")


def level02():
    """Planks: a falling plank over a harmless ditch, then over a pit; a moving plank; crumbling planks."""
    L = Level("Level02", 3, "Level02_Scenery")
    L.solid(-14, 14)
    L.cherries(-2, 3, 2)
    # Teach: a falling plank over a shallow ditch (a fall costs nothing, hop out).
    L.solid(14, 19, -2)
    L.obj("Plank_Falling", 16.5, -0.25)
    L.cherries(15.5, 3, 1, 0.8)
    L.solid(19, 27)
    # Test: vanishing planks over a pit (the falling plank's template names its body by id,
    # so a level holds one of them).
    L.obj("Plank_Vanishing", 29.5, 0.25)
    L.cherries(28.5, 3, 1, 1.2)
    L.obj("Plank_Vanishing", 34.5, 0.25)
    L.solid(37, 46)
    L.obj("CheckpointFlag", 39, 0.45, 0.2, 3, name="Checkpoint")
    L.obj("HealthBox", 42, 0.6, 0.75, 0.75, name="Health Box")
    # A moving plank across a wide pit.
    L.obj("Plank_Waypoint", 47.5, -0.25, name="Ferry",
          props={"PlatformController.localWaypoints": ("string", "[[0, 0, 0], [7, 0, 0]]"),
                 "PlatformController.speed": ("float", 3.0),
                 "PlatformController.waitTime": ("float", 0.6)})
    L.cherries(48, 5, 1.4, 1.0)
    L.solid(56, 62)
    # Crumbling planks: keep running.
    L.obj("Plank_Crumbling", 63.5, -0.25)
    L.obj("Plank_Crumbling", 66.5, -0.25)
    L.cherries(63, 5, 1.0, 0.8)
    L.solid(68, 90)
    L.cherries(72, 3, 1.5)
    L.write(80)
    return L


def level03():
    """Enemies: a patrolling beetle on open ground, a flower between pits, a cannon's bombs."""
    L = Level("Level03", 4, "Level03_Scenery")
    L.solid(-14, 12)
    L.cherries(-2, 3, 2)
    # Teach: one beetle on open ground, jumped over.
    L.obj("Enemy_Patrol", 7, 0, name="Beetle 1")
    L.cherries(6, 3, 1, 2.6)
    # A pit, then a flower snapping on the far side.
    L.solid(15, 40)
    L.obj("Enemy_Flower", 21, 0, name="Flower")
    L.cherries(20, 3, 1, 3.0)
    L.obj("Enemy_Patrol", 29, 0, name="Beetle 2")
    L.obj("CheckpointFlag", 34, 0.45, 0.2, 3, name="Checkpoint")
    L.obj("HealthBox", 37, 0.6, 0.75, 0.75, name="Health Box")
    # Test: a pit, the cannon firing along the ground, a beetle under its bombs.
    L.solid(43, 90)
    L.obj("Enemy_Patrol", 50, 0, name="Beetle 3")
    L.obj("Enemy_BombLauncher", 60, 0, name="Cannon")
    L.cherries(44, 4, 1.5)
    L.cherries(62, 6, 1.5)
    L.write(80)
    return L


def level04():
    """Traps: a saw on the ground, a saw circling over it, swinging arms, then all of them at once."""
    L = Level("Level04", 5, "Level04_Scenery")
    L.solid(-14, 10)
    L.cherries(-2, 3, 2)
    # Teach: a spinning saw alone, jumped over.
    L.obj("Trap_SpinningSaw", 5, 0.15, name="Saw 1")
    L.cherries(4, 3, 1, 2.6)
    L.solid(13, 40)
    L.obj("Trap_CirclingSaw", 19, 2.3, name="Circling Saw 1")
    L.obj("Trap_SwingArm", 27, 4.4, name="Swing Arm 1")
    L.cherries(24, 6, 1)
    L.obj("CheckpointFlag", 33, 0.45, 0.2, 3, name="Checkpoint")
    L.obj("HealthBox", 36, 0.6, 0.75, 0.75, name="Health Box")
    # Test: the traps in a row after a pit.
    L.solid(43, 90)
    L.obj("Trap_SpinningSaw", 48, 0.15, name="Saw 2")
    L.obj("Trap_SwingArmMirror", 55, 4.4, name="Swing Arm 2")
    L.obj("Trap_CirclingSaw", 62, 2.3, name="Circling Saw 2")
    L.obj("Trap_SpinningSaw", 68, 0.15, name="Saw 3")
    L.cherries(44, 3, 1.5)
    L.cherries(70, 6, 1.5)
    L.write(80)
    return L


if __name__ == "__main__":
    scenery("Level02_Scenery", "#FFD8B0", "#D8B0A0")
    level02()
    scenery("Level03_Scenery", "#C8E0FF", "#A8C8B0")
    level03()
    scenery("Level04_Scenery", "#D0C0E8", "#9898B8")
    level04()

#!/usr/bin/env python3
"""Writes assets/maps/Level05.tmj, Level06.tmj and Level07.tmj, their backdrops and the few
templates only they use.

Level05 and Level06 are the hardest two: they put together what Level01 to Level04 teach one at
a time (planks that carry the hopper over spikes, beetles riding planks, a barrel arena, a
corridor of traps, crates to push and climb), each with two checkpoints. Level07 is the demo
tour: every object of the game once, in a row.

Layouts are in world units: x = column - 20, a cell whose top is at y = t is row 12 - t.
Run from the repository root: python3 tools/make_late_levels.py
"""
import copy
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAPS = os.path.join(ROOT, "assets", "maps")
TEMPLATES = os.path.join(ROOT, "assets", "templates")
OX, OY = -20, 12
H = 28
PX = 64
GRASS, DIRT, SLOPE_UP, SLOPE_DOWN = 1, 2, 3, 4
PLANK_L, PLANK_M, PLANK_R = 5, 6, 7


def px(x, y):
    return (x - OX) * PX, (OY - y) * PX


class Level:
    def __init__(self, name, unlock, scenery, width):
        self.name, self.unlock, self.scenery, self.W = name, unlock, scenery, width
        self.ground = [0] * (width * H)
        self.ledge = [0] * (width * H)  # drawn half a cell higher (the layer's offset)
        self.planks = [0] * (width * H)
        self.objects = []
        self.back = []  # objects on the depth-0 layer, behind the path
        self.next_id = 1
        self.end_x = OX + width - 3

    def _fill(self, layer, x, top_row, top_tile):
        c = x - OX
        for r in range(top_row, H):
            layer[r * self.W + c] = top_tile if r == top_row else DIRT

    # Ground from world x0 (inclusive) to x1 (exclusive), its top at world y `top`.
    def solid(self, x0, x1, top=0, ledge=False):
        for x in range(x0, x1):
            self._fill(self.ledge if ledge else self.ground, x, OY - top, GRASS)

    # A slope from x0 over n cells, climbing one a cell from `top` (n < 0: falling towards +x).
    def ramp(self, x0, top, n):
        for i in range(abs(n)):
            if n > 0:
                self._fill(self.ground, x0 + i, OY - (top + i) - 1, SLOPE_UP)
            else:
                self._fill(self.ground, x0 + i, OY - (top - i), SLOPE_DOWN)

    def plank(self, x0, x1, top, ledge=False):
        r = OY - top
        layer = self.ledge if ledge else self.planks
        for x in range(x0, x1):
            layer[r * self.W + x - OX] = PLANK_L if x == x0 else (PLANK_R if x == x1 - 1 else PLANK_M)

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

    def cherries(self, x0, n, step=1.0, y=0.6):
        for i in range(n):
            self.obj("Cherry", x0 + i * step, y, 0.6, 0.6)

    def spikes(self, x0, x1, floor):
        """A row of spike strips (1.8 wide each) on the floor from x0 to x1."""
        x = x0 + 0.9
        while x <= x1 - 0.9 + 1e-6:
            self.obj("Spikes", x, floor + 0.25, name="Spikes")
            x += 1.8

    def spike_pit(self, x0, x1, floor=-2):
        self.solid(x0, x1, floor)
        self.spikes(x0, x1, floor)

    def ferry(self, x, y, dx, dy, speed=3.0, wait=0.6, kind="Plank_Waypoint", name="Ferry"):
        self.obj(kind, x, y, name=name,
                 props={"PlatformController.localWaypoints": ("string", f"[[0, 0, 0], [{dx}, {dy}, 0]]"),
                        "PlatformController.speed": ("float", speed),
                        "PlatformController.waitTime": ("float", wait)})

    def checkpoint(self, x, y=0, name="Checkpoint"):
        self.obj("CheckpointFlag", x, y + 0.45, 0.2, 3, name=name)

    def write(self, goal_x, goal_y=0, hopper="Hopper", hopper_props=None, grab_buttons=False):
        W = self.W
        layers = [
            {"id": 1, "name": "Level", "type": "objectgroup", "draworder": "topdown", "opacity": 1,
             "visible": True, "x": 0, "y": 0, "properties": [{"name": "depth", "type": "float", "value": 0}],
             "objects": []},
            {"id": 2, "name": "Ground", "type": "tilelayer", "width": W, "height": H, "x": 0, "y": 0,
             "opacity": 1, "visible": True, "data": self.ground,
             "properties": [{"name": "physicsLayer", "type": "string", "value": "Ground"},
                            {"name": "tag", "type": "string", "value": "ground"},
                            {"name": "order", "type": "int", "value": 1}]},
            {"id": 3, "name": "Ledges", "type": "tilelayer", "width": W, "height": H, "x": 0, "y": 0,
             "offsetx": 0, "offsety": -PX / 2,
             "opacity": 1, "visible": True, "data": self.ledge,
             "properties": [{"name": "physicsLayer", "type": "string", "value": "Ground"},
                            {"name": "tag", "type": "string", "value": "ground"},
                            {"name": "order", "type": "int", "value": 1}]},
            {"id": 4, "name": "Planks", "type": "tilelayer", "width": W, "height": H, "x": 0, "y": 0,
             "opacity": 1, "visible": True, "data": self.planks,
             "properties": [{"name": "physicsLayer", "type": "string", "value": "Through"},
                            {"name": "tag", "type": "string", "value": "Through"},
                            {"name": "order", "type": "int", "value": 2}]},
            {"id": 5, "name": "Play", "type": "objectgroup", "draworder": "topdown", "opacity": 1,
             "visible": True, "x": 0, "y": 0, "objects": []},
        ]
        if not any(self.ledge):
            del layers[2]
        kit = {"id": 100000, "name": "kit", "type": "LevelKit", "rotation": 0, "visible": True, "point": True,
               "width": 0, "height": 0}
        kit["x"], kit["y"] = px(0, 0)
        scen = dict(kit, id=100001, name="scenery", type=self.scenery)
        # The on-screen grab button (tools/make_levels.py writes its template) goes before the kit,
        # so the kit's panels are drawn over it.
        grab = [dict(kit, id=100002, name="Grab Buttons", type="GrabButtons")] if grab_buttons else []
        layers[0]["objects"] = grab + [kit, scen] + self.back
        self.obj("Wall", -13.5, 8, 1, 30, name="Left Edge")
        self.obj("Wall", self.end_x + 0.5, 8, 1, 30, name="Right Edge")
        self.obj("DeathZone", OX + W / 2, -10, W + 40, 4, name="Death Zone")
        self.obj(hopper, -5, 0.7, name="Hopper", props=hopper_props)
        self.obj("Goal", goal_x, goal_y, 1.2, 10, name="Goal",  # tall: no jumping over it
                 props={"EndLevelTrigger.levelToUnlock": ("int", self.unlock)})
        layers[-1]["objects"] = self.objects
        m = {"type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
             "renderorder": "right-down", "width": W, "height": H, "tilewidth": PX, "tileheight": PX,
             "infinite": False, "nextlayerid": 6, "nextobjectid": 100003, "compressionlevel": -1,
             "properties": [{"name": "originX", "type": "float", "value": OX},
                            {"name": "originY", "type": "float", "value": OY},
                            {"name": "depth", "type": "float", "value": -2.0}],
             "tilesets": [{"firstgid": 1, "source": "meadow.tsj"}], "layers": layers}
        with open(os.path.join(MAPS, self.name + ".tmj"), "w") as f:
            json.dump(m, f, indent=1)
            f.write("\n")


def read_template(name):
    with open(os.path.join(TEMPLATES, name + ".json")) as f:
        return json.load(f)


def write_template(name, t):
    with open(os.path.join(TEMPLATES, name + ".json"), "w") as f:
        json.dump(t, f, indent=2)
        f.write("\n")


def scenery(name, sky, hills, length):
    """The meadow backdrop under the level's own light, long enough for `length` units."""
    t = copy.deepcopy(read_template("Level01_Scenery"))
    t["entity"]["name"] = name.replace("_", " ")
    kids = t["entity"]["children"]
    by = {c["name"]: c for c in kids}
    extra = []
    # More of the hills and sky beyond Level01's end, at the same spacing.
    for base, step in (("Near Hills 3", 60), ("Far Hills 2", 110), ("Sky", 360)):
        b = by[base]
        x = b["position"][0] + step
        n = 0
        while x - step / 2 < length + 60:
            c = copy.deepcopy(b)
            n += 1
            c["name"] = f"{base.rstrip(' 0123456789')} {n + 10}"
            c["position"] = [x] + b["position"][1:]
            extra.append(c)
            x += step
    kids += extra
    for ch in kids:
        for c in ch.get("components", []):
            if c.get("type") == "Sprite":
                c["color"] = sky if c.get("image", "").startswith("sky") else hills
    write_template(name, t)


def beetle_ferry():
    """A long plank that carries a beetle patrolling its deck: the beetle rides with it."""
    plank = copy.deepcopy(read_template("Plank_Waypoint"))["entity"]
    plank["name"] = "Beetle Ferry"
    for c in plank["components"]:
        if c["type"] in ("BoxCollider", "Sprite"):
            c["size"] = [6, 0.5]
    beetle = copy.deepcopy(read_template("Enemy_Patrol"))["entity"]
    beetle["position"] = [0, 0.25, 0]
    for ch in beetle["children"]:
        for c in ch.get("components", []):
            if c["type"] == "ScriptEnemy":
                c["speed"] = 0.6  # a slow walker: the deck is short
                c["timestill"] = 1.2
        if ch.get("id") in ("patrolRight", "patrolLeft"):
            ch["position"][0] = 2.0 if ch["id"] == "patrolRight" else -2.0
    plank["children"] = [beetle]
    write_template("Level05_BeetleFerry", {"format": 1, "entity": plank})


# --- Level05: over the spikes -------------------------------------------------------------------

def level05():
    L = Level("Level05", 6, "Level05_Scenery", 410)
    L.solid(-14, 12)
    L.cherries(-2, 3, 2)
    L.obj("Enemy_Patrol", 7, 0, name="Beetle 1")
    L.cherries(6, 3, 1, 2.6)
    # A ferry over a gap.

    L.ferry(13.5, -0.25, 7, 0, name="Ferry 1")
    L.cherries(14, 5, 1.4, 1.2)
    L.solid(22, 30)
    # A long ferry with a beetle on its deck, over a wider pit.
    L.spike_pit(30, 40)
    L.obj("Level05_BeetleFerry", 33, -0.25, name="Beetle Ferry",
          props={"PlatformController.localWaypoints": ("string", "[[0, 0, 0], [4, 0, 0]]"),
                 "PlatformController.speed": ("float", 2.0),
                 "PlatformController.waitTime": ("float", 1.0)})
    L.cherries(32, 4, 2, 2.0)
    L.solid(40, 65)
    L.checkpoint(48)
    L.obj("HealthBox", 52, 0.6, 0.75, 0.75, name="Health Box 1")
    L.obj("Enemy_Patrol", 58, 0, name="Beetle 2")
    # A lift out of a spike pit up to a ledge with a snapping flower.
    L.spike_pit(65, 70)
    L.ferry(67.5, -0.25, 0, 5.25, speed=2.0, wait=1.0, name="Lift")
    L.solid(70, 92, 5)
    L.cherries(72, 3, 1, 5.6)
    L.obj("Enemy_Flower", 78, 5, name="Flower")
    L.cherries(82, 4, 1.5, 5.6)
    L.ramp(92, 5, -5)
    # The barrel arena: barrels roll down the hill towards the hopper and end in the pit behind.
    L.solid(97, 114)
    L.obj("Enemy_ArenaEnd", 98, 0, name="Arena End")
    L.cherries(100, 6, 2)
    L.ramp(114, 0, 3)
    L.solid(117, 127, 3)
    L.obj("Enemy_BarrelSpawner", 116.4, 3, name="Barrel Chute")
    L.checkpoint(124, 3, name="Checkpoint 2")
    L.obj("HealthBox", 126, 3.6, 0.75, 0.75, name="Health Box 2")
    L.ramp(127, 3, -3)
    # The trap corridor: saws on the floor, a circling saw, the swinging arms.
    L.solid(130, 182)
    L.obj("Trap_SpinningSaw", 135, 0.15, name="Saw 1")
    L.obj("Trap_CirclingSaw", 141, 2.3, name="Circling Saw")
    L.obj("Trap_SwingArm", 148, 4.4, name="Swing Arm 1")
    L.obj("Trap_SpinningSaw", 153, 0.15, name="Saw 2")
    L.obj("Trap_SwingArmMirror", 158, 4.4, name="Swing Arm 2")
    L.obj("Trap_SpinningSaw", 163, 0.15, name="Saw 3")
    L.cherries(166, 5, 1.2)
    # A relay over a long spike pit: a ferry, then a lift up to a high ledge.
    L.spike_pit(182, 198)
    L.ferry(184.5, -0.25, 7, 0, speed=2.5, wait=0.8, name="Ferry 2")
    L.cherries(185, 4, 1.5, 1.2)
    L.ferry(195.5, -0.25, 0, 4.25, speed=2.0, wait=1.0, name="Lift 2")
    L.solid(198, 226, 4)
    L.obj("Enemy_Patrol", 213, 4, name="Beetle 3")
    L.cherries(210, 3, 1, 6.6)
    L.obj("Enemy_Flower", 222, 4, name="Flower 2")
    # Crumbling steps down over spikes: keep moving.
    L.spike_pit(226, 243)
    L.obj("Plank_Crumbling", 229, 2.75, name="Crumbling 1")
    L.obj("Plank_Crumbling", 233.5, 1.75, name="Crumbling 2")
    L.obj("Plank_Crumbling", 238, 0.75, name="Crumbling 3")
    L.cherries(229, 3, 4.5, 3.9)
    L.solid(243, 249)
    L.checkpoint(245, name="Checkpoint 3")
    L.obj("HealthBox", 247.5, 0.6, 0.75, 0.75, name="Health Box 3")
    # Swinging planks over a spike pit: wait for each to come near.
    L.spike_pit(249, 266)
    L.obj("Plank_Swing", 252, -0.25, name="Swing Plank 1")
    L.obj("Plank_Swing", 257.5, -0.25, name="Swing Plank 2")
    L.obj("Plank_Swing", 263, -0.25, name="Swing Plank 3")
    L.cherries(252, 3, 5.5, 1.2)
    L.solid(266, 289)
    # The second barrel arena: a plank above the floor to let the barrels roll under.
    L.obj("Enemy_ArenaEnd", 267, 0, name="Arena End 2")
    L.cherries(269, 4, 2)
    L.plank(276, 280, 2)
    L.cherries(276.5, 3, 1.5, 2.6)
    L.ramp(289, 0, 4)
    L.solid(293, 299, 4)
    L.obj("Enemy_BarrelSpawner", 292.4, 4, name="Barrel Chute 2")
    L.ramp(299, 4, -4)
    # Seesaws over spikes: they rock slowly, step from one to the next.
    L.solid(303, 306)
    L.spike_pit(306, 319)
    L.obj("Trap_Seesaw", 309, -2, name="Seesaw 1")
    L.obj("Trap_Seesaw", 315, -2, name="Seesaw 2")
    L.cherries(309, 2, 6, 0.8)
    L.solid(319, 326)
    # A beetle riding a ferry up to a ledge.
    L.spike_pit(326, 338)
    L.obj("Level05_BeetleFerry", 330, -0.25, name="Beetle Ferry 2",
          props={"PlatformController.localWaypoints": ("string", "[[0, 0, 0], [4, 2, 0]]"),
                 "PlatformController.speed": ("float", 2.0),
                 "PlatformController.waitTime": ("float", 1.0)})
    L.cherries(329, 3, 2, 3.2)
    L.solid(338, 345, 2)
    # Vanishing planks over spikes: each goes a second after it is touched, so keep running.
    L.spike_pit(345, 358)
    L.obj("Plank_Vanishing", 347.5, 0.75, name="Vanishing Plank 1")
    L.obj("Plank_Vanishing", 351.5, 0.75, name="Vanishing Plank 2")
    L.obj("Plank_Vanishing", 355.5, 0.75, name="Vanishing Plank 3")
    L.cherries(347.5, 3, 4, 2.0)
    # The last saws and a swinging arm.
    L.solid(358, 385)
    L.obj("Trap_CirclingSaw", 364, 2.3, name="Circling Saw 2")
    L.obj("Trap_SwingArm", 370, 4.4, name="Swing Arm 3")
    L.obj("Trap_SpinningSaw", 375, 0.15, name="Saw 4")
    L.cherries(377, 3, 1.2)
    L.end_x = 385
    # The grab is on in every late level: a hopper that can grab changes how the game's rays
    # start (for the rest of the game), so the levels play the same alone as in a run.
    L.write(382, hopper_props={"playerpush.enabled": ("bool", True)})


# --- Level06: crates and cannons ----------------------------------------------------------------

def level06():
    L = Level("Level06", 7, "Level06_Scenery", 400)
    L.solid(-14, 30)
    L.cherries(-2, 2, 2)
    # A crate to grab (E) and push under a plank that is too high to jump to from the floor:
    # cherries and a health box up there for whoever climbs on the crate.
    L.obj("Box_Locked", 3.5, 0.5, name="Crate")
    L.plank(9, 16, 3, ledge=True)  # its top at 3.5
    L.cherries(10, 5, 1.2, 4.1)
    L.obj("Enemy_Patrol", 20, 0, name="Beetle 0")
    # Crumbling planks over a gap.

    L.obj("Plank_Crumbling", 32.5, 1.25, name="Crumbling 1")
    L.obj("Plank_Crumbling", 37, 1.75, name="Crumbling 2")
    L.obj("Plank_Crumbling", 41.5, 1.25, name="Crumbling 3")
    L.cherries(32.5, 3, 4.5, 2.4)
    L.solid(44, 60)
    L.checkpoint(46)
    L.obj("HealthBox", 48.5, 0.6, 0.75, 0.75, name="Health Box 0")
    L.obj("Enemy_Patrol", 52, 0, name="Beetle 1")
    # A beetle riding a ferry over spikes.
    L.spike_pit(60, 70)
    L.obj("Level05_BeetleFerry", 63, -0.25, name="Beetle Ferry",
          props={"PlatformController.localWaypoints": ("string", "[[0, 0, 0], [4, 0, 0]]"),
                 "PlatformController.speed": ("float", 2.5),
                 "PlatformController.waitTime": ("float", 0.8)})
    L.cherries(62, 4, 2, 2.0)
    # The cannon's corridor: bombs along the ground, a beetle under them.
    L.solid(70, 106)
    L.obj("Enemy_Patrol", 84, 0, name="Beetle 2")
    L.obj("Enemy_BombLauncher", 98, 0, name="Cannon")
    L.cherries(86, 5, 2)
    L.obj("HealthBox", 100, 0.6, 0.75, 0.75, name="Health Box 1")
    # A falling plank and a vanishing one over a spike pit.
    L.spike_pit(106, 116)
    L.obj("Plank_Falling", 108, -0.25, name="Falling Plank")
    L.obj("Plank_Vanishing", 112.5, 0.25, name="Vanishing Plank")
    L.solid(116, 131)
    L.checkpoint(120, name="Checkpoint 2")
    L.obj("HealthBox", 122, 0.6, 0.75, 0.75, name="Health Box 2")
    # The heavy crate: pushed along to the second wall.
    L.obj("Box_Heavy", 124.5, 0.5, name="Heavy Crate")
    L.ramp(131, 0, 3)
    L.solid(134, 146, 3)
    L.obj("Enemy_MissileLauncher", 145, 3, name="Missile Launcher")
    L.ramp(146, 3, -3)
    # The barrel arena and the saws at its end.
    L.solid(149, 172)
    L.obj("Enemy_ArenaEnd", 150, 0, name="Arena End")
    L.cherries(153, 5, 2)
    L.ramp(172, 0, 3)
    L.solid(175, 182, 3)
    L.obj("Enemy_BarrelSpawner", 174.4, 3, name="Barrel Chute")
    L.ramp(182, 3, -3)
    L.solid(185, 205)
    L.obj("Trap_SpinningSaw", 188, 0.15, name="Saw")
    L.obj("Trap_CirclingSaw", 192, 2.3, name="Circling Saw")
    L.cherries(195.5, 2, 1.5)
    L.checkpoint(199, name="Checkpoint 3")
    L.obj("HealthBox", 201.5, 0.6, 0.75, 0.75, name="Health Box 3")
    # Two ferries over a long spike pit, going opposite ways: they meet in the middle, where the
    # hopper steps from the first onto the second.
    L.spike_pit(205, 227)
    L.ferry(207, -0.25, 6, 0, speed=2.5, wait=0.8, name="Ferry 2")
    L.ferry(224.5, -0.25, -6, 0, speed=2.5, wait=0.8, name="Ferry 3")
    L.cherries(213, 2, 1.5, 1.6)
    L.cherries(218, 2, 1.5, 1.6)
    # A crate under a wall too high to jump: grab it, push it to the wall, climb; a snapping
    # flower on the top.
    L.solid(227, 243)
    L.solid(227, 228, 1)  # a lip at the pit's edge: the crate cannot be dragged back into the pit
    L.obj("Box_Locked", 233, 0.5, name="Crate 2")
    L.cherries(229, 3, 1.5, 1.6)
    L.solid(243, 262, 4)
    L.cherries(245, 3, 1.2, 4.6)
    L.obj("Enemy_Flower", 252, 4, name="Flower")
    L.cherries(255, 4, 1.2, 4.6)
    L.ramp(262, 4, -4)
    # A corridor of swinging arms and saws.
    L.solid(266, 292)
    L.obj("Trap_SwingArm", 271, 4.4, name="Swing Arm 1")
    L.obj("Trap_SpinningSaw", 276.5, 0.15, name="Saw 2")
    L.obj("Trap_SwingArmMirror", 282, 4.4, name="Swing Arm 2")
    L.obj("Trap_CirclingSaw", 288, 2.3, name="Circling Saw 2")
    L.cherries(268, 3, 1)
    L.cherries(278.5, 2, 1)
    # A swinging plank over spikes, a step of ground, a shuttle over spikes.
    L.spike_pit(292, 299)
    L.obj("Plank_Swing", 295, -0.25, name="Swing Plank")
    L.cherries(294, 2, 2, 1.6)
    L.solid(299, 302)
    L.spike_pit(302, 310)
    L.obj("Plank_Cross", 304, -0.25, name="Shuttle")
    L.cherries(305, 2, 2, 1.6)
    L.solid(310, 318)
    L.cherries(312, 2, 1.5)
    # A lift out of a spike pit up to a high ledge, a cannon firing along the ledge.
    L.spike_pit(318, 323)
    L.ferry(320.5, -0.25, 0, 5.25, speed=2.0, wait=1.0, name="Lift")
    L.solid(323, 346, 5)
    L.cherries(325, 3, 1.2, 5.6)
    L.obj("Enemy_BombLauncher", 344, 5, name="Cannon 2")
    L.cherries(333, 4, 2, 5.6)
    L.ramp(346, 5, -5)
    # The last stretch: a beetle and a saw before the goal.
    L.solid(351, 376)
    L.obj("Enemy_Patrol", 357, 0, name="Beetle 3")
    L.obj("Trap_SpinningSaw", 365, 0.15, name="Saw 3")
    L.cherries(354, 3, 1.5)
    L.cherries(367, 3, 1.2)
    L.end_x = 376
    L.write(373, hopper_props={"playerpush.enabled": ("bool", True)}, grab_buttons=True)


# --- Level07: the demo tour ---------------------------------------------------------------------

def walker_pen():
    """The walker of the 3D set-up in a pen of its own behind the path: it walks and jumps with
    the same keys as the hopper, between two walls, over a power-up for it to take."""
    floor = {"name": "Pen Floor", "tag": "ground", "position": [0, -0.5, 0], "components": [
        {"type": "BoxVolume", "size": [10, 1, 2], "isTrigger": False},
        {"type": "Sprite", "size": [10, 1], "color": "#3f9b3c", "order": 1}]}
    walls = [{"name": "Pen Wall", "tag": "ground", "position": [x, 1.5, 0], "components": [
        {"type": "BoxVolume", "size": [1, 3, 2], "isTrigger": False},
        {"type": "Sprite", "size": [1, 3], "color": "#7a4527", "order": 1}]} for x in (-5.5, 5.5)]
    walker = {"template": "Walker3D", "name": "Walker", "position": [-3, 0.6, 0],
              "components": [{"type": "Sprite", "color": "#9FC4FF"}]}  # tinted: not the hopper
    gem = {"template": "PowerUp_Speed", "name": "Walker's Gem", "position": [2, 0.8, 0]}
    write_template("Level07_WalkerPen", {"format": 1, "entity": {
        "name": "Walker Pen", "children": [floor] + walls + [walker, gem]}})


def tour_hopper():
    """The hopper with a 3D box as well: it takes the power-ups and the missiles meet it."""
    t = copy.deepcopy(read_template("Hopper"))
    t["entity"]["components"] += [{"type": "BoxVolume", "size": [0.7, 0.8, 1.0], "isTrigger": True},
                                  {"type": "HealthstPlayer"}]
    write_template("Level07_Hopper", t)


def power_up_log():
    """Level07's own power-up manager: its log and count start below the HUD's band."""
    write_template("Level07_PowerUpLog", {"format": 1, "entity": {
        "name": "Power-Up Log", "components": [{"type": "PowerUpManager", "top": 0.2}]}})


def level07():
    L = Level("Level07", 7, "Level07_Scenery", 230)
    L.solid(-14, 33)
    # The start: the crates behind the hopper, the frame-rate label, a spinning coin.
    L.obj("Box_Locked", -11, 0.5, name="Crate")
    L.obj("Box_Heavy", -9, 0.5, name="Heavy Crate")
    L.obj("Level07_FrameRate", 0, 0, name="Frame Rate")
    L.obj("Deco_SpinningCoin", 1, 2.2, name="Spinning Coin")
    L.cherries(-2, 2, 4)
    # The planks, hung over the path in a row (their undersides above the hopper's head).
    L.ferry(4, 3.2, 2.5, 0, speed=1.5, wait=0.8, name="Waypoint Plank")
    L.obj("Plank_Cross", 8.5, 3.2, name="Shuttle")
    L.obj("Plank_Swing", 17, 3.2, name="Swing Plank")
    L.obj("Plank_Falling", 21.5, 3.45, name="Falling Plank")
    L.obj("Plank_Crumbling", 25.5, 3.2, name="Crumbling Plank")
    L.obj("Plank_Vanishing", 29.5, 3.2, name="Vanishing Plank")
    # The appearing bridge over a gap, the sinking plank over a pond.

    L.obj("Plank_Appearing", 35, 0.5, name="Appearing Bridge")
    L.solid(37, 42)
    L.solid(42, 46, -3)
    L.obj("Water", 44, -2.8, 4, 2.4, name="Pond")  # below the sunk plank
    for x in range(42, 46):
        L.planks[(OY + 1) * L.W + x - OX] = 9
        L.planks[(OY + 2) * L.W + x - OX] = 10
    L.obj("Plank_Sinking", 44, -0.25, name="Sinking Plank")  # sinks 1.5 under the hopper
    L.solid(46, 150)
    L.cherries(48, 3, 1)
    # The traps on the path.
    L.obj("Trap_SpinningSaw", 53, 0.15, name="Spinning Saw")
    L.obj("Trap_CirclingSaw", 59, 2.3, name="Circling Saw")
    L.obj("Trap_SwingArm", 65, 4.4, name="Swing Arm")
    L.obj("Trap_SwingArmMirror", 71, 4.4, name="Swing Arm Mirror")
    L.obj("Trap_Seesaw", 77, 0, name="Seesaw")
    L.spikes(82, 84, 0)
    L.checkpoint(87)
    L.obj("HealthBox", 89, 0.6, 0.75, 0.75, name="Health Box")
    # The enemies: the beetle, the mushroom, the flower, the cannons' bombs and missiles.
    L.obj("Enemy_Patrol", 95, 0, name="Beetle")
    L.obj("Enemy_Walker", 102, 0, name="Mushroom")
    L.obj("Enemy_Flower", 109, 0, name="Flower")
    L.cherries(112, 3, 1.5)
    L.obj("Enemy_BombLauncher", 125, 0, name="Cannon")
    L.obj("Enemy_MissileLauncher", 140, 0, name="Missile Launcher")
    # The barrel arena.
    L.obj("Enemy_ArenaEnd", 143, 0, name="Arena End")
    L.ramp(150, 0, 3)
    L.solid(153, 160, 3)
    L.obj("Enemy_BarrelSpawner", 152.4, 3, name="Barrel Chute")
    L.checkpoint(158, 3, name="Checkpoint 2")
    L.ramp(160, 3, -3)
    L.solid(163, 207)
    # The power-ups on the path, the walker's pen behind it.
    for i, kind in enumerate(["PowerUp_Speed", "PowerUp_Star", "PowerUp_Health", "PowerUp_Magnet"]):
        L.obj(kind, 168 + 3 * i, 0.8, name=kind.replace("_", " "))
    L.obj("Level07_WalkerPen", 190, 0, name="Walker Pen")
    L.back.append(L.objects.pop())
    L.obj("Level07_PowerUpLog", 0, 0, name="Power-Up Log")
    L.back.append(L.objects.pop())
    L.cherries(196, 4, 1.5)
    L.end_x = 207
    L.write(204, hopper="Level07_Hopper", hopper_props={"playerpush.enabled": ("bool", True)})


if __name__ == "__main__":
    import sys
    only = set(sys.argv[1:])  # level names: write only those (and the templates they use)
    if not only or "Level05" in only:
        beetle_ferry()
        scenery("Level05_Scenery", "#FFE8C8", "#B8C890", 390)
        level05()
    if not only or "Level06" in only:
        scenery("Level06_Scenery", "#E0D0F0", "#A0A8C8", 380)
        level06()
    if not only or "Level07" in only:
        walker_pen()
        tour_hopper()
        power_up_log()
        scenery("Level07_Scenery", "#D8F0FF", "#B0D0B0", 210)
        level07()

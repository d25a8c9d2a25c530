#!/usr/bin/env python3
"""Writes assets/maps/Level02.tmj .. Level04.tmj and their backdrop templates.

Each level is a row of ground spans laid out in world units (x = column - 32, the ground's top
row 12 is y = 0) on the level's own tileset (tools/make_level_looks.py draws the atlases, skies,
hills and music), with the level's objects placed by template. Each level first shows its new
things where a mistake costs nothing (a shallow ditch to hop out of, open ground), then sets
them over pits and together. Run from the repository root: python3 tools/make_levels.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAPS = os.path.join(ROOT, "assets", "maps")
TEMPLATES = os.path.join(ROOT, "assets", "templates")
OX, OY = -32, 12
H = 30
PX = 64
GROUND, DIRT, SLOPE_UP, SLOPE_DOWN = 1, 2, 3, 4
PLANK_L, PLANK_M, PLANK_R = 5, 6, 7


def px(x, y):
    return (x - OX) * PX, (OY - y) * PX


class Level:
    def __init__(self, name, unlock, look, music, end):
        self.name = name
        self.unlock = unlock
        self.look = look
        self.music = music
        self.end = end  # x of the right edge wall
        self.W = end - OX + 4
        self.ground = [0] * (self.W * H)
        self.planks = [0] * (self.W * H)
        self.objects = []
        self.next_id = 1

    def cell(self, layer, x, row, gid):
        layer[row * self.W + (x - OX)] = gid

    # Ground from world x0 (inclusive) to x1 (exclusive), top surface at world y `top`.
    def solid(self, x0, x1, top=0):
        r0 = OY - top
        for x in range(x0, x1):
            for r in range(max(r0, 0), H):
                self.cell(self.ground, x, r, GROUND if r == r0 else DIRT)

    # A 45-degree ramp rising to the right over x0..x0+n from a floor at `base`.
    def ramp_up(self, x0, n, base=0):
        for i in range(n):
            x = x0 + i
            r = OY - (base + i + 1)
            self.cell(self.ground, x, r, SLOPE_UP)
            for rr in range(r + 1, H):
                self.cell(self.ground, x, rr, DIRT)

    # A one-way plank strip whose top is at world y `top`.
    def plank(self, x0, x1, top):
        r = OY - top
        for x in range(x0, x1):
            self.cell(self.planks, x, r, PLANK_L if x == x0 else (PLANK_R if x == x1 - 1 else PLANK_M))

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

    def arc(self, x0, x1, y0=0.6, rise=2.2, n=4):
        """Cherries along a jump from x0 to x1."""
        for i in range(n):
            t = (i + 0.5) / n
            self.cherry(x0 + (x1 - x0) * t, y0 + rise * 4 * t * (1 - t))

    def checkpoint(self, x, top=0):
        self.obj("CheckpointFlag", x, top + 0.45, 0.2, 3, name="Checkpoint")

    def health(self, x, top=0):
        self.obj("HealthBox", x, top + 0.6, 0.75, 0.75, name="Health Box")

    def plank_obj(self, kind, x, top, name=None, props=None):
        """A 3-wide plank template centred at x with its deck's top at `top`."""
        return self.obj(kind, x, top - 0.25, name=name, props=props)

    def mover(self, x, top, dx, dy, speed, wait, name):
        return self.plank_obj("Plank_Waypoint", x, top, name=name, props={
            "PlatformController.localWaypoints": ("string", "[[0, 0, 0], [%g, %g, 0]]" % (dx, dy)),
            "PlatformController.speed": ("float", speed),
            "PlatformController.waitTime": ("float", wait)})

    def write(self, goal_x, goal_top=0):
        layers = [
            {"id": 1, "name": "Level", "type": "objectgroup", "draworder": "topdown", "opacity": 1,
             "visible": True, "x": 0, "y": 0, "properties": [{"name": "depth", "type": "float", "value": 0}],
             "objects": []},
            {"id": 2, "name": "Ground", "type": "tilelayer", "width": self.W, "height": H, "x": 0, "y": 0,
             "opacity": 1, "visible": True, "data": self.ground,
             "properties": [{"name": "physicsLayer", "type": "string", "value": "Ground"},
                            {"name": "tag", "type": "string", "value": "ground"},
                            {"name": "order", "type": "int", "value": 1}]},
            {"id": 3, "name": "Planks", "type": "tilelayer", "width": self.W, "height": H, "x": 0, "y": 0,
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
        scen = dict(kit, id=1001, name="scenery", type=self.name + "_Scenery")
        layers[0]["objects"] = self.before_kit() + [kit, scen]
        # Edges, the death zone under every gap, then the hopper and the goal last.
        self.obj("Wall", -13.5, 8, 1, 20, name="Left Edge")
        self.obj("Wall", self.end + 0.5, 8, 1, 20, name="Right Edge")
        # Near enough under the highest ledges that a fall ends within a screen, below the ditches.
        self.obj("DeathZone", (self.end + OX) / 2, -6, self.end - OX + 40, 4, name="Death Zone")
        self.obj("Hopper", -5, 0.7, name="Hopper", props=self.hopper_props())
        self.obj("Goal", goal_x, goal_top, 1.2, 4, name="Goal",
                 props={"EndLevelTrigger.levelToUnlock": ("int", self.unlock)})
        layers[3]["objects"] = self.objects
        m = {"type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
             "renderorder": "right-down", "width": self.W, "height": H, "tilewidth": PX, "tileheight": PX,
             "infinite": False, "nextlayerid": 5, "nextobjectid": 1002, "compressionlevel": -1,
             "properties": [{"name": "originX", "type": "float", "value": OX},
                            {"name": "originY", "type": "float", "value": OY},
                            {"name": "depth", "type": "float", "value": -2.0}],
             "tilesets": [{"firstgid": 1, "source": self.look + ".tsj"}], "layers": layers}
        with open(os.path.join(MAPS, self.name + ".tmj"), "w") as f:
            json.dump(m, f, indent=1)
            f.write("\n")
        self.write_scenery()

    def hopper_props(self):
        return None

    def before_kit(self):
        return []

    def write_scenery(self):
        """The level's backdrop: its sky far behind, two rows of its hills, and its music."""
        look = self.look

        def sprite(name, image, pos, size, order, flip=False):
            c = {"type": "Sprite", "image": image, "pixelsPerUnit": 64, "order": order, "size": size}
            if flip:
                c["flipX"] = True
            return {"name": name, "position": pos, "components": [c]}

        # The sky in panes of Level01's size, every other one mirrored so the clouds run on.
        kids, x, i = [], -140.0, 0
        while x - 180 < self.end + 120:
            kids.append(sprite("Sky %d" % i, "sky_%s.png" % look, [x + 180, 8.0, 60.0], [360, 202.5], -20, i % 2 == 1))
            x, i = x + 358, i + 1  # a little overlap: no seam between panes
        x, i = -90.0, 0
        while x - 60 < self.end + 40:
            kids.append(sprite("Far Hills %d" % i, "hills_%s.png" % look, [x, -6.0, 30.0], [120, 33.75], -12, i % 2 == 0))
            x, i = x + 110, i + 1
        x, i = -50.0, 0
        while x - 32 < self.end + 20:
            kids.append(sprite("Near Hills %d" % i, "hills_%s.png" % look, [x, -5.0, 12.0], [64, 18], -8, i % 2 == 0))
            x, i = x + 60, i + 1
        t = {"format": 1, "entity": {"name": self.name + " Scenery",
                                     "components": [{"type": "LevelMusic", "clip": self.music}],
                                     "children": kids}}
        with open(os.path.join(TEMPLATES, self.name + "_Scenery.json"), "w") as f:
            json.dump(t, f, indent=2)
            f.write("\n")


class GrabLevel(Level):
    """A level with pushable crates: the hopper's grab is switched on, and the on-screen grab
    button is placed."""

    def hopper_props(self):
        return {"playerpush.enabled": ("bool", True)}

    def write(self, goal_x, goal_top=0):
        self.write_grab_buttons()
        super().write(goal_x, goal_top)

    def before_kit(self):
        # Before the kit, so its panels (get ready, level complete ...) are drawn over the button.
        o = {"id": 999, "name": "Grab Buttons", "type": "GrabButtons", "rotation": 0, "visible": True,
             "point": True, "width": 0, "height": 0}
        o["x"], o["y"] = px(0, 0)
        return [o]

    @staticmethod
    def write_grab_buttons():
        """The on-screen grab button, in each screen shape where the kit's HUD leaves room
        (beside the jump button in landscape, above it in portrait), shown with that HUD."""
        def button(name, rect):
            grab = {"target": "player", "component": "playerpush"}
            return {"id": name.replace(" ", ""), "name": name, "components": [
                {"type": "LayoutRect", "anchorMin": rect[:2], "anchorMax": rect[2:]},
                {"type": "Image", "image": "button_grab.png"},
                {"type": "Button", "pressedColor": "#B0B0B0",
                 "onPress": [dict(grab, method="Grab")], "onRelease": [dict(grab, method="NoGrab")]},
                {"type": "OnScreenControl"}]}
        # Each shows with the kit's HUD of its screen shape (G_UIA landscape, G_UIB portrait).
        t = {"format": 1, "entity": {"name": "Grab Buttons", "components": [
            {"type": "ShowWith", "target": "G_UIA", "shown": "GrabButtonA"},
            {"type": "ShowWith", "target": "G_UIB", "shown": "GrabButtonB"}],
            "children": [button("Grab Button A", [0.73, 0.7, 0.85, 0.96]),
                         button("Grab Button B", [0.74, 0.69, 0.97, 0.82])]}}
        with open(os.path.join(TEMPLATES, "GrabButtons.json"), "w") as f:
            json.dump(t, f, indent=2)
            f.write("\n")


def level02():
    """Planks: falling, moving and crumbling planks over shallow ditches first, then over pits."""
    L = Level("Level02", 3, "autumn", "Level02Theme", 200)
    L.solid(OX, 12)
    L.cherries(-2, 4, 2)
    # A falling plank over a shallow ditch: it drops under you, and you hop out.
    L.solid(12, 17, -2)
    L.plank_obj("Plank_Falling", 14.5, 0, name="Falling Plank 1")
    L.cherries(13.5, 3, 1, 0.8)
    L.solid(17, 24)
    # Two of them in a row: keep running.
    L.solid(24, 32, -2)
    L.plank_obj("Plank_Falling", 26, 0, name="Falling Plank 2")
    L.plank_obj("Plank_Falling", 30, 0, name="Falling Plank 3")
    L.arc(27.5, 28.8, 0.8, 1.2, 2)
    L.cherries(25, 3, 1, 0.8)
    L.cherries(29, 3, 1, 0.8)
    L.solid(32, 40)
    # A lift: ride it up onto a ledge too high to jump to.
    L.solid(40, 43, -2)
    L.mover(41.5, 0, 0, 5, 2.0, 1.0, "Lift 1")
    L.cherries(40.6, 3, 0.9, 1.0)
    L.solid(43, 52, 5)
    L.cherries(44.5, 5, 1.4, 5.6)
    L.solid(52, 56)
    # A ferry across a shallow ditch.
    L.solid(56, 66, -2)
    L.mover(57.5, 0, 7, 0, 2.5, 1.0, "Ferry 1")
    L.cherries(58, 5, 1.2, 1.0)
    L.solid(66, 70)
    # Crumbling planks over a shallow ditch: they break a moment after you land.
    L.solid(70, 78, -2)
    L.plank_obj("Plank_Crumbling", 71.5, 0, name="Crumbling Plank 1")
    L.plank_obj("Plank_Crumbling", 76.0, 0, name="Crumbling Plank 2")
    L.cherries(70.5, 3, 1, 0.8)
    L.arc(73, 74.5, 0.8, 1.2, 2)
    L.cherries(75, 3, 1, 0.8)
    L.solid(78, 100)
    L.checkpoint(82)
    L.health(86)
    L.cherries(89, 4, 2)
    # Now over pits. Vanishing planks (they go a second after a touch).
    L.plank_obj("Plank_Vanishing", 101.5, 0, name="Vanishing Plank 1")
    L.plank_obj("Plank_Vanishing", 105.5, 0.5, name="Vanishing Plank 2")
    L.cherries(100.6, 3, 0.9, 0.8)
    L.arc(103, 105, 0.8, 1.4, 2)
    L.arc(107, 109.5, 1.0, 1.4, 2)
    L.solid(109, 114)
    # A falling plank over a pit.
    L.plank_obj("Plank_Falling", 116.5, 0, name="Falling Plank 4")
    L.arc(113.5, 116.5, 0.6, 1.6, 3)
    L.arc(117, 120, 0.8, 1.6, 3)
    L.solid(119, 124)
    # A ferry across a wide pit.
    L.mover(125.5, 0, 9, 0, 3.0, 0.8, "Ferry 2")
    L.cherries(126, 7, 1.3, 1.0)
    L.solid(136, 140)
    # A chain of crumbling planks.
    L.plank_obj("Plank_Crumbling", 141.5, 0, name="Crumbling Plank 3")
    L.plank_obj("Plank_Crumbling", 145.5, 0.5, name="Crumbling Plank 4")
    L.plank_obj("Plank_Crumbling", 149.5, 1.0, name="Crumbling Plank 5")
    L.cherries(140.6, 3, 0.9, 0.8)
    L.cherries(144.6, 3, 0.9, 1.3)
    L.cherries(148.6, 3, 0.9, 1.8)
    L.solid(152, 162)
    L.checkpoint(155)
    L.health(158)
    # The last climb: a lift to a high ledge, then down over a pit on crumbling and vanishing
    # planks.
    L.mover(163.5, 0, 0, 5, 2.0, 1.0, "Lift 2")
    L.cherries(162.6, 3, 0.9, 1.0)
    L.solid(165, 172, 5)
    L.cherries(166, 5, 1.2, 5.6)
    L.plank_obj("Plank_Crumbling", 174.5, 4.5, name="Crumbling Plank 6")
    L.plank_obj("Plank_Vanishing", 179.0, 3.5, name="Vanishing Plank 3")
    L.plank_obj("Plank_Crumbling", 183.5, 2.5, name="Crumbling Plank 7")
    L.cherries(173.6, 3, 0.9, 5.1)
    L.cherries(178.1, 3, 0.9, 4.1)
    L.cherries(182.6, 3, 0.9, 3.1)
    L.solid(186, 204)
    L.cherries(188, 3, 1.5)
    L.write(194)
    return L


def level03():
    """Enemies: a beetle, a flower, a cannon and a barrel chute, each alone; then together."""
    L = Level("Level03", 4, "frost", "Level03Theme", 212)
    L.solid(OX, 12)
    L.cherries(-2, 3, 2)
    L.obj("Enemy_Patrol", 7, 0, name="Beetle 1")
    L.arc(4.5, 9.5, 0.6, 2.4, 4)
    # A pit, then a flower snapping on the far side: pass while its jaws rest, or jump it.
    L.solid(15, 52)
    L.arc(10.5, 15.5, 0.6, 2.0, 3)
    L.obj("Enemy_Flower", 22, 0, name="Flower 1")
    L.arc(19.5, 24.5, 0.6, 2.8, 4)
    # The cannon: its bombs fly low along the ground; jump them.
    L.obj("Enemy_BombLauncher", 40, 0, name="Cannon 1", props={"Sudy_Valej.targetTimes": ("float", 1.1)})
    L.cherries(28, 6, 1.5)
    # The barrel chute on its hill: barrels roll down at you; jump them, then climb.
    L.obj("Enemy_ArenaEnd", 55, 0, name="Arena End 1")
    L.solid(52, 76)
    L.ramp_up(70, 3)
    L.solid(73, 80, 3)
    L.obj("Enemy_BarrelSpawner", 73.4, 3.0, name="Barrel Chute 1", props={"Sudy_Valej.targetTimes": ("float", 2.0)})
    L.cherries(57, 6, 2)
    L.cherries(70.5, 3, 1, 1.6)
    L.solid(80, 96, 0)
    L.cherries(81, 3, 1)
    L.checkpoint(86)
    L.health(89)
    # Together: a beetle between pits, two beetles, a flower on a step.
    L.solid(96, 112)
    L.obj("Enemy_Patrol", 101, 0, name="Beetle 2")
    L.arc(98.5, 103.5, 0.6, 2.4, 4)
    L.arc(109.5, 115.5, 0.6, 2.0, 4)
    L.solid(115, 140)
    L.obj("Enemy_Patrol", 121, 0, name="Beetle 3")
    L.obj("Enemy_Patrol", 130, 0, name="Beetle 4")
    L.arc(118.5, 123.5, 0.6, 2.4, 4)
    L.arc(127.5, 132.5, 0.6, 2.4, 4)
    L.solid(136, 141, 1)
    L.obj("Enemy_Flower", 137.5, 1, name="Flower 2")
    L.arc(135, 140, 1.6, 2.6, 4)
    L.solid(143, 150)
    L.checkpoint(145)
    L.health(148)
    # The cannon with a beetle under its fire, then barrels with a flower at the chute's foot.
    L.solid(150, 172)
    L.obj("Enemy_Patrol", 158, 0, name="Beetle 5")
    L.obj("Enemy_BombLauncher", 168, 0, name="Cannon 2", props={"Sudy_Valej.targetTimes": ("float", 0.8)})
    L.cherries(152, 4, 1.5)
    L.arc(155.5, 160.5, 0.6, 2.4, 4)
    L.obj("Enemy_ArenaEnd", 176, 0, name="Arena End 2")
    L.solid(172, 196)
    L.ramp_up(192, 3)
    L.solid(195, 200, 3)
    L.obj("Enemy_BarrelSpawner", 195.4, 3.0, name="Barrel Chute 2", props={"Sudy_Valej.targetTimes": ("float", 1.6)})
    L.obj("Enemy_Flower", 186, 0, name="Flower 3")
    L.cherries(178, 4, 2)
    L.arc(183.5, 188.5, 0.6, 2.8, 4)
    L.solid(200, 216, 0)
    L.cherries(201, 3, 1)
    L.write(207)
    return L


def level04():
    """Traps: a spinning saw, a swinging arm, a circling saw and a crate, each alone; then together."""
    L = GrabLevel("Level04", 5, "dusk", "Level04Theme", 214)
    L.solid(OX, 10)
    L.cherries(-2, 3, 2)
    # A spinning saw half in the ground: jump it.
    L.obj("Trap_SpinningSaw", 5, 0.15, name="Saw 1")
    L.arc(2.5, 7.5, 0.6, 2.4, 4)
    L.solid(13, 60)
    L.arc(8, 14, 0.6, 2.0, 4)
    # A swinging arm: go under it while it is out to the side.
    L.obj("Trap_SwingArm", 20, 4.4, name="Swing Arm 1")
    L.cherries(17, 6, 1)
    # A saw circling over the path: go when it is up.
    L.obj("Trap_CirclingSaw", 30, 2.3, name="Circling Saw 1")
    L.cherries(27, 6, 1)
    # A crate and a wall too high to jump: hold E (or the grab button), push the crate to the
    # wall, climb it.
    L.obj("Box_Locked", 40, 0.5, 1, 1, name="Crate 1")
    L.solid(46, 60, 4)
    L.cherries(41, 4, 1, 0.6)
    L.cherries(47, 4, 1.5, 4.6)
    L.solid(60, 80, 0)
    L.checkpoint(64)
    L.health(67)
    # Together: saws between pits, a swing arm over a landing, a circling saw over a jump.
    L.obj("Trap_SpinningSaw", 74, 0.15, name="Saw 2")
    L.arc(71.5, 76.5, 0.6, 2.4, 4)
    L.solid(83, 100)
    L.arc(78.5, 84, 0.6, 2.0, 4)
    L.obj("Trap_SwingArmMirror", 88, 4.4, name="Swing Arm 2")
    L.obj("Trap_CirclingSaw", 95, 2.3, name="Circling Saw 2")
    L.cherries(86, 4, 1)
    L.cherries(93, 4, 1)
    L.solid(103, 124)
    L.arc(98.5, 104, 0.6, 2.0, 4)
    L.obj("Trap_SwingArm", 108, 4.4, name="Swing Arm 3")
    L.obj("Trap_SwingArmMirror", 114, 4.4, name="Swing Arm 4")
    L.cherries(106, 10, 1)
    L.obj("Trap_SpinningSaw", 120, 0.15, name="Saw 3")
    L.arc(117.5, 122.5, 0.6, 2.4, 4)
    L.solid(124, 140)
    L.checkpoint(128)
    L.health(131)
    # The last climb: a crate pushed under a circling saw to a high wall, saws on the top.
    L.obj("Box_Locked", 136, 0.5, 1, 1, name="Crate 2")
    L.obj("Trap_CirclingSaw", 144, 3.3, name="Circling Saw 3")
    L.solid(140, 150, 0)
    L.solid(150, 170, 4)
    L.cherries(137, 6, 1.5)
    L.obj("Trap_SpinningSaw", 158, 4.15, name="Saw 4")
    L.arc(155.5, 160.5, 4.6, 2.4, 4)
    L.obj("Trap_CirclingSaw", 166, 6.3, name="Circling Saw 4")
    L.cherries(163, 6, 1, 4.6)
    L.solid(170, 218, 0)
    L.obj("Trap_SpinningSaw", 180, 0.15, name="Saw 5")
    L.obj("Trap_SwingArmMirror", 188, 4.4, name="Swing Arm 5")
    L.obj("Trap_SpinningSaw", 196, 0.15, name="Saw 6")
    L.arc(177.5, 182.5, 0.6, 2.4, 4)
    L.cherries(185, 6, 1)
    L.arc(193.5, 198.5, 0.6, 2.4, 4)
    L.cherries(200, 3, 1.5)
    L.write(208)
    return L


if __name__ == "__main__":
    level02()
    level03()
    level04()

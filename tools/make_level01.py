#!/usr/bin/env python3
"""Writes the first level, "Level01", and the templates it spawns.

The hopper starts at the run's start position (-5, 0.7), walks a meadow, climbs a hill, crosses
a pond by a jump (a splash costs a life), hops over one-way planks and spikes, jumps a gap over
the death zone and reaches the goal post. A checkpoint flag stands after the hill.
Run: python3 tools/make_level01.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import (CREAM, GOLD, INK, WHITE, box, button, call, ent, image, label, rect, sound,  # noqa: E402
                      sprite, text, ui, write_scene, write_template)

Z = -2.0  # the play plane: the hopper stands at depth -2


# --- level geometry -----------------------------------------------------------------------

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
    return ent(name, [box([w, depth])], tiles_relative(tiles, (x0 + w / 2, top - depth / 2)) + [deep],
               layer="Ground", tag="ground", pos=[x0 + w / 2, top - depth / 2, Z])


def tiles_relative(tiles, origin):
    for t in tiles:
        t["position"] = [round(t["position"][0] - origin[0], 4), round(t["position"][1] - origin[1], 4), 0]
    return tiles


def slope(name, x0, bottom, size, rising):
    """A 45-degree slope `size` units wide and high starting at x0 (rising to the right or not)."""
    pts = [[0, 0], [size, 0], [size, size]] if rising else [[0, 0], [size, 0], [0, size]]
    tiles = []
    for i in range(size):
        for j in range(size):
            col = i if rising else size - 1 - i
            if j == col:
                art = "tile_slope_up" if rising else "tile_slope_down"
            elif j < col:
                art = "tile_dirt"
            else:
                continue
            tiles.append(ent("Slope Tile", [sprite(art, size=[1.02, 1.02], order=1)],
                             pos=[i + 0.5, j + 0.5, 0]))
    for i in range(size):  # dirt below the slope down to the ground block's depth
        for d in range(1, 4):
            tiles.append(ent("Dirt", [sprite("tile_dirt", size=[1.02, 1.02], order=0)], pos=[i + 0.5, 0.5 - d, 0]))
    return ent(name, [{"type": "PolygonCollider", "points": pts}], tiles, layer="Ground", tag="ground",
               pos=[x0, bottom, Z])


def plank(name, x, y, width=3):
    """A one-way platform: the hopper jumps up through it and stands on it (Down drops through)."""
    return ent(name, [box([width, 0.3], offset=[0, -0.15]), sprite("platform_oneway", size=[width, 0.75],
                                                                      pivot=[0.5, 0.7], order=2)],
               layer="Through", tag="Through", pos=[x, y, Z])


def wall(name, x, y, h):
    return ent(name, [box([1, h])], layer="Ground", pos=[x, y, Z])


def cherry(x, y, n):
    pid = "cherry%d" % n
    return ent("Cherry %d" % n, [box([0.6, 0.6], trigger=True),
                                 {"type": "CherryScript", "Cherry": pid, "CherryEffect": "Level01_CherryPop",
                                  "PlaceEffect": pid}], [
        ent("Cherry Picture", [sprite("cherry", size=[0.6, 0.6], order=3)], id=pid),
    ], tag="cherry", layer="Pickup", pos=[x, y, Z])


def health_box(x, y):
    return ent("Health Box", [box([0.75, 0.75], trigger=True),
                              {"type": "HealthBoxEffect", "Box": "boxPicture", "BoxEffect": "Level01_HealthPop",
                               "PlaceEffect": "boxPicture"}], [
        ent("Health Box Picture", [sprite("healthbox", size=[0.75, 0.75], order=3)], id="boxPicture"),
    ], tag="HealthBox", layer="Pickup", pos=[x, y, Z])


def spikes(name, x, w=2):
    kids = [ent("Spike Strip", [sprite("spikes", size=[1, 0.5], order=2)], pos=[i - (w - 1) / 2, 0, 0])
            for i in range(w)]
    return ent(name, [box([w - 0.2, 0.4], trigger=True)], kids, tag="Enemy", layer="Enemy", pos=[x, 0.25, Z])


def water(name, x0, x1, surface, bottom):
    w = x1 - x0
    kids = []
    for i in range(int(w)):
        for j in range(int(surface - bottom)):
            kids.append(ent("Water Tile", [sprite("water_0" if j == 0 else "water_1", size=[1.02, 1.02], order=4,
                                                  color=None if j == 0 else "#FFFFFFFF")],
                            pos=[x0 + i + 0.5 - (x0 + w / 2), surface - 0.5 - j - (surface + bottom) / 2, -0.1]))
    return ent(name, [box([w, surface - bottom - 0.2], trigger=True)], kids, tag="water", layer="Default",
               pos=[x0 + w / 2, (surface + bottom) / 2, Z])


def scenery():
    kids = [
        # Wide enough that no screen shape sees past the backdrop at either end of the level.
        ent("Sky", [sprite("sky_landscape", size=[360, 202.5], order=-20)], pos=[40, 8, 60]),
        ent("Far Hills 0", [sprite("hills_landscape", size=[120, 33.75], order=-12, flip=True)], pos=[-90, -6, 30]),
        ent("Far Hills", [sprite("hills_landscape", size=[120, 33.75], order=-12)], pos=[20, -6, 30]),
        ent("Far Hills 2", [sprite("hills_landscape", size=[120, 33.75], order=-12, flip=True)], pos=[130, -6, 30]),
        ent("Near Hills 0", [sprite("hills_landscape", size=[64, 18], order=-8, flip=True)], pos=[-50, -5, 12]),
        ent("Near Hills", [sprite("hills_landscape", size=[64, 18], order=-8)], pos=[10, -5, 12]),
        ent("Near Hills 2", [sprite("hills_landscape", size=[64, 18], order=-8, flip=True)], pos=[70, -5, 12]),
        ent("Near Hills 3", [sprite("hills_landscape", size=[64, 18], order=-8)], pos=[130, -5, 12]),
    ]
    return ent("Scenery", children=kids)


# --- the player -------------------------------------------------------------------------------

def player():
    anim = {"type": "SpriteAnimation", "parameters": ["walk", "jump"],
            "clips": [{"name": "idle", "frames": [0, 1, 2, 3], "fps": 4, "loop": True},
                      {"name": "walk", "frames": [4, 5, 6, 7, 8, 9], "fps": 12, "loop": True},
                      {"name": "jump", "frames": [10, 11], "fps": 5, "loop": False}],
            "rules": [{"when": ["jump"], "clip": "jump"}, {"when": ["walk"], "clip": "walk"}],
            "defaultClip": "idle"}
    p = {"type": "Player", "animator": "model", "playerTrans": "model", "moveSpeed": 6, "maxJumpHeight": 3.2,
         "minJumpHeight": 0.8, "timeToJumpApex": 0.38, "canDoubleJump": False,
         "waterSplash": "Level01_Splash", "SplashUp": 0.5, "EnemyHit": "Level01_Hit", "HitUp": 1.2,
         "ScoreTextA": "scoreA", "ScoreTextB": "scoreB", "EnergyTextA": "energyA", "EnergyTextB": "energyB",
         "XStart": -5.0, "YStart": 0.7}
    for s, pre in (("A", "h"), ("B", "Bh")):
        for v in ("100", "80", "60", "40", "20", "00"):
            p[pre + v] = "hearts%s%s" % (v, s)
    return ent("Hopper", [
        box([0.7, 0.8]),
        {"type": "Body2D", "bodyType": "kinematic"},
        {"type": "Controller2D", "collisionMask": ["Ground", "Through"]},
        p,
        {"type": "PlayerInput", "PC_Version": True},
    ], [
        ent("Hopper Model", [sprite("player", size=[1.1, 1.1], columns=12, order=10), anim],
            id="model", pos=[0, 0.08, 0]),
    ], id="player", tag="Player", layer="Player", pos=[-5, 0.7, Z])


# --- HUD and panels, once per layout ------------------------------------------------------------

def hearts(s, portrait):
    """The six health rows; the player shows exactly one of them."""
    rows = []
    full = {"100": 5, "80": 4, "60": 3, "40": 2, "20": 1, "00": 0}
    r = (0.02, 0.1, 0.3, 0.17) if not portrait else (0.03, 0.075, 0.6, 0.115)
    for v, n in full.items():
        icons = []
        for i in range(5):
            art = "hud_health_100" if i < n else "hud_health_0"
            if v == "00" and i == 0:
                art = "hud_health_20"  # a sliver of the last heart
            icons.append(ui("Heart %d" % (i + 1), (i * 0.2, 0, i * 0.2 + 0.18, 1), [image(art)]))
        rows.append(ui("Health %s%s" % (v, s), r, [], icons, id="hearts%s%s" % (v, s), active=(v == "100")))
    return rows


def hud(s, portrait):
    if not portrait:
        lives_r, score_r, energy_r = (0.02, 0.02, 0.2, 0.09), (0.8, 0.02, 0.98, 0.1), (0.3, 0.1, 0.4, 0.17)
        left_r, right_r, jump_r = (0.02, 0.72, 0.13, 0.96), (0.15, 0.72, 0.26, 0.96), (0.86, 0.7, 0.98, 0.96)
        menu_r = (0.44, 0.02, 0.56, 0.08)
    else:
        lives_r, score_r, energy_r = (0.03, 0.02, 0.4, 0.065), (0.62, 0.02, 0.97, 0.065), (0.6, 0.075, 0.8, 0.115)
        left_r, right_r, jump_r = (0.03, 0.84, 0.25, 0.965), (0.28, 0.84, 0.5, 0.965), (0.74, 0.83, 0.97, 0.96)
        menu_r = (0.4, 0.02, 0.6, 0.06)
    kids = [
        ui("Lives", lives_r, [], [
            ui("Life Icon", (0, 0, 0.3, 1) if not portrait else (0, 0, 0.25, 1), [image("hud_life")]),
            text("Lives Count", (0.32, 0, 1, 1) if not portrait else (0.27, 0, 1, 1), "5", size=30, bold=True,
                 align="left", id="lives" + s),
        ]),
        ui("Score", score_r, [], [
            ui("Score Icon", (0, 0, 0.3, 1) if not portrait else (0, 0, 0.25, 1), [image("cherry")]),
            text("Score Count", (0.32, 0, 1, 1), "0", size=30, bold=True, align="left", id="score" + s),
        ]),
        text("Energy", energy_r, "100", size=24, color=CREAM, bold=True, align="left", id="energy" + s),
        *hearts(s, portrait),
        ui("Left Arrow" + s, left_r, [image("button_left"), {
            "type": "Button", "pressedColor": "#B0B0B0",
            "onPress": [call("player", "PlayerInput", "Left_Motion"), call("player", "Player", "Left_Motion")],
            "onRelease": [call("player", "PlayerInput", "NoArrow"), call("player", "Player", "NoArrow")]}]),
        ui("Right Arrow" + s, right_r, [image("button_right"), {
            "type": "Button", "pressedColor": "#B0B0B0",
            "onPress": [call("player", "PlayerInput", "Right_Motion"), call("player", "Player", "Right_Motion")],
            "onRelease": [call("player", "PlayerInput", "NoArrow"), call("player", "Player", "NoArrow")]}]),
        ui("Jump Button" + s, jump_r, [image("button_jump"), {
            "type": "Button", "pressedColor": "#B0B0B0",
            "onPress": [call("player", "PlayerInput", "Jumping"), call("player", "Player", "Jumping_Bool")],
            "onRelease": [call("player", "PlayerInput", "NoJumping")]}]),
        button("Menu Button" + s, menu_r, "Menu", [("manager", "ManagerGame", "Escape")], art="menu_button_blue",
               size=18),
    ]
    return ui("HUD" + s, (0, 0, 1, 1), [], kids, id="G_UI" + s)


def banner(name, id, r, heading, sub, color, extra=None, active=False):
    kids = [text("Heading", (0.05, 0.08, 0.95, 0.5), heading, size=40, color=INK, bold=True, shadow=False),
            text("Sub", (0.05, 0.5, 0.95, 0.8), sub, size=22, color=color, shadow=False)]
    return ui(name, (0, 0, 1, 1), [image("shade")], [ui(name + " Frame", r, [image("panel")], kids + (extra or []))],
              id=id, active=active)


def panels(s, portrait):
    small = (0.2, 0.3, 0.8, 0.6) if not portrait else (0.06, 0.35, 0.94, 0.6)
    big = (0.22, 0.15, 0.78, 0.85) if not portrait else (0.06, 0.25, 0.94, 0.72)
    done_extra = [
        ui("Star", (0.42, 0.42, 0.58, 0.6), [image("star")]),
        # No Next button yet: Level01 is the last level of the build order for now.
        button("Back To Menu" + s, (0.28, 0.68, 0.72, 0.88), "Menu", [("manager", "ManagerGame", "Escape")],
               art="menu_button_blue", size=24),
    ]
    done = ui("Level Complete" + s, (0, 0, 1, 1), [image("shade")], [
        ui("Level Complete Frame", big, [image("panel")], [
            text("Heading", (0.05, 0.06, 0.95, 0.24), "Level complete!", size=38, color=INK, bold=True, shadow=False),
            text("Sub", (0.05, 0.24, 0.95, 0.4), "Well hopped!", size=24, color="#2D7F33", shadow=False),
            *done_extra]),
    ], id="completedLevelUI" + s, active=False)
    return [
        banner("Get Ready" + s, "StartGameUI" + s, small, "Level 1", "Get ready...", "#8A5528", active=True),
        banner("Ouch" + s, "Reset" + s, small, "Ouch!", "Back to the last flag", "#E8593D"),
        banner("Game Over" + s, "Death" + s, small, "Game over", "Back to the menu soon", "#A31D2C"),
        done,
        loading(s, portrait),
    ]


def loading(s, portrait):
    bar_r = (0.15, 0.55, 0.85, 0.61) if not portrait else (0.1, 0.55, 0.9, 0.59)
    return ui("Loading" + s, (0, 0, 1, 1), [image("", color="#1B1230")], [
        ui("Loading Hopper", (0.42, 0.22, 0.58, 0.47) if not portrait else (0.3, 0.28, 0.7, 0.5),
           [image("title_hopper")]),
        ui("Bar Back", bar_r, [image("bar_back")], [
            ui("Bar", (0, 0, 1, 1), [image("bar_fill", fill="horizontal"),
                                     {"type": "loadingtext", "speed": 0.6, "text": "percent" + s,
                                      "textNormal": "status" + s}]),
        ]),
        ent("Percent", [rect(0.3, 0.63, 0.7, 0.7), label("0%", 26, GOLD, True)], id="percent" + s),
        ent("Status", [rect(0.2, 0.7, 0.8, 0.77), label("Loading...", 22, CREAM)], id="status" + s),
    ], id="LoadingScene" + s, active=False)


def layout(name, s, portrait, id):
    return ent(name, children=[hud(s, portrait), *panels(s, portrait)], id=id)


# --- templates ---------------------------------------------------------------------------------

def templates():
    def fade(lifetime=0.6, rise=1.0, grow=0.8):
        return {"type": "FadeAway", "lifetime": lifetime, "rise": rise, "grow": grow}

    write_template("Level01_Splash", ent("Splash", [sound("WaterSplash", 0.9, on_activate=True),
                                                    sprite("water_0", size=[1.2, 1.2], order=12,
                                                           color="#FFFFFFAA"), fade(0.8, 1.5, 1.2)]))
    write_template("Level01_Hit", ent("Hit", [sprite("star", size=[0.6, 0.6], order=12), fade(0.4, 1.5, 1.5)]))
    write_template("Level01_CherryPop", ent("Cherry Pop", [sprite("star", size=[0.5, 0.5], order=12,
                                                                  color="#FFD34AFF"), fade(0.45, 2.0, 1.0)]))
    write_template("Level01_HealthPop", ent("Health Pop", [sprite("hud_health_100", size=[0.7, 0.7], order=12),
                                                           fade(0.7, 1.6, 0.6)]))


# --- the scene -----------------------------------------------------------------------------------

def level():
    cherries = [(-1, 0.6), (1, 0.6), (3, 0.6), (11.5, 2.1), (15, 3.6), (17, 3.6), (19, 3.6), (27, 0.6),
                (44.5, 3.0), (45.5, 3.0), (48, 4.8), (49, 4.8), (61.5, 2.5), (67, 0.6), (69, 0.6)]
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

    entities = [
        # Kept only when the level is the first scene loaded (skokan --scene Level01): the run then
        # starts as a new run from the menu would start it.
        ent("Run Counters", [{"type": "ManagerNummers", "live": 5, "xPos": -5.0, "yPos": 0.7}], id="run"),
        # The follow camera keeps its entity at z = -10; the lens is a child whose depth the layout
        # switch sets (-15 in portrait, to see as far ahead as in landscape; -11 in landscape).
        ent("Level Camera", [{"type": "CameraFollow", "target": "player", "verticalOffset": 1.8, "lookAheadDstX": 1.5,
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
        ent("Level", children=[
            wall("Left Edge", -12.5, 5, 20),
            ground("Meadow", -20, 10, 0),
            slope("Hill Up", 10, 0, 3, True),
            ground("Hilltop", 13, 22, 3, depth=7),
            slope("Hill Down", 22, 0, 3, False),
            ground("Pond Bank", 25, 36, 0),
            ground("Pond Floor", 36, 39, -3, depth=1),
            water("Pond", 36, 39, -0.4, -3),
            ground("Plank Field", 39, 58, 0),
            plank("Low Plank", 45, 2.2),
            plank("High Plank", 48.5, 4.0),
            spikes("Spikes", 53, 2),
            ground("Goal Field", 61, 90, 0),
            wall("Right Edge", 80.5, 5, 20),
            *[cherry(x, y, i + 1) for i, (x, y) in enumerate(cherries)],
            health_box(64, 0.6),
            ent("Checkpoint", [box([0.2, 3], trigger=True),
                               {"type": "Checkpoint", "audioManager": "bank", "Vlajka": "flag", "Opora": "flagUp"}], [
                ent("Flag Lowered", [sprite("flag_down", size=[1, 1.5], order=2)], id="flag", pos=[0, 0.3, 0]),
                ent("Flag Raised", [sprite("flag_up", size=[1, 1.5], order=3)], id="flagUp", pos=[0, 0.3, 0],
                    active=False),
            ], tag="CheckPoint", layer="Default", pos=[30, 0.45, Z]),
            ent("Winner Music", [sound("MenuTheme", 0.7, loop=True, on_activate=True, pitch=1.12)],
                id="winnerMusic", active=False),
            ent("Death Zone", [box([200, 4], trigger=True), {"type": "DeathTrigger", "gameManager": "manager"}],
                layer="Default", pos=[30, -12, Z]),
        ]),
        player(),
        # The goal comes after the hopper: the hopper's own reaction to the goal (it hands the next
        # level its start point) is called first, before the goal's switches the hopper off.
        ent("Goal", [box([1.2, 4], trigger=True),
                     {"type": "EndLevelTrigger", "gameManager": "manager", "AudioManager": "bank",
                      "AudioWinner": "winnerMusic", "levelToUnlock": 2}], [
            ent("Goal Post", [sprite("goal", size=[1.5, 2.0], order=2)], pos=[0, 1.0, 0.1]),
        ], tag="EndLevel", layer="Default", pos=[75, 0, Z]),
        layout("Layout Landscape", "A", False, "landscape"),
        layout("Layout Portrait", "B", True, "portrait"),
    ]
    write_scene("Level01", entities)


def main():
    templates()
    level()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the enemy templates (assets/templates/Enemy_*.json) and the test room "EnemyLab".

The templates are what a level designer places: a patrolling beetle with its two patrol
points and its run-dust zone, a walking mushroom, a snapping flower with its jaws, a bomb and
its launcher, a missile and its launcher, a barrel with its spawner chute and the pit at the
arena's end, and the explosion and run dust that take themselves away.

The room is a long meadow where the hopper meets each of them in turn, left to right:
beetle, mushroom, flower, health box, bomb launcher, missile launcher, barrel chute on a hill.
It is built from the shared level kit (HUD, panels, manager, camera, sound bank), the hopper and
the meadow's tile atlas. Run: python3 tools/make_enemy_lab.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import box, ent, sound, sprite, write_scene, write_template  # noqa: E402

Z = -2.0  # the play plane

# Cells of the meadow atlas (assets/sprites/tiles.png, 8 to a row): index + 1.
GRASS, DIRT, SLOPE_UP = 1, 2, 3


def trigger_box(size, offset=None):
    return box(size, offset=offset, trigger=True)


def volume(size, center=None, trigger=False):
    v = {"type": "BoxVolume", "size": size, "isTrigger": trigger}
    if center:
        v["center"] = center
    return v


def circle(radius, trigger=False):
    c = {"type": "CircleCollider", "radius": radius}
    if trigger:
        c["isTrigger"] = True
    return c


# --- effects ------------------------------------------------------------------------------------

def effects():
    anim = {"type": "SpriteAnimation", "parameters": [], "defaultClip": "burst",
            "clips": [{"name": "burst", "frames": [0, 1, 2, 3], "fps": 9, "loop": False}]}
    write_template("Enemy_Explosion", ent("Explosion", [
        sprite("explosion", size=[1.6, 1.6], order=14, columns=4), anim,
        sound("Explosion", 0.8, on_activate=True),
        {"type": "DestroyAtTime", "time": 0.45},
    ]))
    write_template("Enemy_RunDust", ent("Run Dust", [
        sprite("enemy_dust", size=[0.45, 0.45], order=6),
        {"type": "FadeAway", "lifetime": 0.5, "rise": 0.5, "grow": 0.8},
        {"type": "DestroyAtTime", "time": 0.35},
    ]))


# --- enemies ------------------------------------------------------------------------------------

def patrol_enemy():
    """The beetle walks between its two points (right first), dusting while the player is near."""
    beetle = ent("Beetle", [
        trigger_box([0.9, 0.65], offset=[0, 0.05]),
        {"type": "ScriptEnemy", "patrolpoints": ["patrolRight", "patrolLeft"], "timestill": 1.0, "speed": 1.0},
    ], [
        ent("Beetle Picture", [sprite("enemy_beetle", size=[1.1, 1.1], order=5)], pos=[0, 0.1, 0]),
        ent("Beetle Feet", [], id="beetleFeet", pos=[-0.35, -0.3, 0]),
        ent("Run Dust Zone", [trigger_box([6, 2.5], offset=[0, 0.6]),
                              {"type": "enemyRunEffect", "RunEffect": "Enemy_RunDust", "PlaceEffect": "beetleFeet",
                               "targetTimes": 0.2}], layer="Default"),
    ], id="beetle", tag="Enemy", layer="Enemy", pos=[0, 0.4, 0])
    return ent("Patrol Enemy", [], [
        beetle,
        ent("Patrol Right", [], id="patrolRight", pos=[3, 0, 0]),
        ent("Patrol Left", [], id="patrolLeft", pos=[-3, 0, 0]),
    ])


def walking_enemy():
    """The mushroom walks along its forward axis, turned a quarter about y so that is world +x."""
    return ent("Walker", [
        {"type": "Enemy_Script", "flipTime": 4.0, "movementSpeed": 1.5, "damages": 10},
        volume([0.9, 1.0, 0.9], center=[0, 0.5, 0], trigger=True),
    ], [
        # The body turns back a quarter, so its picture and 2D collider lie in the play plane.
        ent("Walker Body", [trigger_box([0.8, 0.95], offset=[0, 0.48]),
                            sprite("enemy_walker", size=[1.1, 1.1], order=5, pivot=[0.5, 0.03])],
            tag="Enemy", layer="Enemy", rotation=[0, -90, 0]),
    ], rotation=[0, 90, 0])


def flower_attacker():
    """The flower snaps its jaws open for 1.5 s, then rests 1.5 s (Daley 6.5)."""
    return ent("Flower", [{"type": "FlowerAttack", "Daley": 6.5, "col": "jaws"}], [
        ent("Flower Stem", [sprite("flower_stem", size=[1.0, 1.5], order=3, pivot=[0.5, 0])]),
        ent("Flower Jaws", [trigger_box([1.1, 1.1]), sprite("flower_attack", size=[1.5, 1.5], order=6),
                            sound("FlowerSnap", 0.7, on_activate=True)],
            id="jaws", tag="Enemy", layer="Enemy", pos=[0, 1.0, -0.05]),
    ])


# --- projectiles --------------------------------------------------------------------------------

def bombs():
    write_template("Enemy_Bomb", ent("Bomb", [
        {"type": "Body2D", "bodyType": "kinematic"},
        circle(0.3, trigger=True),
        {"type": "Bomb_Move", "Speed": 5.0},
        {"type": "Destroy_Bomb_kontakt", "explosion": "Enemy_Explosion"},
        sprite("bomb", size=[0.7, 0.7], order=7),
    ], tag="Enemy", layer="Enemy"))
    # The zone is tagged "SudyValej": a bomb born in it only flashes at the muzzle.
    write_template("Enemy_BombLauncher", ent("Bomb Launcher", [
        trigger_box([14, 4], offset=[-6, 1.5]),
        {"type": "Sudy_Valej", "Sud": "Enemy_Bomb", "place": "bombMuzzle", "targetTimes": 2.0},
        {"type": "ActivZoneSudy"},
    ], [
        ent("Cannon", [sprite("launcher", size=[1.5, 1.0], order=4, flip=True)], pos=[0, 0.5, 0]),
        ent("Bomb Muzzle", [], id="bombMuzzle", pos=[-1.0, 0.55, 0]),
    ], tag="SudyValej", layer="Default"))


def missiles():
    # Flies along its forward axis; the spawn point's turn decides where. The body turns back a
    # quarter so its picture and 2D collider lie in the play plane, nose first.
    write_template("Enemy_Missile", ent("Missile", [
        {"type": "Missile", "speed": 0.12, "explision": "Enemy_Explosion"},
        volume([0.45, 0.35, 0.45]),
        sound("MissileLaunch", 0.6, on_activate=True),
    ], [
        ent("Missile Body", [trigger_box([0.9, 0.35]), sprite("missile", size=[1.2, 0.6], order=7)],
            tag="Enemy", layer="Enemy", rotation=[0, -90, 0]),
    ]))
    # The cannon carries "Respawn": a missile leaving it does not explode in its own launcher.
    write_template("Enemy_MissileLauncher", ent("Missile Launcher", [
        trigger_box([14, 4], offset=[-6, 1.5]),
        {"type": "Sudy_Valej", "Sud": "Enemy_Missile", "place": "missileMuzzle", "targetTimes": 2.5},
        {"type": "ActivZoneSudy"},
    ], [
        ent("Missile Cannon", [sprite("launcher", size=[1.5, 1.0], order=4, flip=True),
                               volume([1.6, 1.0, 1.0])], tag="Respawn", pos=[0, 0.5, 0]),
        ent("Missile Muzzle", [], id="missileMuzzle", pos=[-1.0, 0.55, 0], rotation=[0, -90, 0]),
    ], tag="SudyValej", layer="Default"))


def barrels():
    # Rolls by itself on slopes (a dynamic body); the ring around it is what touches the player.
    write_template("Enemy_Barrel", ent("Barrel", [
        {"type": "Body2D", "bodyType": "dynamic", "mass": 1},
        circle(0.4),
        {"type": "Destroy_Sud"},
        sprite("barrel", size=[0.8, 0.8], order=7),
        sound("BarrelDrop", 0.7, on_activate=True),
    ], [
        ent("Barrel Touch", [circle(0.45, trigger=True)], tag="Enemy", layer="Enemy"),
    ], layer="Enemy"))
    write_template("Enemy_BarrelSpawner", ent("Barrel Spawner", [
        trigger_box([17, 7], offset=[-8.5, -1]),
        {"type": "Sudy_Valej", "Sud": "Enemy_Barrel", "place": "barrelSpout", "targetTimes": 2.5},
        {"type": "ActivZoneSudy"},
    ], [
        ent("Chute", [sprite("barrel_chute", size=[1.5, 1.5], order=4, flip=True)], pos=[0.6, 0.7, 0.05]),
        ent("Barrel Spout", [], id="barrelSpout", pos=[0, 0.55, 0]),
    ], layer="Default"))
    write_template("Enemy_ArenaEnd", ent("Arena End", [
        trigger_box([2, 1.5], offset=[0, 0.5]),
        sprite("arena_end", size=[2, 1], order=2, pivot=[0.5, 0.6]),
    ], tag="DestroyArena", layer="Default"))


def templates():
    effects()
    write_template("Enemy_Patrol", patrol_enemy())
    write_template("Enemy_Walker", walking_enemy())
    write_template("Enemy_Flower", flower_attacker())
    bombs()
    missiles()
    barrels()


# --- the room -----------------------------------------------------------------------------------

def placed(name, template, x, y, z=Z):
    return ent(name, template=template, pos=[x, y, z])


# The ground: x from X0 to X1, its top at y 0, a hill of top y 3 from HILL on, climbed by a
# 45-degree ramp of three cells before it; DEPTH rows of cells down from the hill's top.
X0, X1, HILL, DEPTH = -20, 120, 83, 8


def ground_tiles():
    width, top = X1 - X0, 3
    cells = []
    for row in range(DEPTH):
        y_top = top - row  # the cell covers y_top - 1 .. y_top
        for col in range(width):
            x = X0 + col
            ramp = HILL - 3 <= x < HILL
            surface = 3 if x >= HILL else (x - (HILL - 3) + 1 if ramp else 0)
            if y_top > surface:
                cells.append(0)
            elif y_top == surface:
                cells.append(SLOPE_UP if ramp else GRASS)
            else:
                cells.append(DIRT)
    tilemap = {"type": "TileMap", "image": "tiles.png", "columns": 8, "tilePixels": [64, 64], "width": width,
               "height": DEPTH, "cells": cells, "tileSize": [1, 1], "order": 1}
    return ent("Ground Tiles", [tilemap], pos=[X0, top, Z + 0.01])


def ground():
    depth = DEPTH - 3
    meadow = ent("Meadow", [box([HILL - 3 - X0, depth])], layer="Ground", tag="ground",
                 pos=[(X0 + HILL - 3) / 2, -depth / 2, Z])
    ramp = ent("Barrel Ramp", [{"type": "PolygonCollider", "points": [[0, 0], [3, 0], [3, 3]]}], layer="Ground",
               tag="ground", pos=[HILL - 3, 0, Z])
    hill = ent("Barrel Hill", [box([X1 - HILL, DEPTH])], layer="Ground", tag="ground",
               pos=[(HILL + X1) / 2, 3 - DEPTH / 2, Z])
    return [ground_tiles(), meadow, ramp, hill]


def lab():
    hopper = ent("Hopper", [
        # The walker hurts through 3D volumes and a plain health value; the missiles meet the
        # hopper in 3D as well.
        {"type": "HealthstPlayer"}, volume([0.7, 0.8, 1.0]),
    ], template="Hopper", pos=[-5, 0.7, Z])
    left_edge = ent("Left Edge", [volume([1, 20, 2])], template="Wall", pos=[-12.5, 5, Z])  # stray missiles end here
    entities = [
        ent("Level Kit", template="LevelKit"),
        ent("Scenery", template="Level01_Scenery"),
        ent("Level", children=[
            *ground(),
            left_edge,
            ent("Right Edge", template="Wall", pos=[100.5, 8, Z]),
            placed("Patrol Enemy", "Enemy_Patrol", 4, 0),
            placed("Walker", "Enemy_Walker", 12, 0),
            placed("Flower", "Enemy_Flower", 25, 0),
            placed("Health Box", "HealthBox", 31, 0.6),
            placed("Bomb Launcher", "Enemy_BombLauncher", 46, 0),
            placed("Missile Launcher", "Enemy_MissileLauncher", 62, 0),
            placed("Arena End", "Enemy_ArenaEnd", 67, 0),
            placed("Barrel Spawner", "Enemy_BarrelSpawner", 82.4, 3.0),
            ent("Death Zone", [box([300, 4], trigger=True)], template="DeathZone", pos=[40, -14, Z]),
        ]),
        hopper,
    ]
    write_scene("EnemyLab", entities)


def main():
    templates()
    lab()


if __name__ == "__main__":
    main()

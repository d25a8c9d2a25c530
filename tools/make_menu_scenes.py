#!/usr/bin/env python3
"""Writes the first scene ("Start") and the two main menu scenes ("MainMenu", "MainMenu1").

"MainMenu" opens on the title screen; "MainMenu1" is where a player who leaves a level through
the pause menu lands: it opens straight on the level selection with its music.
Run: python3 tools/make_menu_scenes.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import (CREAM, GOLD, INK, WHITE, button, ent, image, label, rect, sound, sprite,  # noqa: E402
                      text, ui, write_scene)

LEVELS = 6
REFERENCE = 540  # captions are drawn at their size on a screen whose short side is this long
OPEN_OPTIONS = ("optionsPanel", "OptionsPanel", "Open")


def run_counters():
    # Used only when this scene is the first one loaded (skokan --scene ...): a record kept from
    # an earlier scene always comes first.
    return ent("Run Counters", [{"type": "ManagerNummers", "live": 5, "xPos": -5.0, "yPos": 0.7}], id="run")


def camera(z=-11):
    return ent("Main Camera", [{"type": "Camera", "fieldOfView": 60, "backgroundColor": "#5FB8FF"},
                               {"type": "Listener"}], id="cam", tag="MainCamera", pos=[0, 0, z])


def backdrop():
    return ent("Backdrop", children=[
        ent("Sky", [sprite("sky_landscape", size=[96, 54], order=-10)], pos=[0, 2, 24]),
        ent("Far Hills", [sprite("hills_landscape", size=[60, 16.9], order=-5)], pos=[0, -8.5, 12]),
        ent("Near Hills", [sprite("hills_landscape", size=[40, 11.25], order=-4, flip=True)], pos=[3, -8.5, 6]),
    ])


def hopper(pos, size):
    return ent("Hopper", [sprite("title_hopper", size=[size, size], order=5)], pos=pos)


def panel_frame(name, r, children, id=None, active=False):
    """A dimmed screen with a framed panel in the rectangle r."""
    return ui(name, (0, 0, 1, 1), [image("shade")], [
        ui(name + " Frame", r, [image("panel")], children),
    ], id=id, active=active)


def title(r, size):
    return text("Title", r, "Skokan", size=size, color=GOLD, bold=True)


# --- the panels, once per layout ------------------------------------------------------------

def level_exists(n):
    # A level is a scene file or a map file.
    assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    return (os.path.exists(os.path.join(assets, "scenes", "Level%02d.json" % n)) or
            os.path.exists(os.path.join(assets, "maps", "Level%02d.tmj" % n)))


def levels_panel(suffix, portrait, active):
    cols, rows = (2, 3) if portrait else (3, 2)
    kids = [text("Heading", (0.05, 0.04, 0.95, 0.2), "Choose a level", size=34, color=INK, bold=True,
                 shadow=False)]
    x0, x1, y0, y1 = 0.1, 0.9, 0.22, 0.78
    cw, ch = (x1 - x0) / cols, (y1 - y0) / rows
    for i in range(LEVELS):
        c, r = i % cols, i // cols
        cx, cy = x0 + (c + 0.5) * cw, y0 + (r + 0.5) * ch
        hw, hh = cw * 0.36, ch * 0.4
        if portrait:
            hw, hh = cw * 0.3, ch * 0.38
        # A level whose scene is not made yet stays locked whatever the progress: the menu only ever
        # locks buttons, so one authored locked is never offered.
        made = level_exists(i + 1)
        b = button("Level %d%s" % (i + 1, suffix), (cx - hw, cy - hh, cx + hw, cy + hh), str(i + 1),
                   [("menu", "MenuScript", "NameScene%d" % (i + 1))],
                   art="level_button" if made else "level_button_locked", size=40,
                   id="level%d%s" % (i + 1, suffix), interactable=made)
        # The padlock the menu shows on a button it locks, in the corner.
        b["children"].append(ui("Lock %d%s" % (i + 1, suffix), (0.58, 0.56, 0.98, 0.98), [image("lock")],
                                id="lock%d%s" % (i + 1, suffix), active=False))
        # The level's best time just under its button, filled by the menu (empty until the level is
        # finished once).
        b["children"].append(text("Best Time %d%s" % (i + 1, suffix), (-0.2, 1.0, 1.2, 1.24), "", size=17,
                                  color=INK, bold=True, id="best%d%s" % (i + 1, suffix), shadow=False))
        kids.append(b)
    kids.append(button("Back Levels" + suffix, (0.3, 0.82, 0.7, 0.95), "Back", [("menu", "MenuScript", "Backs")],
                       art="menu_button_blue", size=26))
    r = (0.08, 0.1, 0.92, 0.9) if portrait else (0.2, 0.08, 0.8, 0.92)
    return panel_frame("Level Select" + suffix, r, kids, id="AcLevels" + suffix, active=active)


def name_panel(i, suffix, portrait):
    n = i + 1
    kids = [
        text("Heading", (0.05, 0.06, 0.95, 0.26), "Who is playing?", size=32, color=INK, bold=True, shadow=False),
        text("Hint", (0.05, 0.26, 0.95, 0.38), "Level %d" % n, size=22, color="#8A5528", shadow=False),
        ui("Name Field", (0.1, 0.42, 0.9, 0.6), [{
            "type": "TextField", "placeholder": "Your name", "fontSize": 26, "characterLimit": 12,
            "backgroundColor": WHITE, "color": INK}], id="Name%d%s" % (n, suffix)),
        button("OK %d%s" % (n, suffix), (0.25, 0.7, 0.75, 0.9), "OK", [("menu", "MenuScript", "SStart%d" % n
                                                               if n < 6 else "SStart66")], size=28),
    ]
    r = (0.08, 0.28, 0.92, 0.68) if portrait else (0.27, 0.2, 0.73, 0.8)
    return panel_frame("Name Entry %d%s" % (n, suffix), r, kids, id="NameScene%d%d%s" % (n, n, suffix))


def start_panel(i, suffix, portrait):
    n = i + 1
    kids = [
        text("Heading", (0.05, 0.05, 0.95, 0.25), "Level %d" % n, size=40, color=INK, bold=True, shadow=False),
        ui("Cherry", (0.42, 0.28, 0.58, 0.46) if not portrait else (0.38, 0.27, 0.62, 0.43), [image("cherry")]),
        text("Goal", (0.05, 0.48, 0.95, 0.66), "Grab the cherries,\nmind the spikes and the water,\nreach the goal!",
             size=20, color="#5A4A55", shadow=False),
        button("Play %d%s" % (n, suffix), (0.06, 0.72, 0.5, 0.92), "Play!", [("menu", "MenuScript", "PlayGameNextL%d" % n)],
               size=30),
    ]
    # Plays the level's best run back; the menu shows it while one is kept.
    best = button("Best Run %d%s" % (n, suffix), (0.54, 0.72, 0.94, 0.92), "Best run",
                  [("menu", "MenuScript", "WatchBest")], art="menu_button_blue", size=24,
                  id="bestRun%d%s" % (n, suffix))
    best["active"] = False
    kids.append(best)
    r = (0.08, 0.22, 0.92, 0.74) if portrait else (0.25, 0.12, 0.75, 0.88)
    return panel_frame("Start %d%s" % (n, suffix), r, kids, id="StartScene%d%d%s" % (n, n, suffix))


def options_panel(suffix, portrait):
    kids = [text("Heading", (0.05, 0.04, 0.95, 0.2), "Difficulty", size=34, color=INK, bold=True, shadow=False)]
    for k, (cap, nxt, op, art) in enumerate((("Easy", "easyNext", "easy", "menu_button"),
                                             ("Normal", "normalNext", "normal", "menu_button_blue"),
                                             ("Hard", "hardNext", "hard", "menu_button_red"))):
        y = 0.24 + k * 0.19
        kids.append(button(cap + suffix, (0.18, y, 0.82, y + 0.15), cap,
                           # the choice closes the panels; Backs then brings the menu music back
                           [("menu", "MenuScript", nxt), ("menu", "MenuScript", op), ("menu", "MenuScript", "Backs")],
                           art=art, size=28))
        # The star beside the difficulty chosen now.
        mark = (0.04, y + 0.015, 0.16, y + 0.135) if not portrait else (0.03, y + 0.025, 0.16, y + 0.125)
        kids.append(ui("Chosen " + cap + suffix, mark, [image("star")], id="mark%s%s" % (cap, suffix), active=False))
    kids.append(button("Back Options" + suffix, (0.3, 0.83, 0.7, 0.95), "Back", [("menu", "MenuScript", "Backs")],
                       art="menu_button_blue", size=24))
    r = (0.1, 0.2, 0.9, 0.8) if portrait else (0.3, 0.08, 0.7, 0.92)
    return panel_frame("Options" + suffix, r, kids, id="OptionsScene" + suffix)


def reset_panel(suffix, portrait):
    kids = [
        text("Heading", (0.05, 0.06, 0.95, 0.3), "Reset progress?", size=32, color=INK, bold=True, shadow=False),
        text("Note", (0.05, 0.3, 0.95, 0.56), "The levels reached and the high score\nwill be wiped.", size=20,
             color="#5A4A55", shadow=False),
        button("Reset Yes" + suffix, (0.08, 0.66, 0.48, 0.9), "Reset", [("menu", "MenuScript", "ConfirmReset")],
               art="menu_button_red", size=24),
        button("Reset No" + suffix, (0.52, 0.66, 0.92, 0.9), "Keep", [("menu", "MenuScript", "CancelReset")],
               art="menu_button_blue", size=24),
    ]
    r = (0.06, 0.33, 0.94, 0.63) if portrait else (0.25, 0.25, 0.75, 0.75)
    return panel_frame("Reset Confirm" + suffix, r, kids, id="ResetConfirm" + suffix)


def high_score_panel():
    # The score labels live in this one panel, which fits both layouts; its twin adds the
    # portrait ribbon.
    kids = [
        text("Heading", (0.05, 0.05, 0.95, 0.22), "High score", size=34, color=INK, bold=True, shadow=False),
        ui("Star", (0.4, 0.24, 0.6, 0.44), [image("star")]),
        ent("Score", [rect(0.05, 0.46, 0.95, 0.64), label("0", 56, "#E8593D", True)], id="Hscore"),
        ent("Holder", [rect(0.05, 0.64, 0.95, 0.76), label("", 26, "#5A4A55", False)], id="HplayerName"),
        button("Back High Score", (0.3, 0.8, 0.7, 0.94), "Back", [("menu", "MenuScript", "Backs")], art="menu_button_blue",
               size=24),
    ]
    return ui("High Score", (0, 0, 1, 1), [image("shade")], [
        ui("High Score Frame", (0.2, 0.15, 0.8, 0.85), [image("panel")], kids)], id="HightScoreScene", active=False)


def high_score_twin():
    return ui("High Score Ribbon", (0.1, 0.06, 0.9, 0.13), [image("menu_button_red")], [
        ent("Ribbon Text", [rect(0, 0, 1, 1), label("Best run", 26, WHITE, True)])], id="HightScoreSceneB",
        active=False)


def loading_panel(suffix, portrait):
    bar_r = (0.15, 0.55, 0.85, 0.61) if not portrait else (0.1, 0.55, 0.9, 0.59)
    return ui("Loading" + suffix, (0, 0, 1, 1), [image("", color="#1B1230")], [
        ui("Loading Hopper", (0.42, 0.22, 0.58, 0.47) if not portrait else (0.3, 0.28, 0.7, 0.5),
           [image("title_hopper")]),
        ui("Bar Back", bar_r, [image("bar_back")], [
            ui("Bar", (0, 0, 1, 1), [image("bar_fill", fill="horizontal"),
                                     {"type": "loadingtext", "speed": 0.6, "text": "percent" + suffix,
                                      "textNormal": "status" + suffix}], pad_fix()),
        ]),
        ent("Percent", [rect(0.3, 0.63, 0.7, 0.7), label("0%", 26, GOLD, True)], id="percent" + suffix),
        ent("Status", [rect(0.2, 0.7, 0.8, 0.77), label("Loading...", 22, CREAM)], id="status" + suffix),
    ], id="LoadingScene" + suffix, active=False)


def pad_fix():
    return None


# --- the two layouts --------------------------------------------------------------------

def landscape(levels_open):
    return ent("Landscape", children=[
        hopper([-6.2, -1.4, 0], 5.0),
        title((0.04, 0.04, 0.5, 0.3), 84),
        text("Tagline", (0.04, 0.28, 0.5, 0.36), "a hop through cherry hills", size=24, color=WHITE),
        button("Play Button", (0.58, 0.06, 0.92, 0.2), "Play", [("menu", "MenuScript", "Levels")], size=34),
        button("Options Button", (0.58, 0.22, 0.92, 0.34), "Difficulty", [("menu", "MenuScript", "LoadOptions")],
               art="menu_button_blue"),
        button("Settings Button", (0.58, 0.36, 0.92, 0.48), "Options", [OPEN_OPTIONS], art="menu_button_blue"),
        button("High Score Button", (0.58, 0.5, 0.92, 0.62), "High score", [("menu", "MenuScript", "HightScore")],
               art="menu_button_blue"),
        button("Reset Button", (0.6, 0.66, 0.9, 0.76), "Reset progress", [("menu", "MenuScript", "AskReset")],
               art="menu_button_red", size=22),
        button("Exit Button", (0.64, 0.82, 0.86, 0.93), "Exit", [("menu", "MenuScript", "ExitGame")],
               art="menu_button_locked", size=24),
        levels_panel("", False, levels_open),
        options_panel("", False),
        reset_panel("", False),
        *[name_panel(i, "", False) for i in range(LEVELS)],
        *[start_panel(i, "", False) for i in range(LEVELS)],
    ], id="landscape")


def portrait(levels_open):
    return ent("Portrait", children=[
        hopper([0, 2.9, 0], 4.2),
        title((0.05, 0.03, 0.95, 0.15), 80),
        text("Tagline", (0.05, 0.14, 0.95, 0.2), "a hop through cherry hills", size=24, color=WHITE),
        button("Play Button B", (0.15, 0.44, 0.85, 0.52), "Play", [("menu", "MenuScript", "Levels")], size=34),
        button("Options Button B", (0.15, 0.54, 0.85, 0.61), "Difficulty", [("menu", "MenuScript", "LoadOptions")],
               art="menu_button_blue"),
        button("Settings Button B", (0.15, 0.63, 0.85, 0.7), "Options", [OPEN_OPTIONS], art="menu_button_blue"),
        button("High Score Button B", (0.15, 0.72, 0.85, 0.79), "High score", [("menu", "MenuScript", "HightScore")],
               art="menu_button_blue"),
        button("Reset Button B", (0.2, 0.81, 0.8, 0.87), "Reset progress", [("menu", "MenuScript", "AskReset")],
               art="menu_button_red", size=22),
        button("Exit Button B", (0.3, 0.9, 0.7, 0.96), "Exit", [("menu", "MenuScript", "ExitGame")],
               art="menu_button_locked", size=24),
        levels_panel("B", True, levels_open),
        options_panel("B", True),
        reset_panel("B", True),
        high_score_twin(),
        *[name_panel(i, "B", True) for i in range(LEVELS)],
        *[start_panel(i, "B", True) for i in range(LEVELS)],
    ], id="portrait")


def menu_component():
    c = {"type": "MenuScript", "PortraitObject": "portrait", "LandscapeObject": "landscape", "cam": "cam",
         "h": "Hopper"}
    for s in ("", "B"):
        c["AcLevels" + s] = "AcLevels" + s
        c["LoadingScene" + s] = "LoadingScene" + s
        c["OptionsScene" + s] = "OptionsScene" + s
        c["HightScoreScene" + s] = "HightScoreScene" + s
        for n in range(1, 7):
            c["NameScene%d%d%s" % (n, n, s)] = "NameScene%d%d%s" % (n, n, s)
            c["StartScene%d%d%s" % (n, n, s)] = "StartScene%d%d%s" % (n, n, s)
            c["Name%d%s" % (n, s)] = "Name%d%s" % (n, s)
        c["levelButtons" + s] = ["level%d%s" % (n, s) for n in range(1, 7)]
        c["levelLocks" + s] = ["lock%d%s" % (n, s) for n in range(1, 7)]
        c["difficultyMarks" + s] = ["mark%s%s" % (d, s) for d in ("Easy", "Normal", "Hard")]
        c["resetConfirm" + s] = "ResetConfirm" + s
        c["bestTimes" + s] = ["best%d%s" % (n, s) for n in range(1, 7)]
        c["bestRunButtons" + s] = ["bestRun%d%s" % (n, s) for n in range(1, 7)]
    c["AudioManager"] = "music"
    c["AudioLevels"] = "levelMusic"
    c["Hscore"] = "Hscore"
    c["HplayerName"] = "HplayerName"
    return c


def menu_scene(name, levels_open):
    entities = [
        run_counters(),
        camera(),
        backdrop(),
        ent("Menu", [menu_component()], id="menu"),
        ent("Menu Music", [sound("MenuTheme", 0.7, loop=True, on_activate=True)], id="music",
            active=not levels_open),
        ent("Level Select Music", [sound("Theme", 0.45, loop=True, on_activate=True, pitch=0.9)], id="levelMusic",
            active=levels_open),
        ent("Click", [sound("ButtonClick", 0.8)], id="Click"),
        landscape(levels_open),
        portrait(levels_open),
        high_score_panel(),
        loading_panel("", False),
        loading_panel("B", True),
        # The options panel, shared with the levels' pause panel (tools/make_options_panel.py).
        {"template": "OptionsPanel", "name": "Options Panel"},
    ]
    if levels_open:
        # Opening on the level selection: Levels runs on the first frame, so the buttons past the
        # saved level are locked as when Play opens the panel.
        entities.append(ent("Open Level Select", [{"type": "SplashScreen", "duration": 0, "onFinished": [
            {"target": "menu", "component": "MenuScript", "method": "Levels"}]}]))
    for e in entities:
        scale_captions(e)
    write_scene(name, entities)


def scale_captions(e):
    """Every caption grows and shrinks with the screen, as the pictures around it do."""
    for c in e.get("components", []):
        if c.get("type") == "TextLabel" and not c.get("referenceSize"):
            c["referenceSize"] = REFERENCE
    for k in e.get("children", []):
        scale_captions(k)


def start_scene():
    entities = [
        # The one record of the run counters: it registers here and is kept for the whole game.
        ent("Run Counters", [{"type": "ManagerNummers", "live": 5, "xPos": -5.0, "yPos": 0.7}], id="run"),
        ent("Main Camera", [{"type": "Camera", "fieldOfView": 60, "backgroundColor": "#1B1230"},
                            {"type": "Listener"}], id="cam", tag="MainCamera", pos=[0, 0, -11]),
        ent("First Scene", [{"type": "FirstSceneScript"}], id="first"),
        backdrop(),
        ent("Logo Hopper", [sprite("title_hopper", size=[3.6, 3.6], order=5)], id="logo", pos=[0, -0.6, 0]),
        ent("Jingle", [sound("CheckPoint", 0.8, on_activate=True)]),
        ent("Title Card", [rect(0, 0, 1, 1),
                           {"type": "SplashScreen", "duration": 2.5, "logo": "logo",
                            "onFinished": [{"target": "first", "component": "FirstSceneScript", "method": "next"}]},
                           {"type": "Button", "normalColor": "#00000000", "pressedColor": "#00000000",
                            "onClick": [{"target": "splash", "component": "SplashScreen", "method": "Finish"}]}],
            id="splash", children=[
                text("Title", (0.05, 0.06, 0.95, 0.26), "Skokan", size=88, color=GOLD, bold=True),
                text("Hint", (0.05, 0.84, 0.95, 0.94), "tap to start", size=24, color=CREAM),
            ]),
    ]
    for e in entities:
        scale_captions(e)
    write_scene("Start", entities)


def main():
    start_scene()
    menu_scene("MainMenu", levels_open=False)
    menu_scene("MainMenu1", levels_open=True)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes tests/levels/campaign.input, the whole game as one run, from the per-level scripts,
and tests/levels/winner.input, the last level alone on to the winner screen and the menu.

The run: the title card opens the menu by itself, then Play, level 1, the name entry's OK and
the start panel's Play open Level01. Each level plays its own script (tests/levels/LevelNN.input,
Level01's is tests/menu/level01_to_goal.input) shifted to the frame the level opens, then the
level-complete panel's "Next LevelA" button opens the next level one second later. After Level07
the same button opens the winner screen, whose Menu button goes back to the main menu.

Run it again after changing a level script:   python3 tools/make_campaign.py
`--check` only says whether the committed files are up to date (exit 1 when they are not).

A per-level script may end before its level does (the hopper still sliding or riding to the
goal after the last key is let go). A comment line `#! done FRAME` in it says by which frame of
the level the goal is reached for sure; without it the goal counts as reached 120 frames after
the script's last line.

The campaign file carries lines `#@ FRAME SCENE`: the frames at which a run stopped shows SCENE
(each level just before its Next click, with its goal reached; the winner screen; the main
menu). tests/levels/LevelRuns.cpp stops the run there, so those frames never need copying.
"""

import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join("tests", "levels", "campaign.input")
WINNER_OUT = os.path.join("tests", "levels", "winner.input")

# The levels in build order, each with its script from the level's start as a new run.
LEVELS = [
    ("Level01", os.path.join("tests", "menu", "level01_to_goal.input")),
    ("Level02", os.path.join("tests", "levels", "Level02.input")),
    ("Level03", os.path.join("tests", "levels", "Level03.input")),
    ("Level04", os.path.join("tests", "levels", "Level04.input")),
    ("Level05", os.path.join("tests", "levels", "Level05.input")),
    ("Level06", os.path.join("tests", "levels", "Level06.input")),
    ("Level07", os.path.join("tests", "levels", "Level07.input")),
]

# From the title card to Level01 (tests/menu/menu_to_level01.input). "Play 1" opens the level in
# the same frame, so the level's frame f is the run's frame PLAY + f.
MENU = [(200, "click Play Button"), (230, "click Level 1"), (260, "click OK 1"), (290, "click Play 1")]
PLAY = 290
LOAD_DELAY = 60      # the Next button opens the next scene one second later
GOAL_MARGIN = 120    # frames after a script's last line by which its goal is reached
# Frames after a script's goal before Next is clicked. A level plays the same deep into a run as
# alone (its waits are kept in double game time), so this only lets the complete panel come up.
NEXT_AFTER_GOAL = 60
WINNER_MENU = 60     # frames on the winner screen before its Menu button
MENU_SHOWN = 60      # frames of the main menu at the end of the run

LINE = re.compile(r"^(\d+)\s+(\S.*)$")
KEY = re.compile(r"^([+-])(\S.*)$")


class ScriptError(Exception):
    pass


def read_level(path):
    """The events of one level script as (frame, action), and the frame its goal is reached by."""
    events, done = [], None
    held = {}
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line:
                continue
            if line.startswith("#"):
                m = re.match(r"^#!\s*done\s+(\d+)\s*$", line)
                if m:
                    done = int(m.group(1))
                continue
            m = LINE.match(line)
            if not m:
                raise ScriptError(f"{path}:{number}: expected 'FRAME action', got {line!r}")
            frame, action = int(m.group(1)), m.group(2)
            if action == "quit":
                continue  # ends a run of the level alone; the campaign goes on to the next level
            if events and frame < events[-1][0]:
                raise ScriptError(f"{path}:{number}: frame {frame} comes before frame {events[-1][0]}")
            k = KEY.match(action)
            if k and not action.startswith(("+Pointer", "-Pointer", "+Touch", "-Touch")):
                name = k.group(2).lower()
                if k.group(1) == "+":
                    held[name] = number
                else:
                    held.pop(name, None)
            if action.startswith(("click ", "size ", "dt ")):
                raise ScriptError(f"{path}:{number}: a level script for the campaign holds keys only "
                                  f"(the campaign clicks the panels and keeps the window): {line!r}")
            events.append((frame, action))
    if not events:
        raise ScriptError(f"{path}: no events")
    if held:
        name, number = next(iter(held.items()))
        raise ScriptError(f"{path}:{number}: '{name}' is still held at the end; the next level would "
                          "start with it down")
    last = events[-1][0]
    return events, last + GOAL_MARGIN if done is None else max(done, last)


def build():
    out = [
        "# The whole game as one run: the title card, the menu's Play, level 1, the name entry and the",
        "# start panel; Level01 to Level07 each played to its goal by its own script and left by the",
        "# level-complete panel's Next button; the winner screen's Menu button back to the main menu.",
        "# Written by tools/make_campaign.py from the per-level scripts: change those, then run it.",
        "# '#@ FRAME SCENE' lines: a run stopped at FRAME shows SCENE (the test stops there).",
    ]
    for frame, action in MENU:
        out.append(f"{frame} {action}")
    start = PLAY
    for scene, path in LEVELS:
        events, done = read_level(path)
        out.append(f"# {scene} ({path}) opens at {start}")
        next_click = start + done + NEXT_AFTER_GOAL
        closing = events[-1][1] == "-Right"
        for frame, action in events[:-1] if closing else events:
            out.append(f"{start + max(frame, 1)} {action}")
        if closing:
            out.append(f"{next_click - 2} -Right")
        out.append(f"#@ {next_click - 1} {scene}")
        out.append(f"{next_click} click Next LevelA")
        start = next_click + LOAD_DELAY
    menu_click = start + WINNER_MENU
    out.append(f"#@ {menu_click - 1} Winner")
    out.append(f"{menu_click} click Menu Button")
    out.append(f"#@ {menu_click + LOAD_DELAY + MENU_SHOWN} MainMenu")
    out.append(f"{menu_click + LOAD_DELAY + MENU_SHOWN + 1} quit")
    return "\n".join(out) + "\n"


def build_winner():
    """The last level from its start (--scene), its Next button, the winner screen's Menu button."""
    scene, path = LEVELS[-1]
    events, done = read_level(path)
    out = [
        f"# {scene} to its goal by its own script ({path}), then the level-complete panel's Next",
        "# button opens the winner screen, whose Menu button goes back to the main menu.",
        "# Written by tools/make_campaign.py; '#@ FRAME SCENE': a run stopped at FRAME shows SCENE.",
    ]
    out += [f"{frame} {action}" for frame, action in events]
    next_click = done + NEXT_AFTER_GOAL
    menu_click = next_click + LOAD_DELAY + WINNER_MENU
    out += [f"#@ {next_click - 1} {scene}", f"{next_click} click Next LevelA",
            f"#@ {menu_click - 1} Winner", f"{menu_click} click Menu Button",
            f"#@ {menu_click + LOAD_DELAY + MENU_SHOWN} MainMenu",
            f"{menu_click + LOAD_DELAY + MENU_SHOWN + 1} quit"]
    return "\n".join(out) + "\n"


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--check", action="store_true", help="exit 1 when the committed file is out of date")
    args = p.parse_args()
    try:
        files = [(OUT, build()), (WINNER_OUT, build_winner())]
    except (OSError, ScriptError) as e:
        print(f"make_campaign: {e}", file=sys.stderr)
        return 2
    stale = 0
    for name, text in files:
        path = os.path.join(ROOT, name)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    current = f.read()
            except OSError:
                current = None
            if current != text:
                print(f"make_campaign: {name} is out of date; run tools/make_campaign.py", file=sys.stderr)
                stale = 1
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print(f"wrote {name}")
    return stale


if __name__ == "__main__":
    sys.exit(main())

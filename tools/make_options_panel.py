#!/usr/bin/env python3
"""Writes the options panel template ("OptionsPanel") and fits it into the level kit.

The panel is shared by the main menu (tools/make_menu_scenes.py places it) and the pause panel
of every level: this script adds it under the kit's "Pause Menu" and points PauseMenu.options
at it. It also marks the kit's arrows and jump buttons as on-screen controls (their size and
opacity follow the options), lets every caption of the kit grow with the screen, adds the
"Feedback" entity (the blink and shake of a hit, the level-complete summary, the view held
still once the run is over) and the summary's
label on both level-complete panels. Running it again changes nothing more.
Run: python3 tools/make_options_panel.py
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import ASSETS, INK, button, ent, image, label, rect, ui, write_template  # noqa: E402

REFERENCE = 540  # captions are drawn at their size on a screen whose short side is this long

SETTINGS = [  # caption, value id, kind, methods
    ("Music", "Music", "range", ("MusicDown", "MusicUp")),
    ("Effects", "Effects", "range", ("EffectsDown", "EffectsUp")),
    ("Button size", "Size", "range", ("SizeDown", "SizeUp")),
    ("Button opacity", "Opacity", "range", ("OpacityDown", "OpacityUp")),
    ("Frame rate", "Frame Rate", "switch", ("ToggleFrameRate",)),
    ("Ledge grace", "Ledge Grace", "switch", ("ToggleLedgeGrace",)),
    ("Jump buffer", "Jump Buffer", "switch", ("ToggleJumpBuffer",)),
]
ACTIONS = ["Jump", "Left", "Right", "Up", "Down"]


def caption(name, r, value, size, color=INK, align="left"):
    return ent(name, [rect(*r), label(value, size, color, True, align)])


def call(method):
    return ("optionsPanel", "OptionsPanel", method)


def layout(tall):
    s = " B" if tall else ""
    kids = []
    values = []
    fs = 17 if not tall else 18
    kids.append(caption("Options Heading" + s, (0.05, 0.0, 0.95, 0.11) if not tall else (0.05, 0.01, 0.95, 0.065),
                        "Options", 30, align="center"))
    if not tall:
        y0, dy, h = 0.13, 0.092, 0.078
        col = dict(cap=(0.04, 0.25), minus=(0.26, 0.32), value=(0.32, 0.42), plus=(0.42, 0.48))
    else:
        y0, dy, h = 0.07, 0.056, 0.048
        col = dict(cap=(0.05, 0.42), minus=(0.44, 0.57), value=(0.57, 0.78), plus=(0.78, 0.91))
    for i, (cap, vid, kind, methods) in enumerate(SETTINGS):
        y = y0 + i * dy
        kids.append(caption(cap + " Caption" + s, (col["cap"][0], y, col["cap"][1], y + h), cap, fs))
        vid_ = "opt" + vid.replace(" ", "") + ("B" if tall else "")
        values.append(vid_)
        if kind == "range":
            kids.append(button(vid + " Down" + s, (col["minus"][0], y, col["minus"][1], y + h), "-",
                               [call(methods[0])], art="menu_button_blue", size=22))
            kids.append(ent(vid + " Value" + s, [rect(col["value"][0], y, col["value"][1], y + h),
                                                 label("100%", fs, INK, True, "center")], id=vid_))
            kids.append(button(vid + " Up" + s, (col["plus"][0], y, col["plus"][1], y + h), "+",
                               [call(methods[1])], art="menu_button_blue", size=22))
        else:
            kids.append(button(vid + " Switch" + s, (col["minus"][0], y, col["plus"][1], y + h), "Off",
                               [call(methods[0])], art="menu_button", size=fs, caption_id=vid_))
    if not tall:
        ky0 = 0.13
        kcol = dict(cap=(0.52, 0.64), key=(0.65, 0.81), pad=(0.82, 0.97))
        kids.append(caption("Keys Heading", (kcol["key"][0], ky0, kcol["key"][1], ky0 + h), "Keys", fs, align="center"))
        kids.append(caption("Gamepad Heading", (kcol["pad"][0], ky0, kcol["pad"][1], ky0 + h), "Gamepad", fs,
                            align="center"))
        ky0 += dy
    else:
        ky0 = y0 + len(SETTINGS) * dy + 0.005
        kcol = dict(cap=(0.05, 0.3), key=(0.31, 0.63), pad=(0.65, 0.95))
        kids.append(caption("Keys Heading B", (kcol["key"][0], ky0, kcol["key"][1], ky0 + h), "Keys", fs,
                            align="center"))
        kids.append(caption("Gamepad Heading B", (kcol["pad"][0], ky0, kcol["pad"][1], ky0 + h), "Gamepad", fs,
                            align="center"))
        ky0 += dy
    key_ids, pad_ids = [], []
    for i, a in enumerate(ACTIONS):
        y = ky0 + i * dy
        kids.append(caption(a + " Action" + s, (kcol["cap"][0], y, kcol["cap"][1], y + h), a, fs))
        kid, pid = "optKey%s%s" % (a, "B" if tall else ""), "optPad%s%s" % (a, "B" if tall else "")
        key_ids.append(kid)
        pad_ids.append(pid)
        kids.append(button(a + " Key" + s, (kcol["key"][0], y, kcol["key"][1], y + h), a,
                           [call("Bind" + a)], art="menu_button_blue", size=fs - 2, caption_id=kid))
        kids.append(button(a + " Pad" + s, (kcol["pad"][0], y, kcol["pad"][1], y + h), a,
                           [call("BindPad" + a)], art="menu_button_blue", size=fs - 2, caption_id=pid))
    y = ky0 + len(ACTIONS) * dy
    if not tall:
        kids.append(button("Reset Keys", (kcol["key"][0], y, kcol["pad"][1], y + h), "Reset keys",
                           [call("ResetKeys")], art="menu_button_red", size=fs))
        hint_r = (0.04, 0.79, 0.96, 0.87)
        done_r = (0.38, 0.85, 0.62, 0.94)
    else:
        kids.append(button("Reset Keys B", (0.2, y, 0.8, y + h), "Reset keys", [call("ResetKeys")],
                           art="menu_button_red", size=fs))
        hint_r = (0.04, y + dy, 0.96, y + dy + 0.04)
        done_r = (0.3, 0.885, 0.7, 0.945)
    hid = "optHint" + ("B" if tall else "")
    kids.append(ent("Options Hint" + s, [rect(*hint_r), label("", fs - 1, "#8A5528", False, "center")], id=hid))
    kids.append(button("Options Done" + s, done_r, "Done", [call("Close")], size=24))
    frame = (0.05, 0.04, 0.95, 0.96) if not tall else (0.03, 0.02, 0.97, 0.98)
    # The shade takes every press, so nothing under the panel can be pressed through it.
    panel = ui("Options " + ("Portrait" if tall else "Landscape"), (0, 0, 1, 1),
               [image("shade"), {"type": "Button", "normalColor": "#FFFFFF", "pressedColor": "#FFFFFF"}],
               [ui("Options Frame" + s, frame, [image("panel")], kids)],
               id="optionsTall" if tall else "optionsWide", active=False)
    panel["components"][0]["panel"] = True  # over the HUD and the GUI
    return panel, values + key_ids + pad_ids, hid


def scale_captions(e):
    for c in e.get("components", []):
        if c.get("type") == "TextLabel" and not c.get("referenceSize"):
            c["referenceSize"] = REFERENCE
    for k in e.get("children", []):
        scale_captions(k)


def options_template():
    wide, wide_values, wide_hint = layout(False)
    tall, tall_values, tall_hint = layout(True)
    root = ent("Options Panel", [
        rect(0, 0, 1, 1),
        {"type": "OptionsPanel", "landscape": "optionsWide", "portrait": "optionsTall", "values": wide_values,
         "valuesB": tall_values, "hint": wide_hint, "hintB": tall_hint},
    ], [wide, tall], id="optionsPanel")
    scale_captions(root)
    write_template("OptionsPanel", root)


def find(e, name):
    if e.get("name") == name:
        return e
    for k in e.get("children", []):
        r = find(k, name)
        if r:
            return r
    return None


def fit_level_kit():
    path = os.path.join(ASSETS, "templates", "LevelKit.json")
    with open(path) as f:
        kit = json.load(f)
    root = kit["entity"]
    pause = find(root, "Pause Menu")
    if not any(k.get("template") == "OptionsPanel" for k in pause.get("children", [])):
        pause["children"].append({"template": "OptionsPanel", "name": "Options Panel"})
    for c in pause["components"]:
        if c["type"] == "PauseMenu":
            c["options"] = "optionsPanel"
    for layout_name in ("A", "B"):
        for control in ("Left Arrow", "Right Arrow", "Jump Button"):
            e = find(root, control + layout_name)
            if not any(c["type"] == "OnScreenControl" for c in e["components"]):
                e["components"].append({"type": "OnScreenControl"})
    feedback = find(root, "Feedback")
    if not feedback:
        feedback = ent("Feedback", [
            {"type": "HitFeedback", "player": "player", "lens": "lens"},
            {"type": "LevelSummary", "player": "player", "labels": ["summaryA", "summaryB"]},
        ], id="feedback")
        root["children"].append(feedback)
    if not any(c["type"] == "GameOverView" for c in feedback["components"]):
        feedback["components"].append({"type": "GameOverView", "manager": "manager", "camera": "cam"})
    for layout_name in ("A", "B"):
        done = find(root, "Level Complete" + layout_name)
        frame = find(done, "Level Complete Frame")
        star = find(frame, "Star")
        for c in star["components"]:
            if c["type"] == "LayoutRect":
                c["anchorMin"], c["anchorMax"] = [0.1, 0.42], [0.26, 0.62]
        if not find(frame, "Summary"):
            frame["children"].append(ent("Summary", [
                rect(0.3, 0.4, 0.95, 0.64),
                dict(label("Score 0\nCherries 0", 22, INK, True, "left"), referenceSize=REFERENCE)],
                id="summary" + layout_name))
    scale_captions(root)
    with open(path, "w") as f:
        json.dump(kit, f, indent=2)
        f.write("\n")


def main():
    options_template()
    fit_level_kit()


if __name__ == "__main__":
    main()

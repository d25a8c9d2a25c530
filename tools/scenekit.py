"""Helpers for writing Skokan's scene files from Python.

Scenes are plain JSON (see docs/scene-format.md); these functions only save typing. Widget
rectangles are given as anchor fractions of the parent, measured from the top-left corner,
so each layout scales with its screen.
"""

import json
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

WHITE = "#FFFFFF"
INK = "#2B1D2E"
CREAM = "#FFF4DC"
GOLD = "#FFD34A"
SHADOW = "#2B1D2ECC"


def ent(name, comps=None, children=None, id=None, pos=None, tag=None, layer=None, active=None,
        scale=None, rotation=None, template=None):
    e = {}
    if template:
        e["template"] = template
    if id:
        e["id"] = id
    e["name"] = name
    if tag:
        e["tag"] = tag
    if layer:
        e["layer"] = layer
    if active is not None:
        e["active"] = active
    if pos is not None:
        e["position"] = [round(float(v), 4) for v in pos]
    if rotation is not None:
        e["rotation"] = rotation
    if scale is not None:
        e["scale"] = scale
    if comps:
        e["components"] = comps
    if children:
        e["children"] = children
    return e


def call(target, component, method):
    return {"target": target, "component": component, "method": method}


def png(name):
    return name + ".png" if name and not name.endswith(".png") else name


# --- world --------------------------------------------------------------------------------

def sprite(image, size=None, order=0, color=None, columns=None, frame=None, pivot=None, flip=False):
    c = {"type": "Sprite", "image": png(image), "pixelsPerUnit": 64, "order": order}
    if size:
        c["size"] = [round(size[0], 4), round(size[1], 4)]
    if color:
        c["color"] = color
    if columns:
        c["columns"] = columns
    if frame is not None:
        c["frame"] = frame
    if pivot:
        c["pivot"] = pivot
    if flip:
        c["flipX"] = True
    return c


def box(size, offset=None, trigger=False):
    c = {"type": "BoxCollider", "size": [round(size[0], 4), round(size[1], 4)]}
    if offset:
        c["offset"] = offset
    if trigger:
        c["isTrigger"] = True
    return c


def sound(clip, volume=1.0, loop=False, on_activate=False, pitch=None):
    c = {"type": "SoundSource", "clip": clip, "volume": volume, "loop": loop, "playOnActivate": on_activate}
    if pitch:
        c["pitch"] = pitch
    return c


# --- widgets ------------------------------------------------------------------------------

def rect(x0, y0, x1, y1, pad=None):
    c = {"type": "LayoutRect", "anchorMin": [x0, y0], "anchorMax": [x1, y1]}
    if pad:
        c["offsetMin"] = [pad[0], pad[1]]
        c["offsetMax"] = [-pad[2], -pad[3]]
    return c


def image(name="", color=None, fill=None):
    c = {"type": "Image", "image": png(name), "fillMethod": fill or "none"}
    if color:
        c["color"] = color
    return c


def label(text, size=24, color=WHITE, bold=False, align="center", valign="middle"):
    return {"type": "TextLabel", "text": text, "fontSize": size, "color": color, "bold": bold,
            "align": align, "verticalAlign": valign}


def ui(name, r, comps=None, children=None, id=None, active=None):
    return ent(name, [rect(*r)] + (comps or []), children, id=id, active=active)


def text(name, r, value, size=24, color=WHITE, bold=False, align="center", id=None, shadow=True):
    """A label with a soft drop shadow behind it."""
    kids = []
    if shadow:
        kids.append(ent(name + " Shadow", [{"type": "LayoutRect", "offsetMin": [2, 3], "offsetMax": [2, 3]},
                                           label(value, size, SHADOW, bold, align)]))
    front = ent(name + " Text", [{"type": "LayoutRect"}, label(value, size, color, bold, align)], id=id)
    return ui(name, r, [], kids + [front])


def button(name, r, caption, calls, art="menu_button", size=28, id=None, interactable=True,
           click_sound="Click", caption_id=None, cancel=False):
    """cancel: Escape and the gamepad's east button click it while its panel is in front."""
    onclick = ([call(click_sound, "SoundSource", "play")] if click_sound else []) + \
        [c if isinstance(c, dict) else call(*c) for c in calls]
    b = {"type": "Button", "onClick": onclick, "interactable": interactable,
         "pressedColor": "#D8D8D8", "disabledColor": "#8A8A8ACC"}
    if cancel:
        b["cancel"] = True
    kids = []
    if caption:
        kids.append(ent(name + " Caption", [{"type": "LayoutRect", "offsetMin": [0, -4], "offsetMax": [0, -4]},
                                            label(caption, size, WHITE, True)], id=caption_id))
    return ui(name, r, [image(art), b], kids, id=id)


def check_unique_buttons(entities, where):
    """Scripted clicks name a button's entity, so every button needs a name of its own."""
    seen = set()

    def walk(e):
        if any(c.get("type") == "Button" for c in e.get("components", [])):
            if e["name"] in seen:
                raise SystemExit("%s: two buttons named '%s'" % (where, e["name"]))
            seen.add(e["name"])
        for k in e.get("children", []):
            walk(k)

    for e in entities:
        walk(e)


def write_scene(name, entities):
    check_unique_buttons(entities, name)
    path = os.path.join(ASSETS, "scenes", name + ".json")
    with open(path, "w") as f:
        json.dump({"format": 1, "entities": entities}, f, indent=2)
        f.write("\n")


def write_template(name, entity):
    os.makedirs(os.path.join(ASSETS, "templates"), exist_ok=True)
    path = os.path.join(ASSETS, "templates", name + ".json")
    with open(path, "w") as f:
        json.dump({"format": 1, "entity": entity}, f, indent=2)
        f.write("\n")

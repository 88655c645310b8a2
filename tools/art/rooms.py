#!/usr/bin/python3
"""Placeholder pictures of the room scene, drawn from the scene parts' own layout so
that the outlined spots sit exactly under the buttons: one per view (content/art/rooms/),
one per close-up page, slot picture and overlay (content/art/items/), and the props.

Run: /usr/bin/python3 tools/art/rooms.py
"""
import colorsys
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scenes"))
sys.path.insert(0, HERE)

from PIL import Image  # noqa: E402

import art  # noqa: E402
from parts import items, rooms  # noqa: E402

def picture(*args, **kwargs):
    """art.picture, then stored with a small palette: flat pictures lose nothing by it."""
    out = art.picture(*args, **kwargs)
    Image.open(out).convert("P", palette=Image.ADAPTIVE, colors=32).save(out, "PNG", optimize=True)
    return out


SCALE = 0.5  # pictures are drawn at half the canvas size and stretched over their rectangle
SPOT = (255, 240, 120)
LINK = (170, 220, 255)


def to_pixels(rect, w, h):
    """A (centre x, centre y, width, height) rectangle in units, y up, as picture pixels."""
    x, y, rw, rh = rect
    return (int((w / 2 + x - rw / 2) * SCALE), int((h / 2 - y - rh / 2) * SCALE), int(rw * SCALE), int(rh * SCALE))


def shade(i, n, s=0.35, v=0.45):
    r, g, b = colorsys.hsv_to_rgb((i % n) / n, s, v)
    return (int(r * 255), int(g * 255), int(b * 255))


def wall_of(n, views):
    for w in rooms.WALLS:
        if n == w:
            return rooms.WALLS.index(w)
    return (n * 7) % 12


def draw_views():
    views = rooms.layout()
    for n, v in views.items():
        boxes = []
        for name, label, rect, binds in v["spots"]:
            colour = LINK if name.endswith(("_Back", "_TurnLeft", "_TurnRight")) else SPOT
            boxes.append(to_pixels(rect, rooms.VIEW_W, rooms.VIEW_H) + (colour, label))
        for name, label, rect in v["props"]:
            boxes.append(to_pixels(rect, rooms.VIEW_W, rooms.VIEW_H) + ((200, 200, 200), ""))
        picture("rooms/view%03d.png" % n, (int(rooms.VIEW_W * SCALE), int(rooms.VIEW_H * SCALE)),
                shade(wall_of(n, views), 12), "View %d" % n, v["title"], boxes)
    for k, (view, label) in rooms.PROPS.items():
        picture("rooms/kesi%d.png" % k, (80, 55), (150, 110, 70), "", "", border=(240, 240, 240))


def draw_items():
    pages = items.layout()
    for i, name in enumerate(items.PAGES):
        page = pages[name]
        boxes = [to_pixels(rect, items.PAGE_W, items.PAGE_H) + (LINK if s.endswith(("_Prev", "_Next", "_Close")) else SPOT,
                                                                label)
                 for s, label, rect, binds in page["spots"]]
        item = int(name[4:].split("_")[0])
        picture("items/%s.png" % name.lower(), (int(items.PAGE_W * SCALE), int(items.PAGE_H * SCALE)),
                shade(item, 10, 0.3, 0.35), name, page["title"], boxes, border=(230, 230, 230))
    for n in range(1, 11):
        later = " (later)" if n in (1, 5, 8, 9) else ""
        picture("items/item%d.png" % n, (84, 84), shade(n, 10, 0.6, 0.7), str(n), later.strip(" ()"))
    for n in (1, 5, 8, 9):
        picture("items/icon%d_1.png" % n, (84, 84), shade(n, 10, 0.6, 0.9), str(n), "first")


if __name__ == "__main__":
    draw_views()
    draw_items()

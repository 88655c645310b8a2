#!/usr/bin/python3
"""Placeholder pictures of the room scene, drawn from the scene parts' own layout so
that the outlined spots sit exactly under the buttons: one per view (content/art/rooms/),
one per close-up page, slot picture and overlay (content/art/items/), and the props.

Run: /usr/bin/python3 tools/art/rooms.py
"""
import colorsys
import os
import sys
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scenes"))
sys.path.insert(0, HERE)

from PIL import Image, ImageDraw  # noqa: E402

import art  # noqa: E402
import room_plan  # noqa: E402
from parts import items, rooms  # noqa: E402

def picture(*args, **kwargs):
    """art.picture, then stored with a small palette: flat pictures lose nothing by it."""
    out = art.picture(*args, **kwargs)
    if out is None:
        return None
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


def describe(path, lines):
    """Writes the view's description in the picture's upper part, wrapped to its width."""
    img = Image.open(path).convert("RGB")
    d = ImageDraw.Draw(img)
    y = img.height * 0.09
    for i, line in enumerate(lines):
        size = 26 if i == 0 else 20
        for part in textwrap.wrap(line, 34 if i == 0 else 44):
            d.text((img.width / 2, y), part, fill=(255, 255, 255) if i == 0 else (225, 225, 225),
                   font=art.font(size), anchor="mm")
            y += size + 8
        y += 6
    img.save(path, "PNG", optimize=True)
    Image.open(path).convert("P", palette=Image.ADAPTIVE, colors=32).save(path, "PNG", optimize=True)


def draw_arrow(name, points, size=(120, 120)):
    """The game's own navigation arrows, drawn over every view."""
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([4, 4, size[0] - 5, size[1] - 5], radius=22, fill=(20, 16, 12, 150), outline=(240, 220, 170, 230),
                        width=4)
    d.polygon([(x * size[0], y * size[1]) for x, y in points], fill=(240, 220, 170, 255))
    out = os.path.join(art.CONTENT, "art", "rooms", name + ".png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    img.save(out, "PNG", optimize=True)


def draw_views():
    views = rooms.layout()
    plan = room_plan.plan()
    for n, v in views.items():
        boxes = []
        for name, label, rect, binds in v["spots"]:
            if name.endswith(("_Back", "_TurnLeft", "_TurnRight")):
                continue  # the arrows are drawn by the game
            boxes.append(to_pixels(rect, rooms.VIEW_W, rooms.VIEW_H) + (SPOT, label[:18]))
        for name, label, rect in v["props"]:
            boxes.append(to_pixels(rect, rooms.VIEW_W, rooms.VIEW_H) + ((200, 200, 200), ""))
        path = picture("rooms/view%03d.png" % n, (int(rooms.VIEW_W * SCALE), int(rooms.VIEW_H * SCALE)),
                       shade(wall_of(n, views), 12), "", "", boxes)
        if path is None:
            continue  # the view shows its render
        p = plan[n]
        describe(path, [p["title"]] + ([p["shows"]] if p["shows"] != p["title"] else []))
    for k, (view, label) in rooms.PROPS.items():
        picture("rooms/kesi%d.png" % k, (80, 55), (150, 110, 70), "", "", border=(240, 240, 240))
    draw_arrow("arrow_back", [(0.5, 0.72), (0.25, 0.35), (0.75, 0.35)], (360, 120))
    draw_arrow("arrow_left", [(0.25, 0.5), (0.7, 0.3), (0.7, 0.7)], (120, 360))
    draw_arrow("arrow_right", [(0.75, 0.5), (0.3, 0.3), (0.3, 0.7)], (120, 360))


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

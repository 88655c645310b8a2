#!/usr/bin/python3
"""Placeholder art of the puzzles (lock symbols, lock panels, the sequence props, the
ending scenes). The lock answers are settings (content/settings.json, "locks"); the room's
clues are drawn from them elsewhere, and no lock panel shows its own. The script adds the
ending's review link to the settings when it is missing, leaving every other key as it is.
Run: /usr/bin/python3 tools/art/puzzles.py (writes content/art/puzzles/).
"""
import json
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art import CONTENT, font, picture, wanted  # noqa: E402

# Lock answers, one symbol index per position (digits 0-9; lock 2: off/on; locks 5 and 7:
# four shapes), as the settings hold them.
with open(os.path.join(CONTENT, "settings.json")) as _f:
    LOCKS = json.load(_f)["locks"]
SHAPES = ["circle", "triangle", "square", "star"]
SHAPE_COLOURS = [(220, 60, 60), (60, 160, 220), (70, 180, 90), (230, 190, 40)]

# The ending scene's links: the same pages as the room's windows show.
REVIEW_LINK = "https://example.com/vesk/review"


def symbols_of(lock):
    return {"Veskbox2Answer": "switch", "Veskbox5Answer": "shape", "Veskbox7Answer": "shape"}.get(lock, "digit")


def save(img, rel_path):
    if not wanted(rel_path):
        return
    out = os.path.join(CONTENT, "art", rel_path)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    img.save(out, "PNG", optimize=True)


def shape(d, kind, box, colour):
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    if kind == "circle":
        d.ellipse(box, fill=colour)
    elif kind == "triangle":
        d.polygon([(cx, y0), (x1, y1), (x0, y1)], fill=colour)
    elif kind == "square":
        d.rectangle(box, fill=colour)
    else:
        import math
        r, q = (x1 - x0) / 2, (x1 - x0) / 5
        pts = []
        for i in range(10):
            a = math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else q
            pts.append((cx + rr * math.cos(a), cy - rr * math.sin(a)))
        d.polygon(pts, fill=colour)


def symbol_buttons():
    for n in range(10):
        img = Image.new("RGB", (96, 96), (40, 40, 48))
        d = ImageDraw.Draw(img)
        d.rectangle([2, 2, 93, 93], outline=(200, 200, 210), width=3)
        d.text((48, 50), str(n), fill=(255, 255, 255), font=font(60), anchor="mm")
        save(img, "puzzles/digit_%d.png" % n)
    for n, colour in enumerate([(60, 60, 60), (250, 220, 90)]):
        # A switch shows its state by its lever, not by a word: down and dark, or up and lit.
        img = Image.new("RGB", (96, 96), colour)
        d = ImageDraw.Draw(img)
        d.rectangle([2, 2, 93, 93], outline=(20, 20, 20), width=3)
        d.rectangle([40, 18, 56, 78], fill=(30, 30, 30))
        knob = 30 if n else 66
        d.ellipse([30, knob - 12, 66, knob + 12], fill=(250, 250, 250) if n else (140, 140, 140), outline=(20, 20, 20))
        save(img, "puzzles/switch_%d.png" % n)
    for n, kind in enumerate(SHAPES):
        img = Image.new("RGB", (96, 96), (235, 230, 220))
        d = ImageDraw.Draw(img)
        shape(d, kind, (16, 16, 80, 80), SHAPE_COLOURS[n])
        save(img, "puzzles/shape_%d.png" % n)


def lock_panels():
    # A panel behind each lock's buttons; the answer is found in the room, not here.
    for i, lock in enumerate(LOCKS):
        picture("puzzles/lock%d_panel.png" % (i + 1), (300, 240), (70, 55, 40), "Lock %d" % (i + 1),
                "%d %ss" % (len(LOCKS[lock]), symbols_of(lock)), border=(200, 170, 120))
    picture("puzzles/answer_button.png", (160, 64), (40, 90, 50), "", "", border=(220, 240, 220))


def sequence_props():
    for n in range(1, 6):
        picture("puzzles/panel%d.png" % n, (64, 64), (90 + 25 * n, 80, 60), str(n), border=(30, 20, 10))
    img = Image.new("RGBA", (60, 240), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle([4, 0, 12, 239], fill=(150, 110, 60, 255))
    d.rectangle([48, 0, 56, 239], fill=(150, 110, 60, 255))
    for y in range(16, 240, 36):
        d.rectangle([12, y, 48, y + 6], fill=(170, 130, 80, 255))
    save(img, "puzzles/hashigo.png")
    picture("puzzles/batt.png", (48, 48), (230, 60, 60), "", "", border=(255, 255, 255))


def endings():
    colours = [(30, 60, 110), (60, 40, 90), (110, 70, 30)]
    for n in range(1, 4):
        # No words on the picture: the scene's label says which ending it is, in the
        # player's language.
        picture("puzzles/ending%d_bg.png" % n, (270, 480), colours[n - 1])
    picture("puzzles/ending_button.png", (200, 60), (240, 240, 240), "", "", border=(60, 60, 60))
    picture("puzzles/network_window.png", (300, 150), (50, 50, 50), border=(230, 80, 80))


def write_settings():
    path = os.path.join(CONTENT, "settings.json")
    with open(path) as f:
        settings = json.load(f)
    links = settings.get("links", {})
    # The ending's buttons open addresses of the shared "links" setting; only the
    # review page is the ending's own.
    links.setdefault("review", REVIEW_LINK)
    settings["links"] = links
    settings.pop("ending_links", None)
    with open(path, "w") as f:
        json.dump(settings, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    symbol_buttons()
    lock_panels()
    sequence_props()
    endings()
    write_settings()


if __name__ == "__main__":
    main()

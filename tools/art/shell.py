#!/usr/bin/python3
"""Placeholder art of the shell scenes: splash, title, window cards, buttons, signs.

Run: /usr/bin/python3 tools/art/shell.py (writes content/art/shell/).
"""
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art import CONTENT, picture, wanted  # noqa: E402


def sign(rel_path, size, draw):
    """A small transparent picture drawn by `draw(ImageDraw, w, h)`."""
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    draw(ImageDraw.Draw(img), *size)
    if not wanted(rel_path):
        return
    out = os.path.join(CONTENT, "art", rel_path)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    img.save(out, "PNG", optimize=True)


def spinner(d, w, h):
    # Eight dots fading round a ring, so a turn is visible.
    import math
    for i in range(8):
        a = 2 * math.pi * i / 8
        x, y = w / 2 + math.cos(a) * w * 0.36, h / 2 - math.sin(a) * h * 0.36
        r = w * 0.07
        shade = 80 + i * 22
        d.ellipse([x - r, y - r, x + r, y + r], fill=(shade, shade, 255, 255))


def dot(d, w, h):
    d.ellipse([4, 4, w - 4, h - 4], fill=(230, 40, 40, 255), outline=(255, 255, 255, 255), width=3)


def main():
    picture("shell/splash_bg.png", (270, 480), (24, 30, 60), "", "")
    picture("shell/title_bg.png", (540, 960), (52, 38, 30), "", "",
            boxes=[(60, 300, 420, 200, (200, 170, 120), "")], border=(120, 90, 60))
    picture("shell/window_card.png", (450, 700), (236, 228, 210), border=(120, 90, 60))
    picture("shell/button.png", (240, 64), (120, 90, 60), border=(60, 40, 25))
    picture("shell/menu_button.png", (80, 50), (40, 40, 40), border=(220, 220, 220))
    sign("shell/spinner.png", (96, 96), spinner)
    sign("shell/on1.png", (48, 48), dot)


if __name__ == "__main__":
    main()

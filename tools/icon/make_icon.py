#!/usr/bin/python3
"""Draws the launcher icon at every hicolor size into packaging/icons/: a placeholder until
the room's renders exist (a brass keyhole in the study's door, under a snowy night sky).

    /usr/bin/python3 tools/icon/make_icon.py [--source PICTURE]

With --source, the icon is cut from that picture (its centre square) instead.
"""
import argparse
import os

from PIL import Image, ImageDraw, ImageFilter

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "packaging", "icons")
NAME = "org.escaperoom.EscapeRoom.png"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
MASTER = 1024


def rounded_mask(size, radius):
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, size - 1, size - 1], radius=radius, fill=255)
    return mask


def placeholder():
    s = MASTER
    img = Image.new("RGBA", (s, s))
    draw = ImageDraw.Draw(img)
    # Night sky fading to the door's wood.
    for y in range(s):
        t = y / s
        draw.line([(0, y), (s, y)], fill=(int(18 + 60 * t), int(24 + 30 * t), int(58 - 20 * t), 255))
    # The door, with a lighter frame.
    draw.rounded_rectangle([s * 0.22, s * 0.16, s * 0.78, s * 1.05], radius=s * 0.06, fill=(92, 52, 30, 255))
    draw.rounded_rectangle([s * 0.27, s * 0.21, s * 0.73, s * 1.05], radius=s * 0.04, fill=(120, 70, 38, 255))
    # The brass escutcheon and its keyhole.
    cx, cy = s * 0.5, s * 0.56
    draw.ellipse([cx - s * 0.17, cy - s * 0.17, cx + s * 0.17, cy + s * 0.17], fill=(214, 170, 72, 255))
    draw.ellipse([cx - s * 0.14, cy - s * 0.14, cx + s * 0.14, cy + s * 0.14], fill=(236, 196, 96, 255))
    draw.ellipse([cx - s * 0.055, cy - s * 0.09, cx + s * 0.055, cy + s * 0.02], fill=(24, 16, 12, 255))
    draw.polygon([(cx - s * 0.03, cy - s * 0.01), (cx + s * 0.03, cy - s * 0.01), (cx + s * 0.05, cy + s * 0.1),
                  (cx - s * 0.05, cy + s * 0.1)], fill=(24, 16, 12, 255))
    # A few snowflakes over the door.
    for x, y, r in ((0.12, 0.1, 0.012), (0.86, 0.08, 0.01), (0.9, 0.3, 0.014), (0.08, 0.36, 0.01), (0.6, 0.07, 0.008)):
        draw.ellipse([s * (x - r), s * (y - r), s * (x + r), s * (y + r)], fill=(240, 244, 255, 255))
    img.putalpha(rounded_mask(s, int(s * 0.18)))
    return img


def from_picture(path):
    src = Image.open(path).convert("RGBA")
    side = min(src.size)
    left, top = (src.width - side) // 2, (src.height - side) // 2
    img = src.crop((left, top, left + side, top + side)).resize((MASTER, MASTER), Image.LANCZOS)
    img.putalpha(rounded_mask(MASTER, int(MASTER * 0.18)))
    return img


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source")
    args = parser.parse_args()
    master = from_picture(args.source) if args.source else placeholder()
    for size in SIZES:
        folder = os.path.join(OUT, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        icon = master.resize((size, size), Image.LANCZOS)
        if size <= 32:
            icon = icon.filter(ImageFilter.UnsharpMask(radius=1, percent=60, threshold=0))
        icon.save(os.path.join(folder, NAME), optimize=True)


if __name__ == "__main__":
    main()

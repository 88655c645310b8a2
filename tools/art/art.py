#!/usr/bin/python3
"""Placeholder art for the game: flat pictures with a title, drawn with Pillow.

Used by the content scripts beside it (one per area of the game). Run with Debian's
/usr/bin/python3 and python3-pil; the pictures are committed, so the build needs neither.
A placeholder is drawn only where a scene names it: where a render of the room stands in,
or nothing uses it any more, the placeholder is removed instead.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
_named = None


def named():
    """Every picture the scenes name, as their builder makes them from the sources now."""
    global _named
    if _named is None:
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes"))
        import build_scenes

        _named = set()

        def walk(x):
            if isinstance(x, dict):
                for v in x.values():
                    walk(v)
            elif isinstance(x, list):
                for v in x:
                    walk(v)
            elif isinstance(x, str) and x.endswith((".png", ".webp")):
                _named.add(x)

        for scene, parts in build_scenes.SCENES.items():
            walk(build_scenes.build(scene, parts))
    return _named


def wanted(rel_path):
    """Whether a scene names REL_PATH; if not, a picture left under that name is removed."""
    if rel_path in named():
        return True
    out = os.path.join(CONTENT, "art", rel_path)
    if os.path.exists(out):
        os.remove(out)
        print("removed %s: no scene uses it" % os.path.relpath(out, os.path.join(CONTENT, "..")))
    return False


def font(size):
    try:
        return ImageFont.truetype(FONT, size)
    except OSError:
        return ImageFont.load_default()


def picture(rel_path, size, color, title="", subtitle="", boxes=(), border=None):
    """Writes content/art/REL_PATH (.png, or .webp by extension).

    boxes: (x, y, w, h, (r, g, b), label) rectangles in picture pixels, e.g. the
    spots that the scene's buttons cover, so a player can see where to tap. Returns the
    file written, or None when no scene names the picture.
    """
    if not wanted(rel_path):
        return None
    w, h = size
    img = Image.new("RGB", (w, h), tuple(color))
    d = ImageDraw.Draw(img)
    # A soft vertical shade so that flat pictures still read as places.
    for y in range(0, h, 8):
        k = 0.85 + 0.15 * (1 - y / max(1, h))
        c = tuple(int(v * k) for v in color)
        d.rectangle([0, y, w, y + 8], fill=c)
    for (x, y, bw, bh, c, label) in boxes:
        d.rectangle([x, y, x + bw, y + bh], outline=tuple(c), width=max(2, w // 200))
        if label:
            d.text((x + bw / 2, y + bh / 2), label, fill=tuple(c), font=font(max(10, min(min(bw, bh) // 4, int(1.7 * bw / max(1, len(label)))))), anchor="mm")
    if border:
        d.rectangle([0, 0, w - 1, h - 1], outline=tuple(border), width=max(2, w // 100))
    if title:
        d.text((w / 2, h * 0.12), title, fill=(255, 255, 255), font=font(max(12, w // 12)), anchor="mm")
    if subtitle:
        d.text((w / 2, h * 0.12 + w // 9), subtitle, fill=(230, 230, 230), font=font(max(10, w // 24)), anchor="mm")
    out = os.path.join(CONTENT, "art", rel_path)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    if out.endswith(".webp"):
        img.save(out, "WEBP", quality=80, method=4)
    else:
        img.save(out, "PNG", optimize=True)
    return out

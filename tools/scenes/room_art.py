"""The rendered room as the scene builder sees it: measured spot rectangles and pictures,
with the fallbacks the builder uses while a view is not yet measured or rendered.

Spots come from tools/art/room/spots.json, {"VIEW": {"object": [x0, y0, x1, y1, pixels]}}
in 1080 x 1920 canvas pixels, origin top-left. Scene rectangles are (centre x, centre y,
width, height) in canvas units from the view's centre, y up.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SPOTS = os.path.join(ROOT, "tools", "art", "room", "spots.json")
ART = os.path.join(ROOT, "content", "art")
CANVAS_W, CANVAS_H = 1080, 1920
MIN_TAP = 120

# The renders and their measured spots go into the scenes together, and only once the
# measured spots pass the builder's checks (no spot under a shell control, no partial
# overlap, every button's object measured). Until then the scenes keep the placeholder
# pictures and the plan's approximate rectangles, so the two never disagree.
RENDERS_TAKEN_IN = False

_spots = None
unmeasured = set()  # views that used a fallback rectangle in this run


def spots():
    global _spots
    if _spots is None:
        _spots = {}
        if RENDERS_TAKEN_IN and os.path.exists(SPOTS):
            with open(SPOTS) as f:
                _spots = json.load(f)
    return _spots


def from_pixels(x0, y0, x1, y1):
    """A top-left pixel box as a scene rectangle, grown to the smallest tap target."""
    w, h = max(x1 - x0, MIN_TAP), max(y1 - y0, MIN_TAP)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return (round(cx - CANVAS_W / 2), round(CANVAS_H / 2 - cy), round(w), round(h))


def rect(view, obj, fallback):
    """The measured rectangle of OBJ in VIEW, or FALLBACK (noting the view as unmeasured)."""
    box = spots().get(str(view), {}).get(obj)
    if box and box[4] > 0:
        return from_pixels(*box[:4])
    unmeasured.add(view)
    return fallback


def measured(view, obj):
    box = spots().get(str(view), {}).get(obj)
    return bool(box and box[4] > 0)


def picture(base):
    """"rooms/view001" -> the rendered .webp when it exists, else the placeholder .png."""
    return base + ".webp" if RENDERS_TAKEN_IN and os.path.exists(os.path.join(ART, base + ".webp")) else base + ".png"

"""The words of the room's written things (letters, the star log, plates and labels) as a
caption on the closer look that shows each one: the render draws lines where the words
stand, so the caption is what the player reads. The look whose camera is "look_KEY" takes
the text "writing_KEY" of content/texts.json when there is one.

The caption is a dark band in the play area, as low as it can lie without covering one of
the view's spots, so the thing to tap next (a page's corner) stays in sight; it takes no
taps itself.
"""
import controls
from common import TEXTS, label, localizer, obj

BAND_W, BAND_H = 980, 260
# The play area, canvas pixels from the top: below the banner and the Menu button, above Back.
PLAY_TOP = controls.SHELL["the Menu button"][3] + 20
PLAY_BOTTOM = controls.ARROWS["Back"][1] - 20
STEP = 10
TEXT_SIZE = 40


def text_key(camera):
    """The texts.json key of the words the look with CAMERA shows, or None."""
    if not camera.startswith("look_"):
        return None
    key = "writing_" + camera[len("look_"):]
    return key if key in TEXTS else None


def meets(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def band_top(spots):
    """The top of the lowest band that meets none of SPOTS (scene rectangles); the lowest
    band at all when every place meets one."""
    boxes = [controls.box_of(r) for r in spots]
    x0 = (controls.CANVAS_W - BAND_W) / 2
    for top in range(int(PLAY_BOTTOM - BAND_H), int(PLAY_TOP) - 1, -STEP):
        if not any(meets((x0, top, x0 + BAND_W, top + BAND_H), b) for b in boxes):
            return top
    return PLAY_BOTTOM - BAND_H


def caption(n, camera, spots):
    """View N's caption object, or None when its look shows no words."""
    key = text_key(camera)
    if key is None:
        return None
    x0 = (controls.CANVAS_W - BAND_W) / 2
    x, y, w, h = controls.rect_of((x0, band_top(spots), x0 + BAND_W, band_top(spots) + BAND_H))
    text = label(key, TEXT_SIZE, [1, 1, 1, 1])
    return obj("V%03d_Writing" % n, size=[w, h], pos=[x, y], image={"tint": [0, 0, 0, 0.62], "raycast": False},
               children=[obj("V%03d_WritingText" % n, size=[w - 40, h - 30], label=text,
                             components=[localizer(key)])])

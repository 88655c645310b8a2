"""The words of the room's written things (letters, the star log, plates and labels) as a
caption on the closer look or close-up page that shows each one: the render draws lines
where the words stand, so the caption is what the player reads. The look whose camera is
"look_KEY" takes the text "writing_KEY" of content/texts.json when there is one, the page
ITEMn_k the text "writing_itemn_k".

The caption is a dark band across the picture, as low as it can lie without covering one
of the picture's spots, so the thing to tap next (a page's corner) stays in sight; it
takes no taps itself.
"""
import controls
from common import TEXTS, label, localizer, obj

BAND_W, BAND_H = 980, 260
# A view's play area, canvas pixels from the top: below the banner and the Menu button,
# above Back.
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


def page_key(page):
    """The texts.json key of the words close-up page PAGE ("ITEM3_3") shows, or None."""
    key = "writing_" + page.lower()
    return key if key in TEXTS else None


def box_of(rect, width, height):
    """A (centre x, centre y, width, height) rectangle on a picture of WIDTH x HEIGHT as a
    pixel box from the picture's top left."""
    x, y, w, h = rect
    cx, cy = x + width / 2, height / 2 - y
    return (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)


def meets(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def band_top(spots, top=PLAY_TOP, bottom=PLAY_BOTTOM, size=(controls.CANVAS_W, controls.CANVAS_H)):
    """The top of the lowest band between TOP and BOTTOM that meets none of SPOTS (centred
    rectangles on a picture of SIZE); the lowest band at all when every place meets one."""
    boxes = [box_of(r, *size) for r in spots]
    x0 = (size[0] - BAND_W) / 2
    for y in range(int(bottom - BAND_H), int(top) - 1, -STEP):
        if not any(meets((x0, y, x0 + BAND_W, y + BAND_H), b) for b in boxes):
            return y
    return bottom - BAND_H


def band(name, key, spots, top=PLAY_TOP, bottom=PLAY_BOTTOM, size=(controls.CANVAS_W, controls.CANVAS_H)):
    """The caption object NAME carrying TEXTS[key], laid by band_top."""
    width, height = size
    y = band_top(spots, top, bottom, size)
    x0 = (width - BAND_W) / 2
    pos = [0, round(height / 2 - (y + BAND_H / 2))]
    text = label(key, TEXT_SIZE, [1, 1, 1, 1])
    return obj(name, size=[BAND_W, BAND_H], pos=pos, image={"tint": [0, 0, 0, 0.62], "raycast": False},
               children=[obj(name + "Text", size=[BAND_W - 40, BAND_H - 30], label=text,
                             components=[localizer(key)])]) if x0 >= 0 else None


def caption(n, camera, spots):
    """View N's caption object, or None when its look shows no words."""
    key = text_key(camera)
    return band("V%03d_Writing" % n, key, spots) if key else None

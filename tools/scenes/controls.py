"""The shell's controls that lie over the room's views, as canvas pixel boxes (x0, y0, x1,
y1; origin top-left): what a tap spot on a view must keep clear of.

Each is taken from the part that places it, so a moved control moves here too.
"""
from parts import items, shell

CANVAS_W, CANVAS_H = 1080, 1920
CANVAS = (0, 0, CANVAS_W, CANVAS_H)

# A top banner is a seventh of the screen's width high, 50 to 90 dp: 162 canvas units on
# every phone from 333 dp wide, 170 on one 318 dp wide. The room keeps that strip clear.
TOP_BANNER_H = 170

# The game's own arrows over a view (centre x, centre y, width, height in units from the
# view's centre, y up): Back at the bottom centre, the turn arrows at the sides.
BACK_RECT = (0, -590, 360, 120)
TURN_LEFT_RECT = (-470, 100, 120, 360)
TURN_RIGHT_RECT = (470, 100, 120, 360)


def box_of(rect):
    """A (centre x, centre y, width, height) scene rectangle as a canvas pixel box."""
    x, y, w, h = rect
    cx, cy = x + CANVAS_W / 2, CANVAS_H / 2 - y
    return (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)


def rect_of(box):
    """A canvas pixel box as a scene rectangle."""
    x0, y0, x1, y1 = box
    return (round((x0 + x1) / 2 - CANVAS_W / 2), round(CANVAS_H / 2 - (y0 + y1) / 2), round(x1 - x0), round(y1 - y0))


def _menu_button():
    (w, h), (dx, dy) = shell.MENU_BUTTON_SIZE, shell.MENU_BUTTON_POS
    cx, cy = CANVAS_W + dx, -dy
    return (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)


# Over every view.
SHELL = {
    "the Menu button": _menu_button(),
    "the top banner": (0, 0, CANVAS_W, TOP_BANNER_H),
    "the item bar": (0, CANVAS_H - items.BAR_H, CANVAS_W, CANVAS_H),
}
# Over the views that have them.
ARROWS = {"Back": box_of(BACK_RECT), "TurnLeft": box_of(TURN_LEFT_RECT), "TurnRight": box_of(TURN_RIGHT_RECT)}


def of_view(view):
    """name -> box of every control over VIEW (a plan view: "back", "turns")."""
    out = dict(SHELL)
    if view.get("back"):
        out["Back"] = ARROWS["Back"]
    if view.get("turns"):
        out["TurnLeft"], out["TurnRight"] = ARROWS["TurnLeft"], ARROWS["TurnRight"]
    return out

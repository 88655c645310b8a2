"""The room's view strip: Canvas/PanelRooms with View001 .. View210 side by side, the tap
spots on every view, the removable props, and the room controller.

What each view shows and which buttons it has is the plan (tools/scenes/room_plan.py,
described in content/DESIGN.md). A spot is an invisible button over its model object:
on a view that shows its render, its rectangle is the object's measured extent made fit
for play (room_art); on a view that keeps its placeholder, a cell of a fallback grid that
the placeholder outlines. Back and the turn arrows are the game's own overlay: arrow
pictures at fixed places, the same on every view.

Spot names are unique in the scene: "V004_Item8get1vesk" is the spot on view 4 that calls
Item8get1vesk, "V001_ToView003" the one on view 1 that shows view 3, "V040_Back" the way
back from view 40; a second spot with the same operation on one view adds its object
("V065_Idou13vesk_shelf").
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import controls  # noqa: E402
import renders  # noqa: E402
import room_art  # noqa: E402
import room_plan  # noqa: E402
import writing  # noqa: E402
from common import STRIP_STEP, bind, obj  # noqa: E402

VIEWS = room_plan.VIEWS
STEP = STRIP_STEP
VIEW_W, VIEW_H = 1080, 1920
CONTROLLER = "Canvas/RoomController"
SEQUENCES = "Canvas/Sequences"
WALLS = room_plan.WALLS

# Which view shows which lock and sequence, for the parts that attach to them.
LOCK_VIEWS = {lock: view for lock, (view, _, _) in room_plan.LOCKS.items()}
SEQUENCE_VIEWS = dict(room_plan.SEQUENCES)
ENDING_VIEWS = dict(room_plan.ENDINGS)
# Props that progress takes away: Kesi number -> (view, model object).
PROPS = dict(room_plan.PROPS)

# The overlay's pictures: Back at the bottom centre, the turn arrows at the sides, where
# controls.py places them.
BACK_RECT, TURN_LEFT_RECT, TURN_RIGHT_RECT = controls.BACK_RECT, controls.TURN_LEFT_RECT, controls.TURN_RIGHT_RECT
OVERLAY_PICTURES = {"Back": "rooms/arrow_back.png", "TurnLeft": "rooms/arrow_left.png",
                    "TurnRight": "rooms/arrow_right.png"}
# The fallback grid covers the play area between the banner and Menu button above and
# Back below, inside the turn arrows: canvas pixels, origin top-left.
GRID_BOX = (150, 330, 930, 1370)
GRID_CELL_H = 300
GRID_COLUMNS = 3


def grid_rect(i, count):
    x0, y0, x1, y1 = GRID_BOX
    rows = max(1, math.ceil(count / GRID_COLUMNS))
    cw, ch = (x1 - x0) / GRID_COLUMNS, min(GRID_CELL_H, (y1 - y0) / rows)
    col, row = i % GRID_COLUMNS, i // GRID_COLUMNS
    left, top = x0 + col * cw + 10, y0 + row * ch + 10
    return room_art.from_pixels(left, top, left + cw - 20, top + ch - 20)


def prop_rect(i):
    """Below the fallback grid, above Back."""
    return (-380 + 190 * i, -470, 160, 100)


def binding(op):
    """A plan operation as scene bindings: room-controller operations have no class."""
    if "." in op:
        cls = op.split(".")[0]
        return [bind(op, SEQUENCES if cls.startswith("VeskAmime") else CONTROLLER)]
    return [bind("MovesVesk." + op, CONTROLLER)]


def spot_name(op):
    return "ToView%s" % op[5:] if op.startswith("STAGE") else op.split(".")[-1]


def layout():
    """Every view: {n: {"title", "spots": [(name, label, rect, bindings)], "props": [(name, label, rect)]}}."""
    views = room_plan.plan()
    out = {}
    for n in range(1, VIEWS + 1):
        v = views[n]
        art = room_art.view(n)
        spots, used = [], set()
        for i, (op, o) in enumerate(v["buttons"]):
            name = spot_name(op)
            if name in used:
                name += "_" + o
            used.add(name)
            r = art.rects[o] if art.rendered else grid_rect(i, len(v["buttons"]))
            spots.append((name, o.replace("_", " "), r, binding(op)))
        # A smaller spot lies over a larger one (a box on its table), so it takes the tap.
        spots.sort(key=lambda spot: -spot[2][2] * spot[2][3])
        back = v["back"]
        if isinstance(back, int):
            spots.append(("Back", "Back", BACK_RECT, binding(room_plan.stage(back))))
        elif back:
            spots.append(("Back", "Back", BACK_RECT, [b for op in back for b in binding(op)]))
        if v.get("turns"):
            left, right = v["turns"]
            spots.append(("TurnLeft", "<", TURN_LEFT_RECT, binding(room_plan.stage(left))))
            spots.append(("TurnRight", ">", TURN_RIGHT_RECT, binding(room_plan.stage(right))))
        mine = [(k, o) for k, (view, o) in sorted(PROPS.items()) if view == n]
        # A rendered prop is a picture of the whole view, aligned with it.
        props = [("Kesi%d" % k, o, (0, 0, VIEW_W, VIEW_H) if art.rendered else prop_rect(i))
                 for i, (k, o) in enumerate(mine)]
        out[n] = {"title": v["title"], "camera": v["camera"], "spots": [("V%03d_%s" % (n, s[0]),) + s[1:] for s in spots], "props": props,
                  "rendered": art.rendered}
    return out


def spot_object(name, rect, binds):
    x, y, w, h = rect
    kind = name.split("_", 1)[1]
    if kind in OVERLAY_PICTURES:
        image = {"picture": OVERLAY_PICTURES[kind]}
    else:
        image = {"tint": [1, 1, 1, 0]}
    return obj(name, size=[w, h], pos=[x, y], image=image, button=binds)


def view_object(n, v):
    children = [spot_object(name, rect, binds) for name, label, rect, binds in v["spots"]]
    for name, label, (x, y, w, h) in v["props"]:
        base = renders.overlay_picture(name) if v["rendered"] else "rooms/" + name.lower()
        children.append(obj(name, size=[w, h], pos=[x, y],
                            image={"picture": base + (".webp" if v["rendered"] else ".png"), "raycast": False}))
    words = writing.caption(n, v["camera"], [rect for name, label, rect, binds in v["spots"] if not name.endswith("_Back")])
    if words:
        children.append(words)
    return obj("View%03d" % n, size=[VIEW_W, VIEW_H], pos=[STEP * (n - 1), 0],
               image={"picture": room_art.picture(n)}, children=children)


def build(scene):
    if scene != "veskroom1":
        return {}
    views = layout()
    strip = obj("PanelRooms", size=[VIEW_W, VIEW_H], pos=[0, 0],
                children=[view_object(n, views[n]) for n in range(1, VIEWS + 1)])
    fields = {"PanelRooms": "Canvas/PanelRooms", "PanelItems": "Canvas/CloseUp/PanelItems",
              "MIZU1": CONTROLLER + "/MIZU1"}
    for n in range(1, 11):
        fields["Waku%d" % n] = "Canvas/ItemBar/Slot%d/Waku%d" % (n, n)
    props = {"Kesi%d" % k: "Canvas/PanelRooms/View%03d/Kesi%d" % (view, k) for k, (view, _) in PROPS.items()}
    controller = obj("RoomController", children=[
        obj("MIZU1", components=[{"type": "AudioSource", "fields": {"clip": "audio/se20.ogg", "loop": True, "ambient": True}}])],
        components=[{"type": "MovesVesk", "fields": fields}, {"type": "ImageDelVesk", "fields": props}])
    return {"canvas": [strip, controller]}

"""The rendered room as the scene builder sees it: each view shows its render with the
spots measured on it, made fit for play, or, while that cannot be, its placeholder picture
and the plan's approximate spots (never a picture with another picture's spots).

Spots come from tools/art/room/spots.json, {"VIEW": {"object": [x0, y0, x1, y1, pixels]}}
in 1080 x 1920 canvas pixels, origin top-left; spot_fit keeps them clear of the shell's
controls (controls.py), at least a fingertip in size, and apart. Scene rectangles are
(centre x, centre y, width, height) in canvas units from the view's centre, y up.
"""
import json
import math
import os

import common
import controls
import renders
import room_plan
import spot_fit

HERE = os.path.dirname(os.path.abspath(__file__))
SPOTS = os.path.join(renders.ROOM, "spots.json")
MIN_TAP = spot_fit.MIN_TAP
# A lock's wheels sit side by side closer than a fingertip: each keeps at least the size of
# the buttons the drawn locks had. The pull carries the word "Open" in a smaller size.
WHEEL_MIN = (96, 96)
PULL_MIN = (160, 120)
# A lock is read left to right in the order of its answer. Wheels the camera shows closer
# than a wheel's tap size are spaced out into an even row this far apart, centre to centre,
# around where they stand: parted one pair at a time they would end up stacked or
# staggered, out of order.
WHEEL_STEP = WHEEL_MIN[0] + 12
# A measured object with no extent (an anchor the model places but draws nothing of) gets
# a box this size around its point, grown like any other.
ANCHOR = 2

_spots = None
_views = {}


def read_spots(path):
    """The measured spots in PATH ({} when there is none yet), each entry checked for the
    shape the builder takes it in; anything else stops the build with one line saying where."""
    name = os.path.relpath(path)
    data = common.read_json(path, missing={})
    if not isinstance(data, dict):
        raise SystemExit("%s: expected {\"VIEW\": {\"object\": [x0, y0, x1, y1, pixels]}}, found %s"
                         % (name, type(data).__name__))
    for view, objects in data.items():
        if not isinstance(objects, dict):
            raise SystemExit("%s: view %s: expected an object of spots, found %s" % (name, view, json.dumps(objects)[:80]))
        for obj, entry in objects.items():
            if not (isinstance(entry, list) and len(entry) == 5
                    and all(isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v) for v in entry)):
                raise SystemExit("%s: view %s, %s: expected [x0, y0, x1, y1, pixels], found %s"
                                 % (name, view, obj, json.dumps(entry)[:80]))
    return data


def spots():
    global _spots
    if _spots is None:
        _spots = read_spots(SPOTS)
    return _spots


def from_pixels(x0, y0, x1, y1):
    """A top-left pixel box as a scene rectangle, grown to the smallest tap target."""
    w, h = max(x1 - x0, MIN_TAP), max(y1 - y0, MIN_TAP)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return (round(cx - controls.CANVAS_W / 2), round(controls.CANVAS_H / 2 - cy), round(w), round(h))


class ViewArt:
    """How view N is drawn: `rendered`, the scene rectangle of each measured object in
    `rects`, and `reason` (why it keeps its placeholder) or `anchors` (objects placed at
    their point)."""

    def __init__(self, n, rendered, rects=None, reason=None, anchors=()):
        self.n, self.rendered, self.rects, self.reason, self.anchors = n, rendered, rects or {}, reason, list(anchors)


_plan = None


def plan():
    global _plan
    if _plan is None:
        _plan = room_plan.plan()
    return _plan


def objects_of(n):
    """The objects whose spots view N needs, each with its smallest size."""
    v = plan()[n]
    out = {o: (MIN_TAP, MIN_TAP) for _, o in v["buttons"]}
    lock = v.get("lock")
    if lock:
        names = room_plan.lock_objects(lock)
        out.update({o: WHEEL_MIN for o in names[:-1]})
        out[names[-1]] = PULL_MIN
    return out


def measured_box(entry):
    """A spots.json entry as a box; an entry with no extent is a point (anchor)."""
    x0, y0, x1, y1, pixels = entry
    if pixels > 0 and x1 > x0 and y1 > y0:
        return (x0, y0, x1, y1), False
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return (cx - ANCHOR / 2, cy - ANCHOR / 2, cx + ANCHOR / 2, cy + ANCHOR / 2), True


def lock_row(wheels, pull):
    """The measured boxes of a lock's WHEELS (left to right) and its PULL as the spots should
    take them: a row of wheels closer than a wheel's tap size is spread evenly about its
    middle, and a pull the spread row would reach moves beside the row on its own side.
    Wheels in more than one row (switches) and rows with room enough are left as measured."""
    centres = [((x0 + x1) / 2, (y0 + y1) / 2) for x0, y0, x1, y1 in wheels]
    xs, ys = [c[0] for c in centres], [c[1] for c in centres]
    one_row = max(ys) - min(ys) < WHEEL_MIN[1] and xs == sorted(xs)
    if len(wheels) < 2 or not one_row or min(b - a for a, b in zip(xs, xs[1:])) >= WHEEL_MIN[0]:
        return wheels, pull
    mid_x, mid_y = (xs[0] + xs[-1]) / 2, sum(ys) / len(ys)
    half = (len(wheels) - 1) * WHEEL_STEP / 2
    # Keep the whole row, a wheel's half on either end, on the canvas.
    mid_x = min(max(mid_x, half + WHEEL_MIN[0] / 2), controls.CANVAS_W - half - WHEEL_MIN[0] / 2)
    row = []
    for i, (x0, y0, x1, y1) in enumerate(wheels):
        cx = mid_x - half + i * WHEEL_STEP
        row.append((cx - (x1 - x0) / 2, mid_y - (y1 - y0) / 2, cx + (x1 - x0) / 2, mid_y + (y1 - y0) / 2))
    left, right = mid_x - half - WHEEL_MIN[0] / 2, mid_x + half + WHEEL_MIN[0] / 2
    px, py = (pull[0] + pull[2]) / 2, (pull[1] + pull[3]) / 2
    w, h = pull[2] - pull[0], pull[3] - pull[1]
    reach_x = abs(px - mid_x) < (right - left) / 2 + max(w, PULL_MIN[0]) / 2
    reach_y = abs(py - mid_y) < (WHEEL_MIN[1] + max(h, PULL_MIN[1])) / 2
    if reach_x and reach_y:
        gap = WHEEL_STEP - WHEEL_MIN[0]
        px = right + gap + PULL_MIN[0] / 2 if px >= mid_x else left - gap - PULL_MIN[0] / 2
        pull = (px - w / 2, pull[1], px + w / 2, pull[3])
    return row, pull


def decide(n):
    v = plan()[n]
    why = renders.why_not("rooms/view%03d" % n)
    if why:
        return ViewArt(n, False, reason=why)
    for name, _ in room_plan.OVERLAYS.get(n, []):
        why = renders.why_not(renders.overlay_picture(name))
        if why:
            return ViewArt(n, False, reason="its overlay %s is %s" % (name, why))
    seen = spots().get(str(n), {})
    wanted = objects_of(n)
    missing = [o for o in wanted if o not in seen]
    if missing:
        return ViewArt(n, False, reason="%s not seen from its camera" % ", ".join(missing))
    boxes, anchors = {}, []
    for o in wanted:
        boxes[o], anchor = measured_box(seen[o])
        if anchor:
            anchors.append(o)
    if v.get("lock"):
        *wheels, pull = room_plan.lock_objects(v["lock"])
        row, boxes[pull] = lock_row([boxes[o] for o in wheels], boxes[pull])
        boxes.update(zip(wheels, row))
    fitted = [spot_fit.Spot(o, boxes[o], size) for o, size in wanted.items()]
    problems = spot_fit.fit(fitted, controls.CANVAS, list(controls.of_view(v).values()))
    if problems:
        return ViewArt(n, False, reason="; ".join(problems))
    return ViewArt(n, True, rects={s.name: controls.rect_of(s.box) for s in fitted}, anchors=anchors)


def view(n):
    """The ViewArt of view N (decided once a run)."""
    if n not in _views:
        _views[n] = decide(n)
    return _views[n]


def picture(n):
    return "rooms/view%03d%s" % (n, ".webp" if view(n).rendered else ".png")


def report():
    """Lines saying how many views use their render and measured spots, and why the others
    do not."""
    views = [view(n) for n in sorted(plan())]
    done = [v for v in views if v.rendered]
    out = ["rooms: %d of %d views show their render with measured spots, %d keep their placeholder"
           % (len(done), len(views), len(views) - len(done))]
    by_reason = {}
    for v in views:
        if not v.rendered:
            by_reason.setdefault(v.reason, []).append(v.n)
    for reason, ns in sorted(by_reason.items(), key=lambda kv: (-len(kv[1]), kv[1])):
        listed = ", ".join(str(n) for n in ns[:12]) + (", ..." if len(ns) > 12 else "")
        out.append("rooms:   %s: view%s %s" % (reason, "s" if len(ns) > 1 else "", listed))
    others = {p: why for p, why in renders.known().items() if not p.startswith("rooms/")}
    out.append("pictures: %d of %d close-up pages, icons, lock symbols and backgrounds show their render"
               % (sum(why is None for why in others.values()), len(others)))
    anchored = ["%d (%s)" % (v.n, ", ".join(v.anchors)) for v in done if v.anchors]
    if anchored:
        out.append("rooms:   spots placed around an anchor point: " + "; ".join(anchored))
    return out

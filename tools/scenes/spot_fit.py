"""Measured spot boxes made fit for play: kept clear of the shell's controls, grown to a
fingertip's size, and parted where two of them overlap.

Boxes are (x0, y0, x1, y1) in canvas pixels, origin top-left, x1 and y1 exclusive. The
rules, in order:
- A spot keeps the largest part of its measured box that no control covers, inside the
  largest free area of the canvas that holds that part (its room).
- It grows around its centre to its minimum size, sliding inside its room; a room smaller
  than that fails the spot.
- A spot whose measured box lies wholly inside another spot's lies on top of it (a box on
  its table): it stays inside the other, and takes the taps there, as long as the other
  keeps a part its own minimum size to tap; else the two are parted as below.
- Two spots that overlap otherwise are parted by one straight cut between their measured
  boxes, the cut that keeps the most of both; each regrows on its own side. When no cut
  leaves both their minimum size, the view fails.
"""

MIN_TAP = 120


def area(b):
    return max(0, b[2] - b[0]) * max(0, b[3] - b[1])


def meets(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def holds(a, b):
    return a[0] <= b[0] and a[1] <= b[1] and b[2] <= a[2] and b[3] <= a[3]


def overlaps(a, b):
    """A and B share pixels and neither lies on top of the other (two equal boxes do not)."""
    return meets(a, b) and (a == b or not (holds(a, b) or holds(b, a)))


def inter(a, b):
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


def free_areas(canvas, controls):
    """The largest rectangles of CANVAS that meet none of CONTROLS."""
    pieces = [canvas]
    for c in controls:
        out = []
        for p in pieces:
            if not meets(p, c):
                out.append(p)
                continue
            for q in ((p[0], p[1], c[0], p[3]), (c[2], p[1], p[2], p[3]), (p[0], p[1], p[2], c[1]),
                      (p[0], c[3], p[2], p[3])):
                if q[2] > q[0] and q[3] > q[1]:
                    out.append(q)
        pieces = [p for i, p in enumerate(out) if not any(j != i and holds(q, p) and (q != p or j < i)
                                                         for j, q in enumerate(out))]
    return pieces


def grow(box, room, size):
    """BOX grown to at least SIZE (w, h) around its centre and slid inside ROOM; None when
    ROOM is smaller than that."""
    out = []
    for lo, hi, rlo, rhi, need in ((box[0], box[2], room[0], room[2], size[0]),
                                   (box[1], box[3], room[1], room[3], size[1])):
        if rhi - rlo < need:
            return None
        if hi - lo < need:
            mid = (lo + hi) / 2
            lo, hi = mid - need / 2, mid + need / 2
        lo, hi = max(lo, rlo), min(hi, rhi)
        if hi - lo < need:  # slid back into the room
            lo, hi = (rlo, rlo + need) if lo == rlo else (rhi - need, rhi)
        out += [lo, hi]
    return (round(out[0]), round(out[2]), round(out[1]), round(out[3]))


class Spot:
    def __init__(self, name, measured, size):
        self.name, self.measured, self.size = name, measured, size
        self.room = None
        self.box = None

    def place(self):
        self.box = grow(inter(self.measured, self.room), self.room, self.size)
        return self.box is not None


def crowded(host, spots):
    """The largest spot lying on HOST when those on it leave no part of HOST a fingertip
    in size to tap, else None."""
    on = [s for s in spots if s is not host and holds(host.box, s.box) and s.box != host.box]
    if not on:
        return None
    free = free_areas(host.box, [s.box for s in on])
    if any(f[2] - f[0] >= host.size[0] and f[3] - f[1] >= host.size[1] for f in free):
        return None
    return max(on, key=lambda s: area(s.box))


def cuts(a, b):
    """The ways of parting A and B by a straight line near their measured boxes: (first,
    its half-plane, second, its half-plane, whether the line runs between the two measured
    boxes without crossing either), half-planes as boxes. The line stands midway between
    the facing edges, or at either edge (to part a thing from the one it lies on)."""
    big = 10 ** 6
    out = []
    for axis in (0, 1):
        lo, hi = axis, axis + 2
        for first, second in ((a, b), (b, a)):
            m1, m2 = first.measured, second.measured
            for at in sorted({round((m1[hi] + m2[lo]) / 2), m1[hi], m2[lo]}):
                before, after = [-big, -big, big, big], [-big, -big, big, big]
                before[hi], after[lo] = at, at
                out.append((first, tuple(before), second, tuple(after), m1[hi] <= m2[lo]))
    return out


def fit(spots, canvas, controls, max_rounds=40):
    """Places SPOTS ([Spot]) on CANVAS clear of CONTROLS; returns the problems, [] when all
    fit. Each spot's box is set on success."""
    free = free_areas(canvas, controls)
    problems = []
    for s in spots:
        # The free area that holds most of the object, among those the spot fits in.
        best = max(free, key=lambda f: (meets(f, s.measured), f[2] - f[0] >= s.size[0] and f[3] - f[1] >= s.size[1],
                                        area(inter(f, s.measured)), area(f)), default=None)
        if best is None or not meets(best, s.measured):
            problems.append("%s lies under the shell's controls" % s.name)
            continue
        s.room = best
        if not s.place():
            problems.append("%s has no room of %dx%d clear of the controls" % ((s.name,) + tuple(s.size)))
    if problems:
        return problems
    # A spot measured wholly inside another stays inside it.
    for s in spots:
        hosts = [o for o in spots if o is not s and holds(o.measured, s.measured) and o.measured != s.measured]
        for o in sorted(hosts, key=lambda o: area(o.measured)):
            room = inter(s.room, o.box)
            if room[2] - room[0] >= s.size[0] and room[3] - room[1] >= s.size[1]:
                s.room = room
                s.place()
            break
    for _ in range(max_rounds):
        # Two spots overlapping, or a spot left no fingertip of room by those lying on it.
        clash = next(((a, b) for i, a in enumerate(spots) for b in spots[i + 1:] if overlaps(a.box, b.box)), None)
        clash = clash or next(((s, crowded(s, spots)) for s in spots if crowded(s, spots)), None)
        if clash is None:
            return []
        a, b = clash
        options = []
        for first, rf, second, rs, between in cuts(a, b):
            room_f, room_s = inter(first.room, rf), inter(second.room, rs)
            box_f = grow(inter(first.measured, room_f), room_f, first.size) if area(room_f) else None
            box_s = grow(inter(second.measured, room_s), room_s, second.size) if area(room_s) else None
            if box_f and box_s and not meets(box_f, box_s) and meets(box_f, first.measured) and meets(
                    box_s, second.measured) and not (box_f, box_s) == (first.box, second.box):
                # Fewest new clashes with the other spots, then a line between the objects
                # rather than across one, then the most of both kept.
                others = [o.box for o in spots if o is not first and o is not second]
                clashes = sum(overlaps(box, o) for box in (box_f, box_s) for o in others)
                kept = area(inter(first.measured, box_f)) + area(inter(second.measured, box_s))
                options.append(((-clashes, between, kept, area(room_f) + area(room_s)), first, room_f, second, room_s))
        if not options:
            return ["%s and %s lie too close to part them with %dx%d each" % ((a.name, b.name) + tuple(a.size))]
        _, first, room_f, second, room_s = max(options, key=lambda o: o[0])
        first.room, second.room = room_f, room_s
        first.place()
        second.place()
    return ["the spots of %s could not be parted" % ", ".join(s.name for s in spots)]

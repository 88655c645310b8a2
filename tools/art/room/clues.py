"""The clue objects, drawn from the lock answers in content/settings.json.

Each function builds into a group of the room; the answers arrive at render time, so a
changed answer changes the clue. CLUE_GROUPS names the groups that show each answer; the
driver re-renders a picture when an answer it showed changes.
"""
import math

CLUE_GROUPS = {
    "Veskbox1Answer": ["wall_clocks"],
    "Veskbox2Answer": ["painting"],
    "Veskbox3Answer": ["wall_numerals"],
    "Veskbox4Answer": ["ticker_tape"],
    "Veskbox5Answer": ["sampler"],
    "Veskbox6Answer": ["barrels"],
    "Veskbox7Answer": ["socket_ring"],
}
SEASONS = ["spring", "summer", "autumn", "winter"]
# Notch order of lock 7's shapes as they lie round the door's socket, clockwise from the top.
PLINTH_ORDER = [3, 0, 4, 1, 2]


def clocks(g, answer):
    """Four ten-hour clocks side by side, clock k's hand on digit answer[k]."""
    from lib import box, cyl, detail, group, text, torus
    for k, digit in enumerate(answer):
        c = group("clock_%d" % (k + 1), g, ((k - (len(answer) - 1) / 2) * 0.34, 0, 0))
        cyl(c, 0.13, 0.04, (0, 0.0, 0), "walnut", rot=(90, 0, 0), verts=40)
        torus(c, 0.125, 0.012, (0, -0.022, 0), "brass", rot=(90, 0, 0))
        cyl(c, 0.11, 0.01, (0, -0.022, 0), "paper", rot=(90, 0, 0), verts=40)
        for d in range(10):
            a = math.pi / 2 - 2 * math.pi * d / 10
            text(c, str(d), 0.032, (0.082 * math.cos(a), -0.03, 0.082 * math.sin(a)), "ink")
        a = math.pi / 2 - 2 * math.pi * digit / 10
        # Turning about y by +angle takes the hand from 0 at the top clockwise, as seen from the front.
        hand = group("clock_%d_hand" % (k + 1), c, (0, -0.032, 0), (0, math.degrees(math.pi / 2 - a), 0), spot=False)
        box(hand, (0.012, 0.004, 0.07), (0, 0, 0.035), "ink", bevel=0)
        cyl(c, 0.01, 0.01, (0, -0.036, 0), "brass", rot=(90, 0, 0), verts=12)
        box(c, (0.09, 0.008, 0.025), (0, -0.02, -0.17), "brass", bevel=0.003)
        detail("clock_%d_plate" % (k + 1), c, (0, -0.02, -0.17), 0.05)


def lit_windows(g, answer, origin, size):
    """The painted house's nine windows in three rows, window k lit when answer[k] is 1."""
    from lib import box
    x0, z0 = origin
    w, h = size
    for k, on in enumerate(answer):
        row, col = divmod(k, 3)
        box(g, (w, 0.006, h), (x0 + col * w * 1.9, -0.052, z0 - row * h * 1.7), "window_lit" if on else "window_dark",
            bevel=0)


def numerals(g, answer):
    """The lamp shade throws the digits mirrored and in reverse order on the wall."""
    from lib import text
    body = "".join(str(d) for d in reversed(answer))
    t = text(g, body, 0.16, (0, 0, 0), "window_lit", extrude=0.0005)
    t.scale = (-1, 1, 1)


def tape(g, answer):
    """A paper strip with one group of dots per digit (a dash for 0)."""
    from lib import box, cyl
    box(g, (0.6, 0.002, 0.05), (0, 0, 0), "paper", bevel=0)
    x = -0.27
    # Dots as large as the strip allows: nine, nine and nine still fit.
    step = min(0.024, (0.54 - 0.05 * (len(answer) - 1)) / max(1, sum(max(d, 1) for d in answer)))
    for digit in answer:
        if digit == 0:
            box(g, (0.03, 0.004, 0.008), (x + 0.015, -0.002, 0), "ink", bevel=0)
            x += 0.07
            continue
        for i in range(digit):
            cyl(g, step * 0.38, 0.004, (x + i * step, -0.002, 0), "ink", rot=(90, 0, 0), verts=12)
        x += digit * step + 0.05


def season_sign(g, season, loc):
    """A stitched season sign: blossom, sun, leaf, snowflake."""
    from lib import box, cyl, sphere
    x, y, z = loc
    if season == "spring":
        for i in range(5):
            a = 2 * math.pi * i / 5
            cyl(g, 0.018, 0.004, (x + 0.022 * math.cos(a), y, z + 0.022 * math.sin(a)), "paint_white", rot=(90, 0, 0))
        cyl(g, 0.012, 0.005, (x, y - 0.001, z), "paint_yellow", rot=(90, 0, 0))
    elif season == "summer":
        cyl(g, 0.025, 0.004, (x, y, z), "paint_yellow", rot=(90, 0, 0))
        for i in range(8):
            a = 2 * math.pi * i / 8
            box(g, (0.006, 0.004, 0.016), (x + 0.038 * math.cos(a), y, z + 0.038 * math.sin(a)), "paint_yellow",
                rot=(0, -math.degrees(a) + 90, 0), bevel=0)
    elif season == "autumn":
        sphere(g, 0.03, (x, y, z), "red_ink", scale=(0.6, 0.1, 1.0))
        box(g, (0.004, 0.004, 0.07), (x, y - 0.002, z - 0.01), "leather", bevel=0)
    else:
        for i in range(3):
            box(g, (0.006, 0.004, 0.07), (x, y, z), "paint_white", rot=(0, 60 * i, 0), bevel=0)


def sampler(g, answer):
    """Linen in a frame: the four seasons in a ring (winter at the top, then clockwise
    spring, summer, autumn), each sign stitched beside its shape."""
    from lib import SHAPE_MATS, box, group, prism, shape_points
    box(g, (0.62, 0.03, 0.62), (0, 0.0, 0), "walnut", bevel=0.01)
    box(g, (0.54, 0.01, 0.54), (0, -0.016, 0), "linen", bevel=0)
    ring = {"winter": (0, 0.17), "spring": (0.17, 0), "summer": (0, -0.17), "autumn": (-0.17, 0)}
    for k, season in enumerate(SEASONS):
        x, z = ring[season]
        s = group("sampler_" + season, g, (x, -0.022, z))
        season_sign(s, season, (-0.04, 0, 0))
        kind = answer[k]
        prism(s, shape_points(kind, 0.03), 0.004, (0.04, 0, 0), SHAPE_MATS[kind], rot=(90, 0, 0))
    border = group("sampler_border", g, (0, -0.022, -0.25))
    box(border, (0.5, 0.004, 0.01), (0, 0, 0), "red_ink", bevel=0)


def barrels(g, answer):
    """Ten barrels numbered 0-9 in a rack; tally strokes 1, 2, 3 on the barrels whose
    numbers are the answer's digits in order."""
    from lib import box, cyl, group, text, torus
    tallies = {}
    for strokes, digit in enumerate(answer, start=1):
        tallies.setdefault(digit, []).append(strokes)
    # The rack they lie in is turned half round to face the cellar (barrel_rack in below.py):
    # each barrel turns back so that its number and chalk marks face the room, and they are
    # laid out so that 0 to 4 read from the left as seen from the room.
    for n in range(10):
        row, col = divmod(n, 5)
        x, z = (2 - col) * 0.44, 0.22 + row * 0.44
        b = group("barrel_%d" % n, g, (x, 0, z), (0, 0, 180), spot=False)
        # A cask: bellied staves between narrower heads, two hoops each side.
        for sy in (-1, 1):
            cyl(b, 0.2, 0.2, (0, sy * 0.1, 0), "oak", rot=(-sy * 90, 0, 0), radius2=0.165, verts=20)
            for dy, r in ((0.08, 0.195), (0.18, 0.172)):
                torus(b, r, 0.01, (0, sy * dy, 0), "iron", rot=(90, 0, 0))
        for k in (-1, 0, 1):
            box(b, (0.004, 0.002, 2 * math.sqrt(0.16 ** 2 - (k * 0.08) ** 2)), (k * 0.08, -0.201, 0), "black",
                bevel=0)
        text(b, str(n), 0.09, (0, -0.205, 0.07), "paint_white")
        for j, strokes in enumerate(tallies.get(n, [])):
            t = group("barrel_tally_%d" % strokes, b, (0, -0.205, -0.06 - j * 0.07))
            t["radius"] = 0.17  # a closer look at the tally takes in the barrel's number too
            # A dark patch of old tar under the chalk, so even a single stroke reads from afar.
            box(t, (0.03 * strokes + 0.05, 0.003, 0.085), (0, 0.0025, 0), "black", bevel=0)
            for i in range(strokes):
                box(t, (0.012, 0.004, 0.06), ((i - (strokes - 1) / 2) * 0.03, 0, 0), "paint_white", bevel=0)


def ring_layout(answer):
    """Where lock 7's shapes lie round the socket: [(angle, shape, notches)] clockwise from
    the top, shape k of the answer with k + 1 notches."""
    return [(math.pi / 2 - 2 * math.pi * slot / len(PLINTH_ORDER), answer[k], k + 1)
            for slot, k in enumerate(PLINTH_ORDER)]


def socket_ring(g, answer):
    """Five shapes round the door's socket, each with its notches beside it. Until the
    medallion sits in the socket the ring shows five blank oak discs; once it does, the
    shapes and notches glow on them, so the clue cannot be read before its time."""
    from lib import SHAPE_MATS, box, cyl, prism, shape_points, torus
    torus(g, 0.2, 0.006, (0, 0, 0), "brass", rot=(90, 0, 0))
    # Lit, the ring itself glows: the change reads from across the room.
    torus(g, 0.2, 0.012, (0, -0.006, 0), "window_lit", rot=(90, 0, 0), variant="lit")
    for a, kind, notches in ring_layout(answer):
        x, z = 0.2 * math.cos(a), 0.2 * math.sin(a)
        cyl(g, 0.05, 0.006, (x, 0.0, z), "walnut", rot=(90, 0, 0), verts=32, variant="dark")
        cyl(g, 0.05, 0.006, (x, 0.0, z), "window_lit", rot=(90, 0, 0), verts=32, variant="lit")
        prism(g, shape_points(kind, 0.03), 0.006, (x, -0.005, z), SHAPE_MATS[kind], rot=(90, 0, 0), variant="lit")
        # The notches sit outside their shape, in a short row across the radius.
        ox, oz = 0.28 * math.cos(a), 0.28 * math.sin(a)
        tx, tz = -math.sin(a), math.cos(a)
        for i in range(notches):
            off = (i - (notches - 1) / 2) * 0.016
            box(g, (0.007, 0.006, 0.022), (ox + tx * off, -0.004, oz + tz * off), "glow_blue",
                rot=(0, 90 - math.degrees(a), 0), bevel=0, variant="lit")

"""Furniture pieces of the study, each built around its own origin so the room can place it.

Every function takes the group (an empty) the piece belongs to and builds in its local
space: x along the front, y towards the back, z up from the floor.
"""
import math

from lib import box, cyl, group, prism, sphere, torus


def turned_leg(g, x, y, h, mat, r=0.035):
    """A leg with a foot, a turned bulb and a square top block."""
    cyl(g, r * 0.8, h * 0.7, (x, y, h * 0.35), mat, radius2=r)
    sphere(g, r * 1.35, (x, y, h * 0.72), mat, scale=(1, 1, 0.8))
    box(g, (r * 2.4, r * 2.4, h * 0.2), (x, y, h * 0.88), mat)
    cyl(g, r * 1.1, 0.03, (x, y, 0.015), mat)


def knob(g, x, y, z, mat="brass", r=0.018, variant=None):
    cyl(g, r * 0.5, 0.03, (x, y - 0.015, z), mat, rot=(90, 0, 0), variant=variant)
    sphere(g, r, (x, y - 0.035, z), mat, variant=variant)


def handle(g, x, y, z, w=0.12, mat="brass", variant=None):
    """A drawer pull: a bar on two posts on the front face (front is -y)."""
    cyl(g, 0.008, w, (x, y - 0.035, z), mat, rot=(0, 90, 0), variant=variant)
    for dx in (-w / 2 + 0.01, w / 2 - 0.01):
        cyl(g, 0.007, 0.035, (x + dx, y - 0.017, z), mat, rot=(90, 0, 0), variant=variant)
    box(g, (w * 0.5, 0.004, 0.03), (x, y - 0.002, z), mat, bevel=0.001, variant=variant)


def drawer(parent, name, w, h, depth, loc, mat, open_by=0.3, open_states=("open",)):
    """A drawer group: front panel with moulding and a pull; shut by default, pulled out
    in each of OPEN_STATES (what lies in it tells those apart).

    LOC is the centre of its front face; the box runs back along +y.
    """
    g = group(name, parent, loc, default="shut")
    opened = "|".join(open_states)
    for variant, dy in (("shut", 0.0), (opened, -open_by)):
        box(g, (w, 0.025, h), (0, dy, 0), mat, variant=variant, bevel=0.006)
        box(g, (w * 0.82, 0.01, h * 0.6), (0, dy - 0.014, 0), mat, variant=variant, bevel=0.004)
        handle(g, 0, dy - 0.014, 0, w=min(0.16, w * 0.35), variant=variant)
        if variant != "shut":
            for sx in (-1, 1):
                box(g, (0.015, depth, h * 0.8), (sx * (w / 2 - 0.03), dy + depth / 2, -0.02), mat, variant=variant)
            box(g, (w - 0.05, depth, 0.012), (0, dy + depth / 2, -h * 0.4), "walnut", variant=variant)
            box(g, (w - 0.05, 0.015, h * 0.8), (0, dy + depth, -0.02), mat, variant=variant)
    return g


def table(g, w, d, h, top_mat="walnut", leg_mat="walnut", apron=True):
    box(g, (w, d, 0.04), (0, 0, h - 0.02), top_mat, bevel=0.012)
    box(g, (w + 0.02, d + 0.02, 0.015), (0, 0, h - 0.045), top_mat, bevel=0.005)
    for sx in (-1, 1):
        for sy in (-1, 1):
            turned_leg(g, sx * (w / 2 - 0.06), sy * (d / 2 - 0.06), h - 0.05, leg_mat)
    if apron:
        box(g, (w - 0.1, 0.02, 0.1), (0, -d / 2 + 0.06, h - 0.1), leg_mat)
        box(g, (w - 0.1, 0.02, 0.1), (0, d / 2 - 0.06, h - 0.1), leg_mat)
        for sx in (-1, 1):
            box(g, (0.02, d - 0.1, 0.1), (sx * (w / 2 - 0.06), 0, h - 0.1), leg_mat)


def carcass(g, w, d, h, mat, plinth=0.08, cornice=True, hollow=False):
    """A cabinet body: sides, back, top with a moulded cornice, a plinth; HOLLOW leaves
    its front open, for doors or glass in front of what it holds."""
    body = h - plinth
    if hollow:
        t = 0.025
        for sx in (-1, 1):
            box(g, (t, d, body), (sx * (w - t) / 2, 0, plinth + body / 2), mat, bevel=0.005)
        box(g, (w, t, body), (0, (d - t) / 2, plinth + body / 2), mat, bevel=0)
        box(g, (w, d, t), (0, 0, plinth + t / 2), mat, bevel=0.005)
        box(g, (w, d, t), (0, 0, h - t / 2), mat, bevel=0.005)
    else:
        box(g, (w, d, body), (0, 0, plinth + body / 2), mat, bevel=0.01)
    box(g, (w + 0.03, d + 0.02, plinth), (0, 0, plinth / 2), mat, bevel=0.01)
    if cornice:
        box(g, (w + 0.06, d + 0.04, 0.035), (0, -0.01, h + 0.017), mat, bevel=0.012)
        box(g, (w + 0.1, d + 0.06, 0.03), (0, -0.02, h + 0.05), mat, bevel=0.01)


def lock_box(parent, name, loc, rot, mat, lid_mat="brass", size=(0.34, 0.24, 0.2), dials=4, default="shut",
             switches=False):
    """A small strongbox with a dial lock on its front; variants shut and open (lid up)."""
    w, d, h = size
    g = group(name, parent, loc, rot, default=default)
    box(g, (w, d, h * 0.25), (0, 0, h * 0.125), mat, bevel=0.01)
    box(g, (w, d, h * 0.45), (0, 0, h * 0.475), mat, variant="shut", bevel=0.01)
    for sx in (-1, 1):
        box(g, (0.02, d + 0.01, h * 0.72), (sx * (w / 2 - 0.03), 0, h * 0.36), lid_mat, bevel=0.004)
    for sx in (-1, 1):
        for sy in (-1, 1):
            sphere(g, 0.015, (sx * (w / 2 - 0.02), sy * (d / 2 - 0.02), 0.006), lid_mat)
    # Lid: shut sits on top, open is hinged back along the rear edge.
    lid = group(name + "_lid", g, (0, 0, 0))
    box(lid, (w + 0.01, d + 0.01, h * 0.3), (0, 0, h * 0.85), mat, variant="shut", bevel=0.012)
    box(lid, (w * 0.6, d * 0.6, 0.01), (0, 0, h + 0.005), lid_mat, variant="shut", bevel=0.003)
    box(lid, (w + 0.01, h * 0.3, d + 0.01), (0, d / 2 + h * 0.15 + 0.02, h * 0.7 + d / 2), mat, variant="open",
        bevel=0.012, rot=(-12, 0, 0))
    box(g, (w - 0.05, d - 0.05, 0.01), (0, 0, h * 0.2), "velvet_red", variant="open")
    for sx in (-1, 1):
        box(g, (0.02, d - 0.02, h * 0.5), (sx * (w / 2 - 0.02), 0, h * 0.45), mat, variant="open")
    box(g, (w - 0.02, 0.02, h * 0.5), (0, d / 2 - 0.02, h * 0.45), mat, variant="open")
    box(g, (w - 0.02, 0.02, h * 0.5), (0, -d / 2 + 0.02, h * 0.45), mat, variant="open")
    if dials:
        n = dials if not switches else 9
        cols = 3 if switches else None
        spacing = (w * 0.7 / (n + 1)) if not switches else 0.05
        # Shifted left so the wheels and the pull beside them sit in the middle of the front.
        dial_row(g, name, n, (-spacing * 0.95, -d / 2 - 0.012, h * (0.45 if not switches else 0.58)), spacing,
                 r=min(0.018, spacing * 0.4), switches=switches, cols=cols)
    return g


def chair(g, mat="walnut", seat="velvet_green"):
    for sx in (-1, 1):
        for sy in (-1, 1):
            turned_leg(g, sx * 0.2, sy * 0.2, 0.45, mat, r=0.025)
    box(g, (0.5, 0.5, 0.06), (0, 0, 0.47), seat, bevel=0.02)
    for sx in (-1, 1):
        box(g, (0.04, 0.04, 0.55), (sx * 0.2, 0.22, 0.75), mat, bevel=0.008)
    box(g, (0.44, 0.03, 0.12), (0, 0.22, 0.98), mat, bevel=0.01)
    box(g, (0.36, 0.02, 0.3), (0, 0.22, 0.74), seat, bevel=0.01)


def candle(g, x, y, z, h=0.15, lit=True):
    cyl(g, 0.035, 0.015, (x, y, z + 0.007), "brass")
    cyl(g, 0.012, h, (x, y, z + 0.015 + h / 2), "wax")
    if lit:
        sphere(g, 0.008, (x, y, z + h + 0.03), "flame", scale=(1, 1, 2.2))


def lantern(g, x, y, z, chain=0.0):
    """A brass lantern with a glass chimney and a lit wick, its foot at (x, y, z); CHAIN
    metres of chain above it when it hangs."""
    cyl(g, 0.07, 0.02, (x, y, z + 0.01), "lamp_brass")
    cyl(g, 0.055, 0.16, (x, y, z + 0.1), "glass")
    for a in range(4):
        ang = math.pi / 4 + a * math.pi / 2
        cyl(g, 0.005, 0.17, (x + 0.062 * math.cos(ang), y + 0.062 * math.sin(ang), z + 0.1), "lamp_brass", verts=8)
    sphere(g, 0.012, (x, y, z + 0.08), "flame", scale=(1, 1, 2.0))
    cyl(g, 0.07, 0.04, (x, y, z + 0.2), "lamp_brass", radius2=0.03)
    torus(g, 0.025, 0.005, (x, y, z + 0.25), "lamp_brass", rot=(90, 0, 0))
    if chain:
        cyl(g, 0.004, chain, (x, y, z + 0.27 + chain / 2), "lamp_brass", verts=6)


def books(g, x0, y, z, width, height=0.24, rng=None, mats=("red_wood", "leather", "velvet_green", "linen")):
    """A row of book spines standing on a shelf, from x0 over WIDTH."""
    import random
    rng = rng or random.Random(7)
    x = x0
    while x < x0 + width - 0.03:
        t = rng.uniform(0.025, 0.05)
        h = height * rng.uniform(0.75, 1.0)
        box(g, (t, 0.2, h), (x + t / 2, y, z + h / 2), rng.choice(mats), bevel=0.003)
        x += t + 0.003


def gear(g, r, thick, loc, rot, mat="brass", teeth=14):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r * (1.0 if (i // 2) % 2 == 0 else 0.82)
        pts.append((rr * math.cos(a), rr * math.sin(a)))
    prism(g, pts, thick, loc, mat, rot=rot)
    cyl(g, r * 0.25, thick * 1.6, loc, "iron", rot=rot, verts=16)


def ring(g, r, loc, rot, mat="brass"):
    torus(g, r, r * 0.15, loc, mat, rot=rot)


def pull_ring(parent, name, loc, radius):
    """A lock's Open pull: a brass drop ring on a dark rose, hung from a knob, as wide as it
    is tall so that it reads (and is tapped) as a thing of its own beside the wheels."""
    p = group(name, parent, loc)
    cyl(p, radius * 1.08, 0.006, (0, -0.003, 0), "iron", rot=(90, 0, 0), verts=32)
    sphere(p, radius * 0.22, (0, -0.012, radius * 0.78), "brass")
    torus(p, radius * 0.8, radius * 0.16, (0, -0.014, 0), "brass", rot=(90, 0, 0))
    return p


def dial_row(parent, prefix, count, loc, spacing, r=0.02, pull=True, switches=False, cols=None, pull_below=False):
    """A lock's wheels PREFIX_wheel_1.. left to right (or toggle switches in rows of COLS),
    and its pull PREFIX_pull, on a plate facing -y centred at LOC.

    The pull hangs 1.7 wheel pitches right of the last wheel (or, PULL_BELOW, under the
    middle of the row), its ring 1.2 pitches wide: a fingertip's target that no wheel's
    target meets."""
    x0, y0, z0 = loc
    cols = cols or count
    rows = (count + cols - 1) // cols
    ring = spacing * 0.6
    right = pull and not pull_below
    width = spacing * (cols - 1) + r * 2 + (spacing * 1.7 + ring - r if right else 0)
    height = rows * r * 3.2 + (spacing * 1.25 + ring * 1.2 - r * 1.6 if pull and pull_below else 0)
    box(parent, (width, 0.01, height),
        (x0 - spacing * (cols - 1) / 2 - r + width / 2, y0 + 0.006, z0 + r * 1.6 - height / 2), "brass", bevel=0.003)
    for i in range(count):
        row, col = divmod(i, cols)
        x = x0 + (col - (cols - 1) / 2) * spacing
        z = z0 - row * r * 3.2
        w = group("%s_wheel_%d" % (prefix, i + 1), parent, (x, y0, z))
        if switches:
            box(w, (r * 1.2, 0.01, r * 2.0), (0, -0.004, 0), "iron", bevel=0.002)
            box(w, (r * 0.5, 0.02, r * 0.9), (0, -0.014, r * 0.35), "paper", bevel=0.002)
        else:
            cyl(w, r, r * 1.4, (0, -0.004, 0), "iron", rot=(0, 90, 0), verts=10)
            cyl(w, r * 0.8, r * 1.5, (0, -0.004, 0), "paper", rot=(0, 90, 0), verts=10)
    if right:
        pull_ring(parent, prefix + "_pull", (x0 + ((cols - 1) / 2 + 1.7) * spacing, y0, z0 - (rows - 1) * r * 1.6), ring)
    elif pull:
        pull_ring(parent, prefix + "_pull", (x0, y0, z0 - (rows - 1) * r * 3.2 - spacing * 1.25), ring)

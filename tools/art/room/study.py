"""The study: architecture, furniture on the four walls, the cellar below the trapdoor, lights.

Room space: x east, y north, z up, metres; the floor is 4.6 x 4.2 m and the ceiling 2.6 m.
A piece on a wall is placed by `at(wall, along, z, off)`: ALONG runs left to right as seen
by someone facing that wall, OFF is the distance out from it.
"""
import math

import bpy

import furniture as f
from lib import box, cyl, group, prism, sphere, torus

W, D, H = 4.6, 4.2, 2.6
HALF_W, HALF_D = W / 2, D / 2
WALL_ROT = {"north": 0, "east": -90, "south": 180, "west": 90}


def at(wall, along, z=0.0, off=0.0):
    """(location, rotation) of a piece whose front faces the room from WALL."""
    pos = {"north": (along, HALF_D - off), "east": (HALF_W - off, -along),
           "south": (-along, -HALF_D + off), "west": (-HALF_W + off, along)}[wall]
    return (pos[0], pos[1], z), (0, 0, WALL_ROT[wall])


def placed(name, wall, along, z=0.0, off=0.0, default=None, spot=True):
    loc, rot = at(wall, along, z, off)
    return group(name, None, loc, rot, default=default, spot=spot)


# ---- architecture ----------------------------------------------------------------

def wall_panel(g, w, h, openings=()):
    """A wall face (local x along, z up, front at y = 0) with wainscot, dado rail, picture
    rail and skirting, cut around OPENINGS: (x0, x1, z0, z1) rectangles."""
    import bmesh
    # Cut the plaster into strips around the openings.
    xs = sorted({-w / 2, w / 2} | {o[0] for o in openings} | {o[1] for o in openings})
    for x0, x1 in zip(xs, xs[1:]):
        cx = (x0 + x1) / 2
        holes = [o for o in openings if o[0] <= cx <= o[1]]
        zs = [0.0] + [v for o in holes for v in (o[2], o[3])] + [h]
        for z0, z1 in zip(zs[::2], zs[1::2]):
            if z1 - z0 < 1e-3:
                continue
            box(g, (x1 - x0, 0.1, z1 - z0), (cx, 0.05, (z0 + z1) / 2), "plaster", bevel=0)
            # Wainscot below the dado rail.
            lo, hi = max(z0, 0.0), min(z1, 0.95)
            if hi > lo:
                box(g, (x1 - x0, 0.02, hi - lo), (cx, -0.01, (lo + hi) / 2), "wainscot", bevel=0)
            for zr, t, hgt in ((0.95, 0.04, 0.05), (2.35, 0.03, 0.04), (0.06, 0.03, 0.12)):
                if z0 <= zr <= z1:
                    box(g, (x1 - x0, t, hgt), (cx, -t / 2 - 0.01, zr), "walnut", bevel=0.006)
            # Raised panels on the wainscot.
            if hi - lo > 0.5:
                n = max(1, int((x1 - x0) / 0.55))
                pw = (x1 - x0) / n
                for i in range(n):
                    box(g, (pw - 0.12, 0.015, 0.55), (x0 + pw * (i + 0.5), -0.025, 0.52), "wainscot", bevel=0.01)
    # Crown moulding under the ceiling.
    box(g, (w, 0.08, 0.1), (0, -0.04, h - 0.05), "walnut", bevel=0.015)
    box(g, (w, 0.12, 0.04), (0, -0.06, h - 0.12), "walnut", bevel=0.01)


def architecture():
    room = group("room", spot=False)
    walls = {}
    openings = {
        "north": [(-2.05, -1.05, 0.0, 2.15)],              # exit door
        "east": [(-0.85, 0.45, 1.0, 2.25)],              # window (along is -y)
        "south": [(-2.2, -1.7, 0.45, 0.85)],           # the opening beside the lever
        "west": [],
    }
    for wall, rot in WALL_ROT.items():
        span = W if wall in ("north", "south") else D
        loc, r = at(wall, 0, 0, 0)
        g = group("wall_" + wall, None, loc, r)
        wall_panel(g, span, H, openings[wall])
        walls[wall] = g
    floor = group("floor", spot=False)
    for i in range(int(W / 0.2)):
        box(floor, (0.198, D, 0.02), (-HALF_W + 0.1 + i * 0.2, 0, -0.01), "floor", bevel=0.002)
    ceiling = group("ceiling", spot=False)
    box(ceiling, (W, D, 0.05), (0, 0, H + 0.025), "plaster_dark", bevel=0)
    for i in range(5):
        box(ceiling, (0.16, D, 0.2), (-2.4 + i * 1.2, 0, H - 0.1), "beam", bevel=0.02)
    for j in range(3):
        box(ceiling, (W, 0.12, 0.12), (0, -1.6 + j * 1.6, H - 0.26), "beam", bevel=0.015)
    rug = group("rug", spot=False)
    box(rug, (2.8, 2.0, 0.012), (0.4, 0.0, 0.006), "rug", bevel=0.004)
    box(rug, (2.9, 2.1, 0.008), (0.4, 0.0, 0.004), "velvet_red", bevel=0.002)
    return walls


# ---- north wall: exit door, console with boxes 1 and 2, niche, altar -----------------

def exit_door():
    g = placed("exit_door", "north", -1.55, 0, 0.0, default="shut")
    for sx in (-1, 1):
        box(g, (0.12, 0.16, 2.25), (sx * 0.56, -0.03, 1.125), "walnut", bevel=0.02)
    box(g, (1.24, 0.16, 0.14), (0, -0.03, 2.22), "walnut", bevel=0.02)
    box(g, (1.4, 0.1, 0.1), (0, -0.04, 2.35), "walnut", bevel=0.02)
    for variant in ("shut",):
        box(g, (1.0, 0.06, 2.14), (0, 0.02, 1.07), "red_wood", variant=variant, bevel=0.01)
        for zc in (0.55, 1.5):
            box(g, (0.36, 0.02, 0.7), (-0.22, -0.015, zc), "red_wood", variant=variant, bevel=0.012)
            box(g, (0.36, 0.02, 0.7), (0.22, -0.015, zc), "red_wood", variant=variant, bevel=0.012)
        for zc in (0.3, 1.9):
            box(g, (1.02, 0.03, 0.05), (0, -0.02, zc), "iron", variant=variant, bevel=0.005)
    # Open: the leaf swung into the room, daylight beyond.
    box(g, (1.0, 0.06, 2.14), (-0.48, -0.5, 1.07), "red_wood", rot=(0, 0, 90), variant="open", bevel=0.01)
    box(g, (1.1, 0.05, 2.2), (0, 0.25, 1.1), "sky", variant="open", bevel=0)
    box(g, (0.98, 0.6, 0.02), (0, 0.3, 0.01), "stone", variant="open")
    keyhole = group("door_keyhole", g, (0.36, -0.02, 1.02))
    box(keyhole, (0.09, 0.02, 0.2), (0, -0.01, 0), "brass", bevel=0.008)
    cyl(keyhole, 0.012, 0.025, (0, -0.015, 0.03), "black", rot=(90, 0, 0), verts=12)
    box(keyhole, (0.008, 0.025, 0.03), (0, -0.015, 0.01), "black", bevel=0)
    f.knob(g, 0.36, -0.02, 1.15, r=0.03)
    socket = group("door_socket", g, (0.0, -0.04, 1.42), default="empty")
    cyl(socket, 0.085, 0.025, (0, -0.012, 0), "brass", rot=(90, 0, 0))
    torus(socket, 0.085, 0.012, (0, -0.025, 0), "brass", rot=(90, 0, 0))
    cyl(socket, 0.05, 0.01, (0, -0.03, 0), "black", rot=(90, 0, 0), variant="empty")
    return g


def console_and_boxes():
    g = placed("console_table", "north", 0.35, 0, 0.3, spot=False)
    f.table(g, 1.5, 0.5, 0.8)
    box(g, (1.3, 0.03, 0.45), (0, 0.2, 0.3), "walnut", bevel=0.005)
    f.lock_box(None, "box_1", (0, 0, 0), (0, 0, 0), "oak", dials=4)
    b1 = bpy.data.objects["box_1"]
    b1.parent, b1.location, b1.rotation_euler = g, (-0.38, -0.02, 0.8), (0, 0, math.radians(8))
    f.lock_box(None, "box_2", (0, 0, 0), (0, 0, 0), "walnut", lid_mat="steel", size=(0.4, 0.26, 0.18), dials=0)
    b2 = bpy.data.objects["box_2"]
    b2.parent, b2.location, b2.rotation_euler = g, (0.3, 0.0, 0.8), (0, 0, math.radians(-6))
    # Box 2 carries a row of nine little switches instead of dials.
    for i in range(9):
        box(b2, (0.018, 0.012, 0.03), (-0.14 + i * 0.035, -0.145, 0.07), "iron", bevel=0.003)
    diary = group("diary", g, (0.0, -0.12, 0.81), (0, 0, 15))
    box(diary, (0.17, 0.23, 0.035), (0, 0, 0.018), "leather", bevel=0.006)
    box(diary, (0.16, 0.22, 0.03), (0.006, 0, 0.018), "paper", bevel=0.002)
    box(diary, (0.02, 0.23, 0.004), (0.06, 0, 0.037), "red_ink", bevel=0)
    f.candle(g, 0.66, 0.1, 0.8, h=0.2)
    niche = placed("niche", "north", 0.35, 1.25, 0.0)
    box(niche, (0.56, 0.02, 0.06), (0, -0.04, 0.0), "stone", bevel=0.01)
    box(niche, (0.5, 0.03, 0.62), (0, 0.0, 0.31), "plaster_dark", bevel=0)
    for sx in (-1, 1):
        box(niche, (0.06, 0.06, 0.66), (sx * 0.29, -0.03, 0.33), "stone", bevel=0.01)
    cyl(niche, 0.31, 0.06, (0, -0.03, 0.66), "stone", rot=(90, 0, 0), verts=32)
    return g


def altar():
    g = placed("altar", "north", 1.75, 0, 0.35, default="bare")
    cyl(g, 0.2, 0.9, (0, 0, 0.45), "marble", verts=8)
    cyl(g, 0.26, 0.08, (0, 0, 0.04), "marble", verts=8)
    cyl(g, 0.3, 0.06, (0, 0, 0.93), "marble", verts=8)
    cyl(g, 0.2, 0.06, (0, 0, 0.99), "brass", radius2=0.24)
    torus(g, 0.22, 0.012, (0, 0, 1.02), "brass")
    for a in range(3):
        ang = math.radians(120 * a + 30)
        f.candle(g, 0.25 * math.cos(ang), 0.25 * math.sin(ang), 0.96, h=0.1)
    return g


# ---- east wall: window, sideboard with drawer 1 and boxes 3 and 4, socket, machine ------

def window():
    g = placed("window", "east", -0.2, 1.0, 0.0, default="shut")
    box(g, (1.42, 0.2, 0.08), (0, -0.05, -0.04), "walnut", bevel=0.015)
    for sx in (-1, 1):
        box(g, (0.08, 0.12, 1.25), (sx * 0.66, 0.02, 0.625), "walnut", bevel=0.01)
    box(g, (1.4, 0.12, 0.08), (0, 0.02, 1.25), "walnut", bevel=0.01)
    box(g, (1.3, 0.04, 1.2), (0, 0.3, 0.6), "night", bevel=0)
    for variant, ang in (("shut", 0), ("open", 70)):
        for sx in (-1, 1):
            sash = group("window_sash", g, (sx * 0.62, 0.02, 0), (0, 0, -sx * ang), spot=False)
            box(sash, (0.62, 0.05, 0.05), (-sx * 0.31, 0, 0.03), "oak", variant=variant)
            box(sash, (0.62, 0.05, 0.05), (-sx * 0.31, 0, 1.17), "oak", variant=variant)
            box(sash, (0.05, 0.05, 1.2), (-sx * 0.03, 0, 0.6), "oak", variant=variant)
            box(sash, (0.05, 0.05, 1.2), (-sx * 0.59, 0, 0.6), "oak", variant=variant)
            box(sash, (0.56, 0.01, 1.12), (-sx * 0.31, 0, 0.6), "glass", variant=variant, bevel=0)
            box(sash, (0.56, 0.03, 0.03), (-sx * 0.31, 0, 0.6), "oak", variant=variant)
    latch = group("window_latch", g, (0.0, -0.04, 0.62), default="shut")
    box(latch, (0.05, 0.03, 0.16), (0.04, 0, 0), "brass", bevel=0.006)
    box(latch, (0.14, 0.02, 0.03), (0, -0.02, 0.0), "brass", variant="shut", bevel=0.005)
    box(latch, (0.03, 0.02, 0.14), (0.04, -0.02, 0.06), "brass", variant="open", bevel=0.005)
    cyl(latch, 0.012, 0.03, (0.04, -0.03, 0), "iron", rot=(90, 0, 0), verts=12)
    # Curtains either side.
    for sx in (-1, 1):
        for k in range(5):
            cyl(g, 0.05, 1.9, (sx * (0.78 + k * 0.06), -0.12, 0.65), "velvet_red", verts=12)
    cyl(g, 0.02, 1.9, (0, -0.12, 1.62), "brass", rot=(0, 90, 0))
    return g


def sideboard_and_boxes():
    g = placed("sideboard", "east", 1.3, 0, 0.28, spot=False)
    f.carcass(g, 1.2, 0.5, 0.85, "oak")
    for i, zc in enumerate((0.68, 0.43, 0.2)):
        if i == 0:
            d = f.drawer(g, "drawer_1", 1.08, 0.2, 0.42, (0, -0.26, zc), "oak")
        else:
            box(g, (1.08, 0.025, 0.2), (0, -0.26, zc), "oak", bevel=0.006)
            f.handle(g, 0, -0.27, zc, w=0.16)
    f.lock_box(None, "box_3", (0, 0, 0), (0, 0, 0), "red_wood", size=(0.32, 0.24, 0.22), dials=4)
    b3 = bpy.data.objects["box_3"]
    b3.parent, b3.location, b3.rotation_euler = g, (-0.32, -0.02, 0.92), (0, 0, math.radians(5))
    # Box 3 is wired: a cord runs from its back down to the socket.
    cyl(b3, 0.01, 0.5, (0.0, 0.15, 0.0), "black", rot=(0, 0, 0))
    f.lock_box(None, "box_4", (0, 0, 0), (0, 0, 0), "iron", lid_mat="copper", size=(0.3, 0.26, 0.26), dials=3)
    b4 = bpy.data.objects["box_4"]
    b4.parent, b4.location, b4.rotation_euler = g, (0.3, -0.0, 0.92), (0, 0, math.radians(-8))
    return g


def wall_socket():
    g = placed("socket", "east", 1.3, 1.55, 0.0, default="empty")
    box(g, (0.2, 0.03, 0.26), (0, -0.015, 0), "brass", bevel=0.012)
    box(g, (0.16, 0.02, 0.22), (0, -0.03, 0), "walnut", bevel=0.008)
    for dx in (-0.035, 0.035):
        cyl(g, 0.012, 0.02, (dx, -0.04, 0.03), "black", rot=(90, 0, 0), verts=12)
    cyl(g, 0.03, 0.02, (0, -0.04, -0.05), "black", rot=(90, 0, 0), variant="empty")
    return g


def machine():
    g = placed("machine", "east", -1.6, 0, 0.4, default="idle")
    f.table(g, 0.7, 0.55, 0.7, top_mat="oak", leg_mat="iron", apron=False)
    box(g, (0.5, 0.36, 0.34), (0, 0.02, 0.87), "brass", bevel=0.025)
    box(g, (0.52, 0.38, 0.04), (0, 0.02, 1.06), "copper", bevel=0.01)
    cyl(g, 0.1, 0.3, (0.1, 0.05, 1.22), "copper", radius2=0.04)
    cyl(g, 0.13, 0.08, (-0.13, 0.05, 1.12), "brass", radius2=0.08)
    f.gear(g, 0.11, 0.02, (-0.15, -0.17, 0.9), (90, 0, 0))
    f.gear(g, 0.07, 0.02, (0.03, -0.17, 0.82), (90, 0, 15))
    for variant, mat in (("idle", "glow_off"), ("failed", "paint_red"), ("running", "glow_green")):
        sphere(g, 0.028, (0.17, -0.17, 0.96), mat if variant != "failed" else "flame", variant=variant)
    sphere(g, 0.05, (0.1, 0.05, 1.42), "glow_green", variant="running")
    cyl(g, 0.04, 0.05, (0.17, -0.18, 0.8), "iron", rot=(90, 0, 0))
    return g


def lamp():
    """The oil lamp on the sideboard (taken away by progress)."""
    g = placed("dark_lamp", "east", 1.78, 0.93, 0.25)
    cyl(g, 0.07, 0.03, (0, 0, 0.015), "brass")
    cyl(g, 0.03, 0.12, (0, 0, 0.09), "brass", radius2=0.015)
    sphere(g, 0.07, (0, 0, 0.2), "brass", scale=(1, 1, 0.6))
    cyl(g, 0.045, 0.18, (0, 0, 0.32), "glass", radius2=0.03)
    return g


# ---- south wall: painting over the writing desk, lever and opening, chest, cupboard ------

def painting():
    g = placed("painting", "south", 0.2, 1.35, 0.02, default="plain")
    box(g, (1.06, 0.05, 0.8), (0, 0, 0.4), "brass", bevel=0.02)
    box(g, (0.98, 0.04, 0.72), (0, -0.012, 0.4), "walnut", bevel=0.01)
    box(g, (0.9, 0.02, 0.28), (0, -0.04, 0.56), "canvas_sky", bevel=0)
    box(g, (0.9, 0.02, 0.36), (0, -0.04, 0.24), "canvas_land", bevel=0)
    return g


def desk():
    g = placed("desk", "south", 0.2, 0, 0.35, spot=False)
    f.table(g, 1.3, 0.65, 0.78, top_mat="walnut", leg_mat="walnut")
    box(g, (1.3, 0.64, 0.02), (0, 0, 0.79), "leather", bevel=0.004)
    f.drawer(g, "drawer_2", 0.6, 0.12, 0.5, (0, -0.33, 0.68), "walnut")
    chair_g = group("chair", g, (0.8, -0.55, 0), (0, 0, 160), spot=False)
    f.chair(chair_g)
    f.candle(g, -0.5, 0.2, 0.8, h=0.18)
    inkwell = group("inkwell", g, (0.45, 0.15, 0.8), spot=False)
    cyl(inkwell, 0.04, 0.05, (0, 0, 0.025), "glass")
    cyl(inkwell, 0.025, 0.03, (0, 0, 0.04), "ink")
    return g


def lever_and_opening():
    g = placed("lever", "south", -1.95, 1.15, 0.0, default="up")
    box(g, (0.22, 0.04, 0.4), (0, -0.02, 0), "iron", bevel=0.015)
    cyl(g, 0.04, 0.06, (0, -0.05, 0), "brass", rot=(90, 0, 0))
    for variant, ang in (("up", -25), ("down", 155)):
        arm = group("lever_arm", g, (0, -0.07, 0), (0, ang, 0), spot=False)
        cyl(arm, 0.015, 0.32, (0, 0, 0.16), "iron", variant=variant)
        sphere(arm, 0.035, (0, 0, 0.33), "velvet_red", variant=variant)
    op = placed("opening", "south", -1.95, 0.45, 0.0, default="dry")
    for sx in (-1, 1):
        box(op, (0.04, 0.1, 0.44), (sx * 0.27, -0.02, 0.2), "stone", bevel=0.01)
    box(op, (0.58, 0.1, 0.04), (0, -0.02, 0.42), "stone", bevel=0.01)
    box(op, (0.58, 0.1, 0.04), (0, -0.02, -0.01), "stone", bevel=0.01)
    box(op, (0.5, 0.3, 0.4), (0, 0.2, 0.2), "plaster_dark", bevel=0)
    box(op, (0.5, 0.04, 0.4), (0, 0.03, 0.2), "iron", variant="dry", bevel=0.005)
    box(op, (0.48, 0.25, 0.08), (0, 0.15, 0.04), "water", variant="water")
    cyl(op, 0.03, 0.3, (0, 0.2, 0.25), "water", variant="water")
    return g


def chest():
    g = placed("chest", "south", -1.0, 0, 0.4, default="shut")
    box(g, (0.9, 0.5, 0.42), (0, 0, 0.25), "oak", bevel=0.02)
    for sx in (-0.3, 0.3):
        box(g, (0.05, 0.52, 0.44), (sx, 0, 0.25), "iron", bevel=0.005)
    box(g, (0.92, 0.52, 0.04), (0, 0, 0.03), "walnut", bevel=0.01)
    lid = {"shut": ((0, 0, 0.52), (0, 0, 0)), "open": ((0, 0.36, 0.72), (-100, 0, 0))}
    for variant, (loc, rot) in lid.items():
        lg = group("chest_lid", g, (0, 0.25, 0.47), spot=False)
        lg.rotation_euler = tuple(math.radians(a) for a in rot)
        cyl(lg, 0.25, 0.9, (0, -0.25, 0.0), "oak", rot=(0, 90, 0), variant=variant)
        for sx in (-0.3, 0.3):
            cyl(lg, 0.255, 0.05, (sx, -0.25, 0.0), "iron", rot=(0, 90, 0), variant=variant)
    box(g, (0.1, 0.03, 0.12), (0, -0.26, 0.4), "brass", bevel=0.01)
    box(g, (0.84, 0.44, 0.02), (0, 0, 0.4), "velvet_red", variant="open")
    return g


def cupboard():
    g = placed("cupboard", "south", 1.75, 0, 0.3, default="clasped")
    f.carcass(g, 1.0, 0.55, 2.0, "red_wood")
    for variant in ("clasped",):
        for sx in (-1, 1):
            box(g, (0.46, 0.03, 1.7), (sx * 0.24, -0.28, 1.0), "red_wood", variant=variant, bevel=0.01)
            box(g, (0.34, 0.02, 0.6), (sx * 0.24, -0.3, 1.35), "red_wood", variant=variant, bevel=0.015)
            box(g, (0.34, 0.02, 0.6), (sx * 0.24, -0.3, 0.6), "red_wood", variant=variant, bevel=0.015)
    for variant in ("open",):
        for sx in (-1, 1):
            box(g, (0.46, 0.03, 1.7), (sx * 0.5, -0.5, 1.0), "red_wood", rot=(0, 0, sx * -80), variant=variant,
                bevel=0.01)
        box(g, (0.94, 0.02, 1.7), (0, 0.2, 1.0), "walnut", variant=variant)
        for zc in (0.5, 1.0, 1.5):
            box(g, (0.94, 0.48, 0.025), (0, 0, zc), "oak", variant=variant)
    clasp = group("clasp", g, (0, -0.31, 1.05), default="shut")
    box(clasp, (0.14, 0.02, 0.06), (0, 0, 0), "brass", variant="shut", bevel=0.006)
    torus(clasp, 0.03, 0.008, (0, -0.02, -0.05), "brass", rot=(90, 0, 0), variant="shut")
    return g


def rope():
    g = placed("rope", "south", -1.95, 1.7, 0.02)
    cyl(g, 0.015, 0.06, (0, -0.03, 0.1), "iron", rot=(90, 0, 0))
    for k in range(4):
        torus(g, 0.1 - k * 0.004, 0.014, (0.0, -0.04 - k * 0.015, -0.02 - k * 0.015), "rope", rot=(90, 0, 0))
    return g


# ---- west wall: panel wall with cabinet, bookcase with slot, mirror, statue, trapdoor --

def panel_wall_and_cabinet():
    g = placed("panels", "west", -1.45, 0, 0.0, default="up")
    box(g, (1.3, 0.06, 2.2), (0, 0.0, 1.1), "walnut", bevel=0.01)
    for k in range(2):
        for variant, (dy, tilt) in (("up", (0, 0)), ("fallen", (-0.35, 80))):
            pz = 1.55 - k * 0.75
            pg = group("panel_%d" % (k + 1), g, (0, -0.05 + dy, pz if variant == "up" else 0.05 + k * 0.05),
                       (tilt, 0, 0), spot=False)
            box(pg, (1.1, 0.04, 0.66), (0, 0, 0), "wainscot", variant=variant, bevel=0.015)
            box(pg, (0.9, 0.02, 0.48), (0, -0.025, 0), "wainscot", variant=variant, bevel=0.02)
    keyhole = group("panel_keyhole", g, (0.45, -0.1, 1.95))
    box(keyhole, (0.07, 0.02, 0.13), (0, 0, 0), "brass", bevel=0.006)
    cyl(keyhole, 0.01, 0.025, (0, -0.01, 0.02), "black", rot=(90, 0, 0), verts=12)
    cab = group("cabinet", g, (0, -0.02, 1.15), default="shut")
    box(cab, (0.9, 0.04, 1.0), (0, 0.02, 0), "iron", bevel=0.01)
    box(cab, (0.8, 0.03, 0.9), (0, -0.02, 0), "steel", variant="shut", bevel=0.01)
    cyl(cab, 0.08, 0.03, (0, -0.05, 0), "brass", rot=(90, 0, 0), variant="shut")
    box(cab, (0.8, 0.03, 0.9), (-0.42, -0.42, 0), "steel", rot=(0, 0, 80), variant="open", bevel=0.01)
    box(cab, (0.78, 0.02, 0.86), (0, 0.01, 0), "velvet_green", variant="open")
    return g


def bookcase():
    g = placed("shelf", "west", 0.15, 0, 0.25, default="shut")
    f.carcass(g, 1.3, 0.45, 2.3, "walnut")
    import random
    rng = random.Random(3)
    for i, zc in enumerate((0.95, 1.35, 1.75, 2.1)):
        box(g, (1.22, 0.42, 0.025), (0, -0.02, zc), "oak", bevel=0.004)
        if i != 1:
            f.books(g, -0.58, -0.05, zc + 0.012, 1.16, height=0.3 if i < 3 else 0.18, rng=rng)
    box(g, (1.22, 0.42, 0.025), (0, -0.02, 0.95), "oak")
    f.books(g, -0.58, -0.05, 1.362, 0.38, rng=rng)
    f.books(g, 0.24, -0.05, 1.362, 0.34, rng=rng)
    slot = group("shelf_slot", g, (-0.0, -0.2, 1.5), default="shut")
    box(slot, (0.4, 0.04, 0.22), (0, 0, 0), "brass", bevel=0.01)
    box(slot, (0.2, 0.03, 0.03), (0, -0.02, 0.0), "black", variant="shut", bevel=0)
    box(slot, (0.36, 0.02, 0.18), (0, 0.2, 0), "black", variant="open", bevel=0)
    lower = group("shelf_lower", g, (0, -0.23, 0.5), default="shut")
    for sx in (-1, 1):
        box(lower, (0.6, 0.03, 0.72), (sx * 0.31, 0, 0), "walnut", variant="shut", bevel=0.012)
        box(lower, (0.44, 0.02, 0.55), (sx * 0.31, -0.018, 0), "walnut", variant="shut", bevel=0.015)
        box(lower, (0.6, 0.03, 0.72), (sx * 0.6, -0.3, 0), "walnut", rot=(0, 0, sx * -70), variant="open",
            bevel=0.012)
    box(lower, (1.2, 0.02, 0.7), (0, 0.3, 0), "velvet_green", variant="open")
    lk = group("shelf_keyhole", lower, (0, -0.02, 0.1))
    box(lk, (0.06, 0.02, 0.11), (0, -0.01, 0), "brass", bevel=0.005)
    cyl(lk, 0.009, 0.025, (0, -0.02, 0.015), "black", rot=(90, 0, 0), verts=12)
    return g


def mirror_and_statue():
    m = placed("mirror", "west", 1.2, 1.75, 0.02, default="dark")
    torus(m, 0.32, 0.04, (0, -0.03, 0), "brass", rot=(90, 0, 0))
    box(m, (0.05, 0.05, 0.25), (0, -0.03, 0.4), "brass", bevel=0.01)
    for variant, mat in (("dark", "mirror_dark"), ("lit", "mirror_lit")):
        cyl(m, 0.31, 0.02, (0, -0.02, 0), mat, rot=(90, 0, 0), variant=variant, verts=48)
    veil = placed("veil", "west", 1.2, 1.3, 0.06)
    box(veil, (0.8, 0.02, 1.1), (0, -0.02, 0.45), "linen", bevel=0.01)
    box(veil, (0.84, 0.03, 0.05), (0, -0.02, 1.02), "brass", bevel=0.01)
    s = placed("statue", "west", 1.8, 0, 0.35, default="waiting")
    cyl(s, 0.22, 0.8, (0, 0, 0.4), "marble", verts=6)
    cyl(s, 0.26, 0.06, (0, 0, 0.83), "marble", verts=6)
    sphere(s, 0.13, (0, 0, 1.02), "stone", scale=(1, 0.8, 1.3))
    cyl(s, 0.12, 0.4, (0, 0, 1.22), "stone", radius2=0.07)
    sphere(s, 0.09, (0, 0, 1.5), "stone")
    box(s, (0.28, 0.06, 0.06), (0, -0.06, 1.3), "stone", bevel=0.02)
    for variant in ("waiting", "answered"):
        cyl(s, 0.04, 0.04, (0.12, -0.12, 1.3), "stone" if variant == "waiting" else "glow_green", verts=12,
            variant=variant, rot=(90, 0, 0))
    return m, s


def trapdoor_and_cellar():
    g = group("trapdoor", None, (-1.5, -0.6, 0.0), (0, 0, 90), default="shut")
    box(g, (0.96, 0.96, 0.03), (0, 0, 0.0), "iron", bevel=0.01)
    for variant in ("shut",):
        for i in range(5):
            box(g, (0.17, 0.86, 0.03), (-0.36 + i * 0.18, 0, 0.012), "oak", variant=variant, bevel=0.005)
        torus(g, 0.06, 0.01, (0.0, -0.25, 0.03), "iron", variant=variant)
    for variant in ("open",):
        box(g, (0.86, 0.86, 0.0), (0, 0, -0.02), "black", variant=variant, bevel=0)
        lid = group("trapdoor_lid", g, (0, 0.43, 0), (-100, 0, 0), spot=False)
        box(lid, (0.86, 0.86, 0.04), (0, -0.43, 0.02), "oak", variant=variant, bevel=0.005)
    plug = group("plug", g, (0.3, -0.3, 0.04))
    cyl(plug, 0.04, 0.06, (0, 0, 0.03), "walnut")
    sphere(plug, 0.045, (0, 0, 0.07), "walnut")
    ladder = group("ladder", g, (0, 0, 0), default="up")
    for variant, dz in (("up", -2.0), ("coming", -0.9), ("down", 0.0)):
        for sx in (-1, 1):
            box(ladder, (0.05, 0.05, 2.4), (sx * 0.25, 0.2, dz - 1.2), "oak", variant=variant)
        for k in range(8):
            cyl(ladder, 0.015, 0.5, (0, 0.2, dz - 0.2 - k * 0.3), "oak", rot=(0, 90, 0), variant=variant)
    # The cellar below: stone room, a door on its far wall.
    c = group("cellar", None, (-1.3, -0.6, -2.6), spot=False)
    box(c, (2.5, 2.6, 0.05), (0, 0, -0.025), "stone", bevel=0)
    for sx in (-1, 1):
        box(c, (0.1, 2.6, 2.6), (sx * 1.25, 0, 1.3), "stone", bevel=0)
    box(c, (2.5, 0.1, 2.6), (0, 1.3, 1.3), "stone", bevel=0)
    box(c, (2.5, 0.1, 2.6), (0, -1.3, 1.3), "stone", bevel=0)
    box(c, (2.5, 2.6, 0.05), (0, 0, 2.58), "beam", bevel=0)
    cdoor = group("cellar_door", c, (1.19, 0.2, 0), (0, 0, -90), default="shut")
    box(cdoor, (1.1, 0.12, 2.1), (0, 0, 1.05), "stone", bevel=0.02)
    box(cdoor, (0.9, 0.06, 1.9), (0, -0.02, 0.95), "iron", variant="shut", bevel=0.01)
    for zc in (0.4, 1.5):
        box(cdoor, (0.92, 0.04, 0.06), (0, -0.06, zc), "iron", variant="shut", bevel=0.005)
    box(cdoor, (0.9, 0.04, 1.9), (0, 0.1, 0.95), "sky", variant="open", bevel=0)
    for k in range(4):
        box(cdoor, (0.9, 0.2, 0.15), (0, 0.2 + k * 0.2, 0.07 + k * 0.15), "stone", variant="open")
    f.candle(c, 0.8, -0.9, 0.0, h=0.25)
    return g


# ---- lights and world --------------------------------------------------------------

def lights():
    world = bpy.data.worlds.new("world")
    world.use_nodes = True
    bg = world.node_tree.nodes["Background"]
    bg.inputs["Color"].default_value = (0.05, 0.04, 0.035, 1)
    bg.inputs["Strength"].default_value = 1.0
    bpy.context.scene.world = world

    def light(name, kind, loc, energy, colour, size=0.5, rot=(0, 0, 0)):
        ld = bpy.data.lights.new(name, kind)
        ld.use_shadow = not name.startswith("fill")
        ld.energy = energy
        ld.color = colour
        if kind == "AREA":
            ld.size = size
        else:
            ld.shadow_soft_size = size
        ob = bpy.data.objects.new(name, ld)
        ob.location = loc
        ob.rotation_euler = tuple(math.radians(a) for a in rot)
        bpy.context.scene.collection.objects.link(ob)
        return ob

    warm = (1.0, 0.78, 0.52)
    chand = group("chandelier", None, (0.2, 0.0, H), spot=False)
    cyl(chand, 0.01, 0.5, (0, 0, -0.25), "iron")
    torus(chand, 0.35, 0.02, (0, 0, -0.6), "brass")
    sphere(chand, 0.07, (0, 0, -0.55), "brass")
    for k in range(6):
        a = 2 * math.pi * k / 6
        f.candle(chand, 0.35 * math.cos(a), 0.35 * math.sin(a), -0.59, h=0.1)
    light("chandelier_light", "POINT", (0.2, 0.0, 1.95), 220, warm, size=0.4)
    light("fill_north", "AREA", (0, -1.0, 2.4), 90, warm, size=2.5, rot=(-40, 0, 0))
    light("fill_south", "AREA", (0, 1.0, 2.4), 90, warm, size=2.5, rot=(40, 0, 0))
    light("fill_east", "AREA", (-1.2, 0, 2.4), 70, warm, size=2.5, rot=(0, -40, 0))
    light("fill_west", "AREA", (1.2, 0, 2.4), 70, warm, size=2.5, rot=(0, 40, 0))
    light("desk_candle", "POINT", (-0.1, -1.75, 1.05), 25, (1.0, 0.6, 0.3), size=0.05)
    light("console_candle", "POINT", (1.0, 1.85, 1.05), 25, (1.0, 0.6, 0.3), size=0.05)
    light("altar_glow", "POINT", (1.75, 1.75, 1.2), 30, (1.0, 0.6, 0.3), size=0.05)
    light("moon", "AREA", (2.7, 0.2, 1.6), 80, (0.5, 0.6, 1.0), size=1.2, rot=(0, -90, 0))
    light("cellar_light", "POINT", (-1.0, -0.9, -1.4), 120, (1.0, 0.6, 0.35), size=0.2)


def build():
    architecture()
    exit_door()
    console_and_boxes()
    altar()
    window()
    sideboard_and_boxes()
    wall_socket()
    machine()
    lamp()
    painting()
    desk()
    lever_and_opening()
    chest()
    cupboard()
    rope()
    panel_wall_and_cabinet()
    bookcase()
    mirror_and_statue()
    trapdoor_and_cellar()
    lights()

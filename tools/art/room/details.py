"""The detail objects the closer looks show, and the cameras of the closer looks.

`build()` runs after the room is built: it gives the small named spots of the room (the
straw in box 1, drawer 1's floor, the scratches on the floor...) geometry of their own, so
that they can be seen and tapped, and it sets the pages the player reads (the star log,
the letters) on a reading stand on the studio table, one variant of group "reading" per
page, with the turned-up corner "next_page" that leads to the next one.

LOOKS gives the closer looks whose camera is not simply "frame the thing tapped": a
camera name -> (frame group, azimuth, elevation, fill, lens, state, options).
"""
import math
import random

try:
    import bpy

    from lib import box, cyl, group, prism, shape_points, sphere, torus
except ImportError:  # the host side (table.py) reads only the cameras of the closer looks
    bpy = None

READING = (50.0, 0.35, 0.9)  # on the studio table, in front of its items
STAR_LOG_PAGES = 10
OLD_LETTERS = 5
PAGES = (["star_log_%d" % k for k in range(1, STAR_LOG_PAGES + 1)] +
         ["old_letter_%d" % k for k in range(1, OLD_LETTERS + 1)] + ["letter_1", "letter_2"])
# The last page of each run has no next page.
LAST_PAGES = {"star_log_%d" % STAR_LOG_PAGES, "old_letter_%d" % OLD_LETTERS, "letter_2"}
DEFAULT_FRAME = (0.0, 12.0, 1.0, 50.0)
# Things that lie flat (in a box, a drawer, on the floor or a table) are looked down on.
FROM_ABOVE = (0.0, 65.0, 1.0, 50.0)
FLAT = {"box_1_straw", "box_1_lining", "box_2_tray", "box_2_corner", "box_3_bill", "box_3_floor", "box_4_cotton",
        "drawer_1_floor", "drawer_2_floor", "floorboards", "rug_corner", "chest_lining", "blotter", "inkwell",
        "pen_tray", "desk_photo", "trapdoor_lid", "trapdoor_bolt", "alcove_floor", "basin", "silver_tray", "coal",
        "window_sill", "cupboard_shelf", "cupboard_top", "drain_grate", "ladder_foot", "desk_letter", "armchair",
        "box_1_lid", "box_2_lid", "chest_lining", "burnt_scrap"}


def _page_look(page):
    # The page, not the stand, fills the frame's width.
    return ("reading_tilt", 0.0, 8.0, 1.75, 50.0, {"reading": page}, {"only": "studio_set,reading"})


LOOKS = {"look_" + p: _page_look(p) for p in PAGES if not p.startswith("letter_")}
LOOKS.update({"look_letter": _page_look("letter_1"), "look_letter_2": _page_look("letter_2")})
# The fall of the panels: the lower four already down in the stack under the cabinet, the
# top one tipping forward over it.
LOOKS["look_under_52"] = ("panels", -30.0, 5.0, 2.0, 35.0,
                          dict({"panel_%d" % k: "-" for k in range(1, 5)}, panel_5="tipping"), {})
# The fox seen through the shut pane: the glass is left out so that the fox can be tapped.
LOOKS["look_window_frost"] = ("window_pane", 0.0, 12.0, 1.0, 50.0, {"pane_glass_1": "-", "pane_glass_2": "-"}, {})


# Things that face another way than their group's front: seen from that side.
FACING = {"passage_wall": (180.0, 8.0, 1.0, 50.0), "box_4_cable": (70.0, 20.0, 1.0, 50.0),
          "sampler": (25.0, 5.0, 1.3, 50.0), "hall_pictures": (180.0, 5.0, 1.0, 40.0),
          "coat_pegs": (180.0, 5.0, 1.0, 40.0), "wall_numerals": (0.0, 5.0, 0.75, 50.0)}
# Things too large or too high to frame from their front: a pose of their own.
POSES = {
    "look_ceiling": ["pose", [-0.5, 1.0, 1.6], [-0.5, 1.75, 2.6], 40.0],  # the comet along the north wall's bay
    "look_skylight": ["pose", [0.9, -0.55, 1.55], [0.9, -1.2, 2.6], 30.0],
    # The garden through the open window, from below the latch so that it hangs out of frame.
    "look_under_21": ["pose", [1.9, 0.15, 1.2], [6.0, 0.15, 0.9], 30.0],
    "look_chandelier": ["pose", [-0.35, -0.5, 1.7], [-1.2, 0.3, 2.45], 40.0],  # from below, filling the frame
    "look_telescope": ["pose", [1.85, -0.45, 1.3], [1.85, 0.55, 1.2], 26.0],  # the tube from its side
    "look_hall_coats": ["pose", [-1.45, 2.3, 1.5], [-1.45, 5.0, 1.3], 18.0],  # from the doorway, both walls
    "look_fox": ["pose", [2.6, 0.15, 1.3], [5.9, 0.0, 0.45], 32.0],  # past the pane: the fox and the church
    # The rack from where the ladder down stands edge-on, so it hides no barrel's number or chalk.
    "look_barrels": ["pose", [-1.98, -2.05, -1.9], [-1.7, -0.25, -2.3], 28.0],
    "look_stove": ["pose", [1.45, -1.05, 1.55], [2.0, -1.7, 0.45], 30.0],  # over the chest, past the sideboard
}


def look_camera(name, target):
    """(camera pose, state, options) of closer look NAME whose button names TARGET."""
    if name in POSES:
        return list(POSES[name]), {}, {}
    if name in LOOKS:
        frame, az, el, fill, lens, state, options = LOOKS[name]
        return ["frame", frame, az, el, fill, lens], dict(state), dict(options)
    az, el, fill, lens = FACING.get(target) or (FROM_ABOVE if target in FLAT else DEFAULT_FRAME)
    return ["frame", target, az, el, fill, lens], {}, {}


# ---- drawings in ink on a page (the page's plane is x-z, facing -y) -----------------

def _ink(g, size, loc, rot_y=0.0, mat="ink"):
    box(g, (size[0], 0.0008, size[1]), (loc[0], -0.0012, loc[1]), mat, rot=(0, rot_y, 0), bevel=0)


def _flat(g, points, loc, mat="ink"):
    prism(g, points, 0.0008, (loc[0], -0.0012, loc[1]), mat, rot=(90, 0, 0))


def writing(g, x0, z0, width, rows, seed, gap=0.016):
    """Lines of handwriting: ragged strokes that read as words without being any."""
    rng = random.Random(seed)
    for r in range(rows):
        x = x0
        end = x0 + width * (0.55 if r == rows - 1 else rng.uniform(0.85, 1.0))
        while x < end - 0.01:
            w = min(rng.uniform(0.008, 0.03), end - x)
            _ink(g, (w, 0.0035), (x + w / 2, z0 - r * gap + rng.uniform(-0.0008, 0.0008)))
            x += w + 0.005


def house(g, x, z, s, lit=()):
    _ink(g, (0.12 * s, 0.07 * s), (x, z))
    _flat(g, [(-0.07 * s, 0), (0.07 * s, 0), (0, 0.045 * s)], (x, z + 0.035 * s))
    _ink(g, (0.012 * s, 0.03 * s), (x + 0.04 * s, z + 0.06 * s))
    for k in range(3):
        _ink(g, (0.018 * s, 0.018 * s), (x + (k - 1) * 0.035 * s, z + 0.01 * s),
             mat="window_lit" if k in lit else "paper")
    _ink(g, (0.02 * s, 0.03 * s), (x, z - 0.02 * s), mat="paper")


def comet(g, x, z, s):
    sphere(g, 0.008 * s, (x, -0.002, z), "red_ink", scale=(1, 0.2, 1))
    _flat(g, [(0, 0.006 * s), (0, -0.006 * s), (-0.07 * s, 0.02 * s)], (x, z), mat="red_ink")


def star(g, x, z, r=0.006):
    _flat(g, shape_points(3, r), (x, z))


def clock_face(g, x, z, r):
    torus(g, r, 0.0012, (x, -0.0012, z), "ink", rot=(90, 0, 0))
    for d in range(10):
        a = 2 * math.pi * d / 10
        _ink(g, (0.002, 0.002), (x + 0.8 * r * math.sin(a), z + 0.8 * r * math.cos(a)))


def owl(g, x, z, s, eyes="ink"):
    sphere(g, 0.03 * s, (x, -0.001, z), "ink", scale=(0.8, 0.05, 1))
    for sx in (-1, 1):
        sphere(g, 0.008 * s, (x + sx * 0.011 * s, -0.003, z + 0.012 * s), "paper", scale=(1, 0.1, 1))
        sphere(g, 0.004 * s, (x + sx * 0.011 * s, -0.004, z + 0.012 * s), eyes, scale=(1, 0.1, 1))
        _flat(g, [(-0.006 * s, 0), (0.006 * s, 0), (0, 0.014 * s)], (x + sx * 0.016 * s, z + 0.022 * s))


def door(g, x, z, s):
    _ink(g, (0.05 * s, 0.09 * s), (x, z))
    _ink(g, (0.04 * s, 0.08 * s), (x, z - 0.003 * s), mat="paper")
    sphere(g, 0.003 * s, (x + 0.012 * s, -0.002, z - 0.005 * s), "ink", scale=(1, 0.2, 1))


def window(g, x, z, s):
    _ink(g, (0.06 * s, 0.08 * s), (x, z))
    _ink(g, (0.052 * s, 0.072 * s), (x, z), mat="sky")
    _ink(g, (0.004 * s, 0.072 * s), (x, z))
    _ink(g, (0.052 * s, 0.004 * s), (x, z))


def stairs(g, x, z, s, down=False):
    for k in range(5):
        dz = (-k if down else k) * 0.012 * s
        _ink(g, (0.016 * s, 0.003 * s), (x + k * 0.014 * s, z + dz))
        _ink(g, (0.003 * s, 0.012 * s), (x + k * 0.014 * s + 0.008 * s, z + dz + (-0.006 if down else 0.006) * s))


def arrow(g, x, z, s, angle=0.0):
    a = math.radians(angle)
    _ink(g, (0.04 * s, 0.004 * s), (x, z), rot_y=-angle)
    tip = (x + 0.022 * s * math.cos(a), z + 0.022 * s * math.sin(a))
    pts = [(0.0, 0.0), (-0.012 * s, 0.007 * s), (-0.012 * s, -0.007 * s)]
    pts = [(px * math.cos(a) - pz * math.sin(a), px * math.sin(a) + pz * math.cos(a)) for px, pz in pts]
    _flat(g, pts, tip)


def waves(g, x, z, s, rows=3):
    for r in range(rows):
        for k in range(5):
            _ink(g, (0.014 * s, 0.003 * s), (x + k * 0.016 * s, z - r * 0.012 * s), rot_y=25 if k % 2 else -25,
                 mat="paint_blue")


def key_parts(g, x, z, s):
    torus(g, 0.014 * s, 0.003 * s, (x - 0.04 * s, -0.0015, z), "ink", rot=(90, 0, 0))
    for k, dx in enumerate((0.0, 0.045)):
        _ink(g, (0.035 * s, 0.006 * s), (x + dx * s, z))
    _ink(g, (0.008 * s, 0.016 * s), (x + 0.065 * s, z - 0.008 * s))


def lock_box(g, x, z, s, dials):
    _ink(g, (0.05 * s, 0.035 * s), (x, z))
    _ink(g, (0.044 * s, 0.006 * s), (x, z + 0.012 * s), mat="paper")
    for k in range(dials):
        sphere(g, 0.003 * s, (x + (k - (dials - 1) / 2) * 0.009 * s, -0.002, z - 0.004 * s), "paper",
               scale=(1, 0.2, 1))


def telescope(g, x, z, s):
    _ink(g, (0.09 * s, 0.012 * s), (x, z + 0.03 * s), rot_y=-30)
    for dx in (-0.02, 0.0, 0.02):
        _ink(g, (0.003 * s, 0.06 * s), (x + dx * s, z - 0.01 * s), rot_y=dx * 600)


def church(g, x, z, s):
    _ink(g, (0.08 * s, 0.04 * s), (x, z))
    _ink(g, (0.025 * s, 0.07 * s), (x - 0.03 * s, z + 0.03 * s))
    _flat(g, [(-0.014 * s, 0), (0.014 * s, 0), (0, 0.04 * s)], (x - 0.03 * s, z + 0.065 * s))
    cyl(g, 0.007 * s, 0.001, (x - 0.03 * s, -0.002, z + 0.045 * s), "window_lit", rot=(90, 0, 0), verts=16)


def shade(g, x, z, s):
    _flat(g, [(-0.03 * s, 0), (0.03 * s, 0), (0.015 * s, 0.04 * s), (-0.015 * s, 0.04 * s)], (x, z))
    for k in range(4):
        sphere(g, 0.003 * s, (x + (k - 1.5) * 0.011 * s, -0.002, z + 0.015 * s), "paper", scale=(1, 0.2, 1))


def seal(g, x, z, r=0.016):
    cyl(g, r, 0.003, (x, -0.002, z), "wax_seal", rot=(90, 0, 0), verts=20)
    owl(g, x, z, r / 0.05, eyes="wax_seal")


# What each page shows: a drawing, a date where the story has one, and lines of writing.
def _page_star_log(g, k):
    s = 1.6
    if k == 1:
        house(g, -0.02, 0.02, s, lit=(1,))
        comet(g, 0.05, 0.1, s)
        for x, z in ((-0.07, 0.11), (-0.03, 0.12), (0.075, 0.06), (-0.08, 0.07)):
            star(g, x, z)
        _digits(g, "1889", 0.0, -0.06)
    elif k == 2:
        house(g, -0.03, 0.02, s)
        telescope(g, 0.05, 0.06, s)
        star(g, 0.08, 0.12)
    elif k == 3:
        for j in range(4):
            clock_face(g, -0.075 + j * 0.05, 0.07, 0.018)
            star(g, -0.075 + j * 0.05, 0.1, 0.005)
    elif k == 4:
        door(g, 0.0, 0.03, s)
        owl(g, 0.0, 0.115, 1.0)
    elif k == 5:
        stairs(g, -0.08, 0.1, s, down=True)
        waves(g, -0.01, 0.02, s)
        _ink(g, (0.004, 0.05), (0.07, 0.06), rot_y=30)
    elif k == 6:
        key_parts(g, 0.0, 0.06, 2.0)
    elif k == 7:
        for j, dials in enumerate((4, 9, 4, 3)):
            lock_box(g, -0.06 + (j % 2) * 0.12, 0.1 - (j // 2) * 0.06, 1.3, min(dials, 4))
    elif k == 8:
        window(g, -0.02, 0.06, s)
        arrow(g, 0.06, 0.06, s)
    elif k == 9:
        stairs(g, -0.06, 0.1, s, down=True)
        arrow(g, 0.05, 0.04, s, angle=-45)
    else:
        door(g, -0.04, 0.05, s)
        owl(g, 0.05, 0.09, 1.2)
        star(g, 0.05, 0.03, 0.01)
    writing(g, -0.085, -0.08 if k == 1 else -0.04, 0.17, 5 if k == 1 else 7, seed=100 + k)


def _page_letter(g, key):
    x0 = -0.085
    if key == "old_letter_1":
        comet(g, 0.05, 0.11, 1.2)
        _digits(g, "1890", -0.05, 0.115)
    elif key == "old_letter_2":
        shade(g, -0.05, 0.08, 1.6)
        for r in range(4):
            _ink(g, (0.03, 0.0035), (0.06, 0.11 - r * 0.016))
        _ink(g, (0.04, 0.0015), (0.06, 0.05))
    elif key == "old_letter_3":
        church(g, 0.0, 0.07, 1.3)
    elif key == "old_letter_4":
        owl(g, 0.07, 0.11, 0.6)
    elif key == "old_letter_5":
        house(g, 0.0, 0.03, 1.4)
        seal(g, 0.06, -0.12, 0.02)
        box(g, (0.012, 0.0006, 0.3), (0.06, -0.0008, 0.0), "red_ink", bevel=0)
    elif key == "letter_1":
        owl(g, 0.07, 0.115, 0.6)
    else:
        door(g, -0.05, 0.08, 1.4)
        window(g, 0.02, 0.08, 0.9)
        stairs(g, 0.05, 0.06, 0.9, down=True)
    top = {"old_letter_3": 0.02, "old_letter_5": -0.04, "letter_2": 0.02}.get(key, 0.09)
    writing(g, x0, top, 0.17, 7 if top > 0.05 else 5, seed=sum(ord(c) * (i + 1) for i, c in enumerate(key)) % 1000)


def _digits(g, body, x, z):
    from lib import text
    text(g, body, 0.024, (x, -0.0015, z), "ink", extrude=0.0004)


def reading():
    """The reading stand on the studio table: one variant per page, and the page corner."""
    x, y, z = READING
    stand = group("reading", None, (x, y, z), default=PAGES[0])
    tilt = group("reading_tilt", stand, (0, 0, 0.17), (-18, 0, 0), spot=False)
    box(tilt, (0.3, 0.02, 0.36), (0, 0.012, 0), "walnut", bevel=0.006)
    box(stand, (0.3, 0.12, 0.02), (0, 0.03, 0.01), "walnut", bevel=0.004)
    box(stand, (0.03, 0.1, 0.17), (0, 0.05, 0.09), "walnut", bevel=0.004)
    for key in PAGES:
        page = group("reading_" + key, tilt, (0, 0, 0), spot=False, variant=key)
        if key.startswith("star_log"):
            box(page, (0.25, 0.012, 0.33), (0, 0.0, 0), "leather", bevel=0.004)
            box(page, (0.22, 0.004, 0.31), (0, -0.006, 0), "paper", bevel=0)
            body = group("reading_%s_ink" % key, page, (0, -0.008, 0), spot=False)
            _page_star_log(body, int(key.rsplit("_", 1)[1]))
        else:
            box(page, (0.21, 0.004, 0.3), (0, -0.002, 0), "paper", bevel=0)
            body = group("reading_%s_ink" % key, page, (0, -0.004, 0), spot=False)
            _page_letter(body, key)
    turn = group("next_page", tilt, (0.085, -0.012, -0.125),
                 variant="|".join(p for p in PAGES if p not in LAST_PAGES))
    prism(turn, [(-0.035, -0.03), (0.03, -0.03), (0.03, 0.035)], 0.002, (0, -0.002, 0), "paper", rot=(90, 0, 0))
    prism(turn, [(0.03, -0.03), (0.03, 0.035), (-0.035, -0.03)], 0.001, (0, -0.004, 0), "linen", rot=(90, 0, 0))
    arrow(turn, -0.005, -0.012, 1.0)


# ---- the small spots of the room ---------------------------------------------------

def _dress(name, make, keep_radius=False):
    ob = bpy.data.objects.get(name)
    if ob is None:
        return
    make(ob)
    if not keep_radius and "radius" in ob:
        del ob["radius"]


def _straw(g):
    rng = random.Random(4)
    for _ in range(26):
        cyl(g, 0.0025, rng.uniform(0.08, 0.14), (rng.uniform(-0.11, 0.11), rng.uniform(-0.07, 0.07), -0.012),
            "rope", rot=(90, 0, rng.uniform(0, 180)), verts=6)
    tag = group("box_1_straw_tag", g, (0.09, -0.05, -0.005), (0, 0, -20), spot=False)
    box(tag, (0.05, 0.03, 0.002), (0, 0, 0), "paper", bevel=0)
    torus(tag, 0.008, 0.0015, (0.0, 0.0, 0.0015), "red_ink")
    prism(tag, [(0, 0), (0.006, 0.004), (0.006, -0.004)], 0.0008, (0.008, 0.0, 0.002), "red_ink")


def _star_map(g):
    box(g, (0.28, 0.18, 0.004), (0, 0, 0.002), "velvet_green", bevel=0)
    rng = random.Random(6)
    pts = [(rng.uniform(-0.12, 0.12), rng.uniform(-0.07, 0.07)) for _ in range(9)]
    for px, py in pts:
        sphere(g, 0.004, (px, py, 0.005), "steel", scale=(1, 1, 0.3))
    for (ax, ay), (bx, by) in zip(pts, pts[1:5]):
        length = math.hypot(bx - ax, by - ay)
        box(g, (length, 0.0012, 0.0008), ((ax + bx) / 2, (ay + by) / 2, 0.0045), "steel",
            rot=(0, 0, math.degrees(math.atan2(by - ay, bx - ax))), bevel=0)


def _tray(g):
    torus(g, 0.065, 0.01, (0, 0, -0.015), "velvet_red")
    cyl(g, 0.07, 0.004, (0, 0, -0.022), "velvet_red", verts=32)


def _bill(g, drawing, dx, z):
    """The lamp maker's bill, folded once: one half under the matchbox, the other beside it."""
    box(g, (0.13, 0.13, 0.002), (dx, 0, z), "paper", rot=(0, 0, -8), bevel=0)
    for r in range(5):
        box(g, (0.09 if r < 4 else 0.04, 0.004, 0.0008), (dx - 0.01, 0.045 - r * 0.018, z + 0.0015), "ink",
            rot=(0, 0, -8), bevel=0)
    if drawing:
        prism(g, [(-0.02, 0), (0.02, 0), (0.01, 0.026), (-0.01, 0.026)], 0.0008, (dx + 0.03, -0.05, z + 0.0015), "ink")


def _cotton(g):
    rng = random.Random(8)
    for _ in range(12):
        sphere(g, rng.uniform(0.015, 0.025), (rng.uniform(-0.05, 0.05), rng.uniform(-0.05, 0.05), -0.015), "linen",
               scale=(1.2, 1.0, 0.5))


def _shavings(g):
    rng = random.Random(10)
    for k in range(7):
        x, y = -0.25 + rng.uniform(-0.06, 0.06), rng.uniform(-0.06, 0.06)
        cyl(g, 0.012, 0.004, (x, y, 0.004), "oak", rot=(rng.uniform(-20, 20), 0, 0), radius2=0.002, verts=10)
        cyl(g, 0.004, 0.003, (x, y, 0.007), "ink", verts=8)
    button = group("drawer_1_button", g, (0.3, 0.02, 0.004), spot=False)
    cyl(button, 0.014, 0.004, (0, 0, 0), "ceramic", verts=20)
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        cyl(button, 0.0025, 0.006, (0.005 * math.cos(a), 0.005 * math.sin(a), 0.0), "black", verts=8)


def _ink_floor(g):
    for dx, dy, r in ((-0.2, 0.01, 0.025), (-0.17, -0.03, 0.012), (-0.23, -0.02, 0.008)):
        cyl(g, r, 0.001, (dx, dy, 0.001), "ink", verts=20)
    nib = group("drawer_2_nib", g, (0.2, 0.0, 0.003), (0, 0, 30), spot=False)
    prism(nib, [(-0.01, -0.005), (0.018, 0.0), (-0.01, 0.005)], 0.002, (0, 0, 0), "steel")
    cyl(nib, 0.004, 0.09, (-0.055, 0, 0.001), "black", rot=(0, 90, 0), verts=10)


def _scratches(g):
    """Double scratches where the ladder's two feet slid, four times over: the bare oak under
    the floor's dark polish, fine enough to read only from close by."""
    rng = random.Random(12)
    for k in range(4):
        x, y = rng.uniform(-0.2, 0.2), rng.uniform(-0.2, 0.2)
        for dy in (-0.22, 0.22):
            box(g, (0.2, 0.006, 0.001), (x, y + dy, 0.0005), "oak", rot=(0, 0, rng.uniform(-12, 12)), bevel=0)


def _ladder_foot(g):
    for sx in (-1, 1):
        box(g, (0.05, 0.05, 1.3), (sx * 0.22, 0, 0.55), "oak")
        box(g, (0.08, 0.08, 0.02), (sx * 0.22, 0, -0.09), "iron", bevel=0.005)
    for k in range(4):
        cyl(g, 0.014, 0.44, (0, 0, 0.12 + k * 0.28), "oak", rot=(0, 90, 0))
    cyl(g, 0.2, 0.002, (0, 0, -0.098), "stone", verts=20)


def _rug_owl(g):
    sphere(g, 0.045, (0, 0, 0.0), "leather", scale=(0.8, 1.0, 0.12))
    for sx in (-1, 1):
        sphere(g, 0.012, (sx * 0.016, -0.015, 0.004), "paint_blue", scale=(1, 1, 0.3))
        prism(g, [(-0.008, 0), (0.008, 0), (0, -0.018)], 0.004, (sx * 0.022, -0.04, 0.0), "leather")


def _bulb_collar(g):
    """The holder's collar below the shade, where the bulb screws in."""
    cyl(g, 0.032, 0.035, (0, 0, -0.045), "brass", verts=20)
    torus(g, 0.032, 0.004, (0, 0, -0.062), "brass")


def cupboard_hinge():
    """The shut cupboard's hinge: a long brass strip down the edge its left door swings on."""
    doors = bpy.data.objects.get("cupboard_doors")
    if doors is None:
        return
    hinge = group("cupboard_hinge_clasped", doors, (-0.445, -0.3, 1.0), spot="cupboard_hinge")
    box(hinge, (0.03, 0.012, 1.5), (0, 0, 0), "brass", bevel=0.003)
    for zc in (-0.6, 0.0, 0.6):
        cyl(hinge, 0.01, 0.08, (0, -0.008, zc), "brass", verts=12)


def _rim_lock(g):
    """The lock case on the open leaf's inner face, round its keyhole, with its knob."""
    box(g, (0.22, 0.035, 0.16), (-0.04, 0.0025, 0.0), "brass", bevel=0.006)
    cyl(g, 0.025, 0.06, (-0.11, -0.03, 0.0), "brass", rot=(90, 0, 0), verts=16)


def _figure(g, x, z, h, coat, scarf=False):
    _ink(g, (0.32 * h, 0.6 * h), (x, z), mat=coat)
    sphere(g, 0.16 * h, (x, -0.002, z + 0.44 * h), "linen", scale=(1, 0.2, 1))
    if scarf:
        _ink(g, (0.34 * h, 0.08 * h), (x, z + 0.27 * h), mat="paint_red")
        _ink(g, (0.07 * h, 0.3 * h), (x + 0.08 * h, z + 0.12 * h), mat="paint_red")


def _family_pictures(g):
    """The family at their front door, the house, and a child in a red scarf: painted on the
    hall's three canvases (they face the hall along the group's +y; each painting is drawn
    facing its own -y, so it is turned round)."""
    pictures = [group("hall_picture_%d" % k, g, (-0.35 + k * 0.35, 0.018, 0), (0, 0, 180), spot=False)
                for k in range(3)]
    door(pictures[0], -0.06, -0.02, 1.2)
    for x, h, coat, scarf in ((0.0, 0.16, "ink", False), (0.045, 0.15, "paint_blue", False),
                              (0.075, 0.08, "ink", True)):
        _figure(pictures[0], x, -0.04 + h * 0.3, h, coat, scarf)
    house(pictures[1], 0.0, -0.02, 1.2, lit=(1,))
    _figure(pictures[2], 0.0, -0.03, 0.2, "ink", scarf=True)


def _pin_flag(g):
    """A red pin head and the paper flag on it with the village's name in ink."""
    sphere(g, 0.007, (0, -0.028, 0.010), "paint_red")
    box(g, (0.05, 0.002, 0.03), (0.027, -0.03, 0.004), "paper", bevel=0)
    name = group("globe_pin_name", g, (0, -0.0305, 0), spot=False)
    writing(name, 0.007, 0.011, 0.04, 2, seed=15, gap=0.012)


def _brewery_date(g):
    """Brick courses on the passage's plaster and the date scratched into them (the plate faces +y)."""
    from lib import text
    for r in range(5):
        box(g, (0.5, 0.004, 0.006), (0, 0.007, -0.12 + r * 0.06), "stone", bevel=0)
        for k in range(4):
            box(g, (0.006, 0.004, 0.06), (-0.2 + k * 0.13 + (r % 2) * 0.06, 0.007, -0.09 + r * 0.06), "stone", bevel=0)
    box(g, (0.5, 0.006, 0.3), (0, 0.002, 0), "plaster_dark", bevel=0)
    text(g, "1825", 0.07, (0, 0.01, 0.0), "paint_white", rot=(90, 0, 180), extrude=0.0006)


def _stitched_border(g):
    """A row of cross-stitches along the sampler's foot and the stitcher's age, 9."""
    from lib import text
    for k in range(14):
        x = -0.23 + k * 0.026
        if abs(x - 0.16) < 0.03:
            continue
        for a in (45, -45):
            box(g, (0.004, 0.004, 0.02), (x, -0.002, 0.0), "red_ink", rot=(0, a, 0), bevel=0)
    text(g, "9", 0.035, (0.16, -0.003, 0.0), "red_ink", extrude=0.0006)


DRESS = {
    "passage_wall": _brewery_date,
    "sampler_border": _stitched_border,
    "box_1_straw": _straw,
    "door_keyhole": _rim_lock,
    "globe_pin": _pin_flag,
    "hall_pictures": _family_pictures,
    "bulb_holder": _bulb_collar,
    "box_1_lining": _star_map,
    "box_2_tray": _tray,
    "box_3_bill": lambda g: _bill(g, False, -0.02, -0.022),
    "box_3_floor": lambda g: _bill(g, True, 0.07, 0.002),
    "box_4_cotton": _cotton,
    "drawer_1_floor_mark": _shavings,
    "drawer_2_floor": _ink_floor,
    "floorboards": _scratches,
    "ladder_foot": _ladder_foot,
    "rug_corner": _rug_owl,
}


def compartment_front():
    """The shelf compartment's shut front as a prop of its own (Kesi8), in front of the
    compartment that the view under it shows open."""
    shelf = bpy.data.objects.get("shelf")
    if shelf is None or "compartment_shut" in bpy.data.objects:
        return
    front = group("compartment_shut", shelf, (-0.3, -0.215, 1.3))
    box(front, (0.5, 0.03, 0.26), (0, 0, 0), "walnut", bevel=0.01)
    box(front, (0.42, 0.01, 0.18), (0, -0.016, 0), "walnut", bevel=0.006)
    cyl(front, 0.012, 0.03, (0, -0.03, 0), "brass", rot=(90, 0, 0), verts=16)


def pane_glass():
    """The shut window's two panes of glass as groups of their own ("pane_glass_1", "_2"),
    so that a look at what lies beyond them can leave the glass out and be tapped through."""
    panes = [ob for ob in bpy.data.objects if ob.type == "MESH" and ob.parent is not None
             and ob.parent.name.startswith("window_sash") and ob.parent.get("variant") == "shut"
             and ob.data.materials and ob.data.materials[0].name == "glass"]
    for k, glass in enumerate(sorted(panes, key=lambda o: o.name), start=1):
        holder = group("pane_glass_%d" % k, glass.parent, spot=False)
        glass.parent = holder


def build():
    for name, make in DRESS.items():
        _dress(name, make)
    compartment_front()
    cupboard_hinge()
    pane_glass()
    reading()

"""The pieces on the study's four walls, named as the room's plan names them."""
import math

import bpy

import clues
import furniture as f
import items
from lib import box, cyl, detail, group, prism, sphere, torus
from place import H, placed


def move(name, parent, loc, rot_z=0.0):
    ob = bpy.data.objects[name]
    ob.parent, ob.location, ob.rotation_euler = parent, loc, (0, 0, math.radians(rot_z))
    return ob


# ---- north: door, niche, candle stand, console with box 1, clocks, portrait ----------

def coats(pegs):
    """On the pegs (x along the board, +y into the hall): two coats, your own scarf and
    grandfather's hat."""
    for x, mat, length in ((-0.3, "wool_grey", 0.95), (0.1, "wool_brown", 0.85)):
        box(pegs, (0.3, 0.09, length), (x, 0.1, -0.04 - length / 2), mat, bevel=0.035)
        cyl(pegs, 0.05, 0.34, (x, 0.1, -0.06), mat, rot=(0, 90, 0), bevel=0.01)
        prism(pegs, [(-0.07, 0), (0.07, 0), (0, -0.16)], 0.01, (x, 0.15, -0.06), "walnut" if x < 0 else "black",
              rot=(90, 0, 0))
        for k in range(3):
            sphere(pegs, 0.012, (x, 0.152, -0.25 - k * 0.15), "brass", scale=(1, 0.4, 1))
    for dx, length in ((-0.03, 0.55), (0.03, 0.45)):
        box(pegs, (0.07, 0.02, length), (-0.1 + dx, 0.07, -0.02 - length / 2), "scarf_red", bevel=0.006)
    box(pegs, (0.1, 0.04, 0.06), (-0.1, 0.06, -0.02), "scarf_red", bevel=0.015)
    hat = group("grandfather_hat", pegs, (0.3, 0.05, 0.0), (-90, 0, 0), spot=False)
    cyl(hat, 0.15, 0.012, (0, 0, 0.01), "felt_black", verts=32, bevel=0.004)
    cyl(hat, 0.085, 0.13, (0, 0, 0.08), "felt_black", verts=32, bevel=0.01)
    cyl(hat, 0.087, 0.025, (0, 0, 0.03), "red_wood", verts=32)


def fox_figure(g):
    """A fox in profile on the snow (x along its body, nose to +x, z up from the ground):
    pointed ears and snout, a white chest, dark legs and a bushy white-tipped tail."""
    sphere(g, 0.1, (0, 0, 0.2), "fox_fur", scale=(2.0, 0.7, 0.75))
    sphere(g, 0.055, (0.16, -0.02, 0.17), "paint_white", scale=(0.9, 0.9, 1.1))
    sphere(g, 0.065, (0.25, 0, 0.29), "fox_fur")
    cyl(g, 0.036, 0.1, (0.33, 0, 0.27), "fox_fur", rot=(0, 90, 0), radius2=0.008)
    sphere(g, 0.011, (0.38, 0, 0.27), "black")
    sphere(g, 0.009, (0.28, -0.055, 0.31), "black")
    for dy in (-0.025, 0.025):
        prism(g, [(-0.022, 0), (0.022, 0), (0.004, 0.065)], 0.012, (0.24, dy, 0.33), "fox_fur", rot=(90, 0, 0))
    for dx in (-0.13, 0.13):
        for dy in (-0.04, 0.04):
            cyl(g, 0.013, 0.15, (dx, dy, 0.075), "black")
    for k, (x, z, r) in enumerate(((-0.26, 0.17, 0.06), (-0.36, 0.13, 0.065), (-0.46, 0.1, 0.055))):
        sphere(g, r, (x, 0, z), "fox_fur", scale=(1.3, 0.8, 0.8))
    sphere(g, 0.045, (-0.54, 0, 0.085), "paint_white", scale=(1.2, 0.8, 0.8))


def painted_ship(g):
    """A ship in a storm on a panel (x along, z up): painted on both faces, so the lid reads
    whichever way it opens."""
    for sy in (-1, 1):
        y = sy * 0.0035
        box(g, (0.4, 0.002, 0.075), (0, y, -0.0375), "sea_paint", bevel=0)
        box(g, (0.4, 0.002, 0.075), (0, y, 0.0375), "storm_paint", bevel=0)
        y2 = sy * 0.005
        hull = [(-0.1, 0.028), (-0.07, 0.0), (0.07, 0.0), (0.1, 0.032)]
        prism(g, hull, 0.001, (0, y2, -0.035), "black", rot=(90, 0, 0))
        for mx, h in ((-0.03, 0.08), (0.035, 0.07)):
            box(g, (0.003, 0.001, h), (mx, y2, -0.007 + h / 2), "black", bevel=0)
            prism(g, [(-0.025, 0.0), (0.022, 0.0), (0.016, h * 0.7), (-0.02, h * 0.7)], 0.001,
                  (mx, y2 * 1.2, -0.0), "paper", rot=(90, 0, 0))
        for k in range(6):
            box(g, (0.05, 0.001, 0.004), (-0.17 + k * 0.068, y2, -0.06 + (k % 2) * 0.012), "paint_white", bevel=0)
        for k in range(3):
            box(g, (0.003, 0.001, 0.05), (0.12 + k * 0.02, y2, 0.045), "paint_white", rot=(0, 25, 0), bevel=0)


def north(locks):
    d = placed("exit_door", "north", -1.45, 0, 0.0, default="shut")
    for sx in (-1, 1):
        box(d, (0.12, 0.16, 2.25), (sx * 0.56, -0.03, 1.125), "walnut", bevel=0.02)
    box(d, (1.24, 0.16, 0.14), (0, -0.03, 2.22), "walnut", bevel=0.02)
    box(d, (1.4, 0.1, 0.1), (0, -0.04, 2.35), "walnut", bevel=0.02)
    leaf = group("door_leaf", d, (0, 0, 0), spot=False, variant="shut")
    box(leaf, (1.0, 0.06, 2.14), (0, 0.02, 1.07), "oak", bevel=0.01)
    for zc in (0.5, 1.65):
        for sx in (-1, 1):
            box(leaf, (0.36, 0.02, 0.6), (sx * 0.22, -0.015, zc), "oak", bevel=0.015)
    for zc in (0.25, 1.1, 1.95):
        box(leaf, (1.02, 0.03, 0.05), (0, -0.02, zc), "iron", bevel=0.005)
    # The upper hinge is the one to tap: the owl stands in front of the lower one.
    hinges = group("door_hinges", leaf, (-0.4, -0.02, 1.95))
    box(hinges, (0.22, 0.02, 0.06), (0, -0.01, 0), "iron", bevel=0.005)
    box(leaf, (0.22, 0.02, 0.06), (-0.4, -0.03, 0.25), "iron", bevel=0.005)
    slot = group("letter_slot", leaf, (0, -0.03, 0.85))
    box(slot, (0.26, 0.015, 0.06), (0, 0, 0), "brass", bevel=0.005)
    box(slot, (0.2, 0.02, 0.015), (0, -0.005, 0), "black", bevel=0)
    f.knob(leaf, 0.38, -0.02, 1.0, r=0.03)
    sock = group("door_socket", leaf, (0, -0.04, 1.42), default="empty")
    # Drawn larger than the medallion in the hand, so that setting it reads from the room.
    sock.scale = (1.3, 1.3, 1.3)
    cyl(sock, 0.1, 0.02, (0, -0.01, 0), "brass", rot=(90, 0, 0))
    torus(sock, 0.1, 0.014, (0, -0.02, 0), "brass", rot=(90, 0, 0))
    for sx in (-1, 1):
        prism(sock, [(0, 0), (0.04, 0), (0.02, 0.06)], 0.02, (sx * 0.06 - 0.02, -0.02, 0.07), "brass", rot=(90, 0, 0))
    cyl(sock, 0.06, 0.01, (0, -0.025, 0), "black", rot=(90, 0, 0), variant="empty")
    items.medallion(sock, (0, -0.03, 0), (90, 0, 0), "finished", variant="medallion", spot=False)
    clues.socket_ring(group("socket_ring", leaf, (0, -0.03, 1.42), default="dark"), locks["Veskbox7Answer"])
    # Open: the leaf swung into the room, the lit hall beyond, the keyhole on its edge.
    open_leaf = group("door_open", d, (-0.5, 0.0, 0), (0, 0, 95), spot=False, variant="open")
    box(open_leaf, (1.0, 0.06, 2.14), (0.5, 0.02, 1.07), "oak", bevel=0.01)
    kh = group("door_keyhole", open_leaf, (0.88, -0.03, 1.0))
    box(kh, (0.09, 0.02, 0.22), (0, -0.01, 0), "brass", bevel=0.008)
    cyl(kh, 0.013, 0.025, (0, -0.015, 0.03), "black", rot=(90, 0, 0), verts=12)
    box(kh, (0.009, 0.025, 0.035), (0, -0.015, 0.005), "black", bevel=0)
    hall = group("hall", d, (0, 0.0, 0), variant="open")
    hall["beyond"] = 1
    # A hall no wider than the doorway and a little more, so its side walls (the coats on
    # the left, the pictures on the right) show through the open door.
    box(hall, (1.3, 3.0, 0.02), (0, 1.6, 0.0), "floor", bevel=0)
    box(hall, (1.3, 0.1, 2.6), (0, 3.0, 1.3), "plaster", bevel=0)
    box(hall, (0.1, 3.0, 2.6), (-0.65, 1.6, 1.3), "plaster", bevel=0)
    box(hall, (0.1, 3.0, 2.6), (0.65, 1.6, 1.3), "plaster", bevel=0)
    box(hall, (1.3, 3.0, 0.02), (0, 1.6, 2.6), "plaster_dark", bevel=0)
    lamp = group("hall_lamp", hall, (0.35, 2.9, 1.7))
    cyl(lamp, 0.08, 0.2, (0, -0.1, 0), "glass")
    sphere(lamp, 0.04, (0, -0.1, 0), "bulb")
    fd = group("front_door", hall, (0, 2.94, 0))
    box(fd, (0.9, 0.05, 2.0), (0, 0, 1.0), "red_wood", bevel=0.01)
    box(fd, (0.1, 0.04, 2.0), (0.55, -0.3, 1.0), "sky", bevel=0)
    # The pegs' board and the pictures face into the hall along their local +y.
    pegs = group("coat_pegs", hall, (-0.6, 1.3, 1.6), (0, 0, -90))
    box(pegs, (0.8, 0.03, 0.08), (0, 0, 0), "walnut", bevel=0.01)
    for k in range(4):
        cyl(pegs, 0.012, 0.08, (-0.3 + k * 0.2, 0.04, 0), "brass", rot=(90, 0, 0))
    coats(pegs)
    pics = group("hall_pictures", hall, (0.6, 1.6, 1.5), (0, 0, 90))
    for k in range(3):
        box(pics, (0.25, 0.02, 0.3), (-0.35 + k * 0.35, 0, 0), "walnut", bevel=0.01)
        box(pics, (0.2, 0.01, 0.25), (-0.35 + k * 0.35, 0.012, 0), "canvas_land", bevel=0)

    niche = placed("niche", "north", -0.35, 1.15, 0.0, default="candle")
    box(niche, (0.46, 0.04, 0.06), (0, -0.05, 0.0), "stone", bevel=0.01)
    back = group("niche_back", niche, (0, -0.015, 0.3))  # on the wall, not in it
    box(back, (0.36, 0.02, 0.55), (0, 0, 0), "plaster_dark", bevel=0)
    for sx in (-1, 1):
        box(niche, (0.06, 0.08, 0.58), (sx * 0.22, -0.03, 0.29), "stone", bevel=0.01)
    arch = group("niche_arch", niche, (0, -0.03, 0.58))
    cyl(arch, 0.25, 0.08, (0, 0, 0), "stone", rot=(90, 0, 0), verts=32)
    items.candle(niche, (0, -0.02, 0.03), "unlit", variant="candle", spot="candle")

    side = placed("side_table", "north", 1.35, 0, 0.3)
    f.table(side, 0.5, 0.5, 0.72, top_mat="marble", leg_mat="walnut")
    alt = placed("altar", "north", 1.35, 0.72, 0.3, default="bare")
    cyl(alt, 0.1, 0.02, (0, 0, 0.01), "brass")
    cyl(alt, 0.02, 0.35, (0, 0, 0.19), "brass", radius2=0.012)
    cyl(alt, 0.07, 0.02, (0, 0, 0.37), "brass", radius2=0.09)
    cyl(alt, 0.004, 0.04, (0, 0, 0.4), "iron")
    items.candle(alt, (0, 0, 0.38), "unlit", variant="candle", spot="candle")
    items.candle(alt, (0, 0, 0.38), "lit", variant="lit", spot="candle")
    for k in range(3):
        sphere(alt, 0.012, (0.05 * math.cos(k * 2.1), 0.05 * math.sin(k * 2.1), 0.36 - k * 0.05), "wax",
               scale=(1, 1, 2.0), variant="drips")
    sheet = placed("cobweb_stand", "north", 1.35, 0.72, 0.3)
    cyl(sheet, 0.26, 0.5, (0, 0, 0.18), "linen", radius2=0.04, verts=9)
    shadow = placed("shadow_corner", "north", 2.05, 0.0, 0.15)
    box(shadow, (0.5, 0.02, 2.2), (0, -0.05, 1.1), "black", bevel=0)

    con = placed("console_table", "north", 0.55, 0, 0.28)
    f.table(con, 1.0, 0.42, 0.8)
    under = group("console_drawer", con, (0, 0, 0.4))
    box(under, (0.2, 0.25, 0.05), (-0.25, 0, -0.37), "linen", bevel=0.02)
    box(under, (0.08, 0.12, 0.004), (0.2, -0.05, -0.39), "paper", bevel=0)
    f.lock_box(None, "box_1", (0, 0, 0), (0, 0, 0), "walnut", dials=4)
    b1 = move("box_1", con, (-0.15, -0.02, 0.8), 6)
    # Four little clock faces without hands, on top of the lid's brass plate: rims and hour marks.
    lid_faces = group("box_1_lid_faces", bpy.data.objects["box_1_lid"], (0, 0, 0.211), spot=False)
    for k in range(4):
        x = -0.075 + k * 0.05
        cyl(lid_faces, 0.021, 0.003, (x, 0, 0.0015), "ceramic", variant="shut", verts=32)
        torus(lid_faces, 0.021, 0.0022, (x, 0, 0.003), "brass", variant="shut")
        for h in range(12):
            a = h * math.pi / 6
            box(lid_faces, (0.0018, 0.005 if h % 3 == 0 else 0.003, 0.001),
                (x + 0.016 * math.sin(a), 0.016 * math.cos(a), 0.0033), "ink", rot=(0, 0, -math.degrees(a)),
                variant="shut", bevel=0)
    items.dynamo(b1, (0, 0, 0.06), "folded", spot="dynamo", tag="box_1_straw")
    detail("box_1_lining", b1, (0, 0, 0.05), 0.12)
    diary = group("diary", con, (0.3, -0.05, 0.81), (0, 0, -12))
    # Red leather and gilt on the dark console, thick enough to read from across the room.
    box(diary, (0.2, 0.27, 0.05), (0, 0, 0.025), "leather_red", bevel=0.008)
    box(diary, (0.19, 0.26, 0.042), (0.008, 0, 0.025), "paper", bevel=0.002)
    box(diary, (0.025, 0.27, 0.004), (0.07, 0, 0.052), "brass", bevel=0)
    # An oil lamp, not a candle: the only candle a player is meant to light is the stand's.
    f.lantern(con, 0.42, 0.1, 0.8)
    wc = placed("wall_clocks", "north", 0.55, 1.5, 0.03)
    box(wc, (1.4, 0.03, 0.04), (0, 0.0, -0.19), "walnut", bevel=0.01)
    clues.clocks(wc, locks["Veskbox1Answer"])

    por = placed("portrait", "north", 1.45, 1.55, 0.03)
    box(por, (0.62, 0.05, 0.8), (0, 0, 0.0), "brass", bevel=0.02)
    box(por, (0.54, 0.03, 0.72), (0, -0.015, 0), "canvas_sky", bevel=0)
    sphere(por, 0.09, (0, -0.04, 0.14), "wax", scale=(0.8, 0.3, 1.0))
    box(por, (0.3, 0.02, 0.34), (0, -0.035, -0.14), "ink", bevel=0.03)
    tel = group("portrait_telescope", por, (0.17, -0.04, 0.05))
    # A brass telescope on a tripod: three draw tubes, rings at the joints, a glass at the end.
    tube = group("portrait_telescope_tube", tel, (0, 0, 0), (0, 50, 0), spot=False)
    for z, r, length in ((-0.06, 0.022, 0.11), (0.035, 0.017, 0.09), (0.11, 0.011, 0.07)):
        cyl(tube, r, length, (0, 0, z), "brass")
        torus(tube, r, 0.003, (0, 0, z + length / 2), "lamp_brass")
    cyl(tube, 0.019, 0.004, (0, 0, -0.117), "glass_dark")
    for a in (-25, 0, 25):
        cyl(tel, 0.004, 0.22, (0.11 * math.sin(math.radians(a)), 0, -0.11), "walnut", rot=(0, a, 0))
    owl = group("portrait_owl", por, (-0.17, -0.04, -0.15))
    # The painted owl: a brown body, a round head with ear tufts, big pale eyes and a beak.
    sphere(owl, 0.045, (0, 0, 0), "leather", scale=(0.9, 0.4, 1.2))
    sphere(owl, 0.037, (0, -0.003, 0.07), "leather", scale=(1, 0.45, 0.9))
    for sx in (-1, 1):
        prism(owl, [(-0.01, 0), (0.01, 0), (sx * 0.008, 0.025)], 0.008, (sx * 0.024, -0.005, 0.09), "leather",
              rot=(90, 0, 0))
        cyl(owl, 0.013, 0.004, (sx * 0.016, -0.02, 0.072), "paint_yellow", rot=(90, 0, 0))
        cyl(owl, 0.006, 0.005, (sx * 0.016, -0.022, 0.072), "ink", rot=(90, 0, 0))
    prism(owl, [(-0.005, 0), (0.005, 0), (0, -0.012)], 0.006, (0, -0.02, 0.06), "paint_yellow", rot=(90, 0, 0))
    plate = group("portrait_plate", por, (0, -0.03, -0.43))
    box(plate, (0.16, 0.01, 0.04), (0, 0, 0), "brass", bevel=0.003)

    um = placed("umbrella_stand", "north", -0.75, 0, 0.22)
    cyl(um, 0.12, 0.5, (0, 0, 0.25), "ceramic", radius2=0.1)
    cyl(um, 0.012, 0.9, (0.03, 0, 0.55), "walnut", rot=(0, 6, 0))
    sphere(um, 0.03, (0.08, 0, 1.0), "brass")


# ---- east: window, sideboard with boxes 3 and 4 and drawer 1, lamp, machine ---------

def east(locks):
    win = placed("window", "east", -0.15, 0.95, 0.0, default="shut")
    box(win, (1.34, 0.22, 0.08), (0, -0.06, -0.04), "walnut", bevel=0.015)
    sill = group("window_sill", win, (0.35, -0.1, 0.0))
    box(sill, (0.3, 0.1, 0.004), (0, 0, 0.001), "plaster_dark", bevel=0)
    for sx in (-1, 1):
        box(win, (0.08, 0.14, 1.3), (sx * 0.62, 0.02, 0.65), "walnut", bevel=0.01)
    box(win, (1.32, 0.14, 0.08), (0, 0.02, 1.3), "walnut", bevel=0.01)
    garden = group("garden", win, (0, 1.2, 0))
    garden["beyond"] = 1
    box(garden, (6.0, 0.05, 5.0), (0, 3.0, 1.0), "night", bevel=0)
    box(garden, (6.0, 6.0, 0.05), (0, 0.5, -1.0), "paint_white", bevel=0)
    for k in range(5):
        box(garden, (0.08, 0.02, 0.08), (-1.5 + k * 0.6, 2.9, 0.2 + (k % 2) * 0.1), "window_lit", bevel=0)
    church = group("church", garden, (0.8, 2.85, 0.1))
    box(church, (0.2, 0.02, 0.3), (0, 0, 0), "window_dark", bevel=0)
    box(church, (0.05, 0.021, 0.08), (0, 0, 0.05), "window_lit", bevel=0)
    fox_figure(group("fox", garden, (-0.6, 1.5, -0.975)))
    pane = group("window_pane", win, (0, 0.02, 0.65))
    for variant, ang in (("shut", 0), ("open", 75)):
        for sx in (-1, 1):
            sash = group("window_sash", pane, (sx * 0.58, 0, -0.65), (0, 0, -sx * ang), spot=False, variant=variant)
            for zc in (0.03, 1.25):
                box(sash, (0.58, 0.05, 0.05), (-sx * 0.29, 0, zc), "oak")
            for xc in (0.03, 0.55):
                box(sash, (0.05, 0.05, 1.24), (-sx * xc, 0, 0.64), "oak")
            box(sash, (0.52, 0.01, 1.18), (-sx * 0.29, 0, 0.64), "glass", bevel=0)
            box(sash, (0.52, 0.03, 0.03), (-sx * 0.29, 0, 0.64), "oak")
            if variant == "open" and sx == 1:
                # Open, the latch's handle swings with the casement it is fixed to.
                box(sash, (0.035, 0.02, 0.16), (-0.54, -0.035, 0.72), "brass", bevel=0.005)
    # Shut, the latch spans the meeting stiles; open, only its handle on the casement shows.
    mount = group("window_latch_mount", win, (0, 0, 0), spot=False, variant="shut")
    latch = group("window_latch", mount, (0.0, -0.06, 0.65), default="locked")
    box(latch, (0.06, 0.03, 0.18), (0.04, 0, 0), "brass", bevel=0.006)
    box(latch, (0.16, 0.02, 0.035), (-0.02, -0.02, 0.0), "brass", variant="locked", bevel=0.005)
    box(latch, (0.035, 0.02, 0.16), (0.04, -0.02, 0.07), "brass", variant="open", bevel=0.005)
    cyl(latch, 0.012, 0.03, (0.04, -0.03, -0.05), "black", rot=(90, 0, 0), verts=12)
    for sx in (-1, 1):
        for k in range(4):
            cyl(win, 0.045, 1.85, (sx * (0.74 + k * 0.055), -0.14, 0.62), "velvet_red", verts=12)
    cyl(win, 0.018, 1.8, (0, -0.14, 1.55), "brass", rot=(0, 90, 0))

    sb = placed("sideboard", "east", 1.05, 0, 0.28)
    f.carcass(sb, 1.15, 0.5, 0.82, "oak")
    f.drawer(sb, "drawer_1", 1.04, 0.18, 0.42, (0, -0.26, 0.68), "oak", open_states=("clasp_key", "empty"))
    d1 = bpy.data.objects["drawer_1"]
    floor1 = group("drawer_1_floor", d1, (0, -0.3 + 0.2, -0.06), variant="clasp_key|empty")
    detail("drawer_1_floor_mark", floor1, (0, 0, 0), 0.1)
    # A pale cloth on the drawer's floor: the steel key and its tag stand out on it, and
    # once the key is taken the bare cloth shows it is gone.
    box(floor1, (0.5, 0.3, 0.004), (0.02, 0, 0.002), "linen", bevel=0.001)
    items.clasp_key(d1, (0.05, -0.1, -0.056), variant="clasp_key", spot="clasp_key")
    for zc in (0.43, 0.2):
        box(sb, (1.04, 0.025, 0.2), (0, -0.26, zc), "oak", bevel=0.006)
        f.handle(sb, 0, -0.27, zc, w=0.16)
    f.lock_box(None, "box_3", (0, 0, 0), (0, 0, 0), "steel", lid_mat="copper", size=(0.3, 0.22, 0.2), dials=4)
    b3 = move("box_3", sb, (-0.3, -0.02, 0.88), 4)
    pl3 = group("box_3_plate", b3, (0, -0.122, 0.14))
    box(pl3, (0.1, 0.006, 0.035), (0, 0, 0), "brass", bevel=0.002)
    sphere(pl3, 0.01, (0, -0.004, 0.0), "ink")
    items.matchbox(b3, (0, 0, 0.06), spot="matchbox", tag="box_3_bill")
    detail("box_3_floor", b3, (0, 0, 0.05), 0.1)
    f.lock_box(None, "box_4", (0, 0, 0), (0, 0, 0), "iron", lid_mat="steel", size=(0.28, 0.24, 0.24), dials=3)
    b4 = move("box_4", sb, (0.2, -0.02, 0.88), -6)
    pl4 = group("box_4_plate", b4, (0, -0.132, 0.17))
    box(pl4, (0.12, 0.006, 0.035), (0, 0, 0), "brass", bevel=0.002)
    prism(pl4, [(-0.01, 0.015), (0.005, 0.0), (-0.002, 0.0), (0.01, -0.015), (-0.005, 0.0), (0.002, 0.0)], 0.004,
          (-0.035, -0.004, 0), "paint_yellow", rot=(90, 0, 0))
    items.light_bulb(b4, (0, 0, 0.07), spot="light_bulb", tag="box_4_cotton")
    # The cable belongs to the sideboard, not to the box: a camera framing box 4 frames the
    # box and its wheels, not the cable's length.
    cable = group("box_4_cable", sb, (0.344, 0.015, 0.93), (0, 0, -6))
    cyl(cable, 0.008, 0.7, (0.0, 0.0, -0.3), "black", rot=(0, 10, 0))
    f.candle(sb, -0.52, 0.12, 0.82, h=0.18)
    # The tray clear of box 4, with a decanter standing up on it so it reads from the room.
    tray = group("silver_tray", sb, (0.45, 0.06, 0.83))
    cyl(tray, 0.12, 0.012, (0, 0, 0.006), "steel", verts=32)
    torus(tray, 0.12, 0.006, (0, 0, 0.012), "steel")
    cyl(tray, 0.05, 0.14, (0.02, 0.02, 0.08), "glass", radius2=0.03)
    cyl(tray, 0.045, 0.1, (0.02, 0.02, 0.06), "red_wood", radius2=0.035)
    sphere(tray, 0.025, (0.02, 0.02, 0.18), "glass")
    for dx in (-0.06, 0.07):
        cyl(tray, 0.022, 0.08, (dx, -0.05, 0.05), "glass", radius2=0.03)

    sock = placed("socket", "east", 1.05, 1.55, 0.0, default="empty")
    box(sock, (0.12, 0.03, 0.12), (0, -0.015, 0), "brass", bevel=0.01)
    cyl(sock, 0.012, 0.16, (0, -0.09, 0.0), "brass", rot=(90, 0, 0))
    holder = group("bulb_holder", sock, (0, -0.17, -0.02))
    cyl(holder, 0.025, 0.05, (0, 0, 0), "brass")
    for variant, mat in (("empty", "brass"), ("lit", "bulb")):
        sh = group("socket_shade", sock, (0, -0.17, 0.03), spot=False, variant=variant)
        cyl(sh, 0.11, 0.16, (0, 0, 0), mat if variant == "lit" else "brass", radius2=0.05, verts=24)
    items.light_bulb(holder, (0, 0, -0.07), variant="lit", spot=False, lit=True)
    nums = group("wall_numerals", sock, (0.0, -0.004, 0.32), variant="lit")
    clues.numerals(nums, locks["Veskbox3Answer"])
    dark = placed("dark_lamp", "east", 1.05, 1.55, 0.0)
    cyl(dark, 0.115, 0.165, (0, -0.17, 0.03), "iron", radius2=0.055, verts=24)

    m = placed("machine", "east", -1.15, 0, 0.35, default="idle")
    f.table(m, 0.7, 0.5, 0.72, top_mat="oak", leg_mat="iron", apron=False)
    box(m, (0.46, 0.32, 0.26), (0, 0.02, 0.85), "brass", bevel=0.02)
    box(m, (0.48, 0.34, 0.03), (0, 0.02, 0.995), "walnut", bevel=0.01)
    reel = group("tape_reel", m, (-0.12, 0.05, 1.1))
    cyl(reel, 0.08, 0.05, (0, 0, 0), "paper", rot=(90, 0, 0))
    cyl(reel, 0.085, 0.006, (0, 0.03, 0), "brass", rot=(90, 0, 0))
    f.gear(m, 0.08, 0.02, (0.1, -0.145, 0.88), (90, 0, 0))
    term = group("machine_terminals", m, (0.14, -0.15, 0.78))
    for dx in (-0.035, 0.035):
        cyl(term, 0.014, 0.04, (dx, -0.01, 0), "brass", rot=(90, 0, 0))
        sphere(term, 0.016, (dx, -0.035, 0), "brass")
    plate = group("machine_plate", m, (-0.1, -0.145, 0.8))
    box(plate, (0.14, 0.006, 0.05), (0, 0, 0), "copper", bevel=0.003)
    lamp = group("machine_lamp", m, (0.17, -0.145, 0.95))
    for variant, mat in (("idle", "glow_off"), ("sputter", "glow_off"), ("running", "flame")):
        sphere(lamp, 0.022, (0, 0, 0), mat, variant=variant)
    dial = group("machine_dial", m, (-0.12, -0.145, 0.92))
    cyl(dial, 0.04, 0.01, (0, 0, 0), "paper", rot=(90, 0, 0))
    for variant, ang in (("idle", -60), ("sputter", -55), ("running", 40)):
        box(dial, (0.004, 0.004, 0.035), (0, -0.008, 0.0), "red_ink", rot=(0, ang, 0), variant=variant, bevel=0)
    tt = group("ticker_tape", m, (0.05, -0.18, 1.02), variant="running")
    clues.tape(tt, locks["Veskbox4Answer"])
    puff = group("machine_puff", m, (0.1, 0, 1.1), spot=False, variant="sputter")
    for k in range(3):
        sphere(puff, 0.04 + k * 0.015, (0.02 * k, 0, 0.06 * k), "paint_white", scale=(1, 1, 0.8))
    tel = placed("telescope", "east", -0.55, 0, 0.45)
    for k in range(3):
        a = 2 * math.pi * k / 3
        cyl(tel, 0.012, 1.2, (0.15 * math.cos(a), 0.15 * math.sin(a), 0.58), "walnut",
            rot=(math.degrees(0.13 * math.sin(a)), -math.degrees(0.13 * math.cos(a)), 0))
    cyl(tel, 0.045, 0.8, (0, 0, 1.2), "brass", rot=(70, 0, 0), radius2=0.035)
    eye = group("telescope_eyepiece", tel, (0, -0.38, 1.06))
    cyl(eye, 0.02, 0.08, (0, 0, 0), "iron", rot=(70, 0, 0))
    cap = group("telescope_cap", tel, (0, 0.38, 1.34))
    cyl(cap, 0.05, 0.03, (0, 0, 0), "leather", rot=(70, 0, 0))
    alm = placed("almanacs", "east", 1.05, 1.95, 0.0)
    box(alm, (0.9, 0.22, 0.025), (0, -0.11, 0), "walnut", bevel=0.005)
    for sx in (-0.35, 0.35):
        prism(alm, [(0, 0), (0.18, 0), (0, -0.15)], 0.02, (sx, -0.0, -0.0), "walnut", rot=(90, 0, -90))
    f.books(alm, -0.43, -0.11, 0.012, 0.55, height=0.22, mats=("leather", "red_wood"))
    gap = group("almanac_gap", alm, (0.2, -0.11, 0.12))
    box(gap, (0.04, 0.18, 0.004), (0, 0, -0.106), "plaster_dark", bevel=0)
    f.books(alm, 0.25, -0.11, 0.012, 0.18, height=0.22, mats=("leather", "red_wood"))


# ---- south: painting over the desk, chest with rope, corner cupboard, stove, chair ----

def south(locks):
    p = placed("painting", "south", 0.0, 1.4, 0.02, default="plain")
    box(p, (1.0, 0.05, 0.76), (0, 0, 0.38), "brass", bevel=0.02)
    box(p, (0.92, 0.04, 0.68), (0, -0.012, 0.38), "walnut", bevel=0.01)
    box(p, (0.86, 0.02, 0.62), (0, -0.035, 0.38), "night", bevel=0)
    box(p, (0.86, 0.021, 0.14), (0, -0.036, 0.13), "paint_white", bevel=0)
    box(p, (0.5, 0.022, 0.34), (0, -0.04, 0.34), "red_wood", bevel=0)
    prism(p, [(-0.29, 0), (0.29, 0), (0, 0.16)], 0.022, (0, -0.04, 0.51), "beam", rot=(90, 0, 0))
    clues.lit_windows(p, locks["Veskbox2Answer"], (-0.12, 0.46), (0.065, 0.05))
    under = group("painting_drawing", p, (0, -0.055, 0.36), spot=False, variant="torchlit")
    for k in range(8):
        a = 2 * math.pi * k / 8
        box(under, (0.05, 0.002, 0.006), (0.09 * math.cos(a), 0, 0.09 * math.sin(a) + 0.12), "uv_glow",
            rot=(0, -math.degrees(a), 0), bevel=0)
    sphere(under, 0.05, (0, 0, 0.12), "uv_glow", scale=(0.7, 0.05, 1.0))
    label = group("painting_label", p, (0, -0.03, -0.04))
    box(label, (0.14, 0.008, 0.035), (0, 0, 0), "brass", bevel=0.003)

    desk = placed("desk", "south", 0.0, 0, 0.35)
    f.table(desk, 1.25, 0.62, 0.76)
    blot = group("blotter", desk, (0.05, 0.0, 0.765))
    box(blot, (0.5, 0.36, 0.008), (0, 0, 0.004), "velvet_green", bevel=0.002)
    f.drawer(desk, "drawer_2", 0.56, 0.11, 0.48, (0, -0.32, 0.66), "walnut", open_states=("half_and_bulb", "empty"))
    d2 = bpy.data.objects["drawer_2"]
    floor2 = group("drawer_2_floor", d2, (0, -0.1, -0.04), variant="half_and_bulb|empty")
    floor2["radius"] = 0.08
    # A sheet of blotting paper, so the brass half and the sooty bulb stand out on it.
    box(floor2, (0.44, 0.3, 0.003), (0, 0, 0.0015), "paper", bevel=0)
    items.key_shank(d2, "key_shank", (-0.1, -0.1, -0.037), "half", variant="half_and_bulb")
    items.light_bulb(d2, (0.1, -0.1, -0.02), variant="half_and_bulb", spot="spare_bulb", blackened=True, lying=True)
    letter = group("desk_letter", desk, (-0.3, 0.0, 0.77), (0, 0, 10))
    box(letter, (0.23, 0.31, 0.003), (0, 0, 0.002), "paper", bevel=0)
    for k in range(9):
        box(letter, (0.16, 0.01, 0.001), (0, 0.11 - k * 0.026, 0.004), "ink", bevel=0)
    photo = group("desk_photo", desk, (0.45, 0.2, 0.77), (0, 0, -15))
    box(photo, (0.19, 0.02, 0.24), (0, 0, 0.12), "brass", bevel=0.006)
    box(photo, (0.15, 0.01, 0.19), (0, -0.012, 0.12), "canvas_land", bevel=0)
    ink = group("inkwell", desk, (0.32, 0.1, 0.77))
    cyl(ink, 0.035, 0.05, (0, 0, 0.025), "glass")
    cyl(ink, 0.025, 0.03, (0, 0, 0.02), "ink")
    pens = group("pen_tray", desk, (0.3, -0.05, 0.77))
    box(pens, (0.2, 0.06, 0.015), (0, 0, 0.008), "brass", bevel=0.004)
    for k in range(3):
        cyl(pens, 0.004, 0.17, (0, -0.015 + k * 0.015, 0.02), "ink", rot=(0, 90, 0))
    f.candle(desk, -0.5, 0.2, 0.77, h=0.14)

    ch = placed("chest", "south", -1.35, 0, 0.35, default="shut")
    box(ch, (0.82, 0.46, 0.4), (0, 0, 0.24), "oak", bevel=0.02)
    for sx in (-0.28, 0.28):
        box(ch, (0.05, 0.48, 0.42), (sx, 0, 0.24), "iron", bevel=0.005)
    box(ch, (0.84, 0.48, 0.04), (0, 0, 0.03), "walnut", bevel=0.01)
    lining = group("chest_lining", ch, (0, 0, 0.42))
    box(lining, (0.76, 0.4, 0.01), (0, 0, 0.027), "velvet_red", bevel=0)  # on the chest's floor, seen once it opens
    items.key_bow(ch, (0, 0, 0.46), "front", variant="open", spot="key_bow", lying=True)
    lid = group("chest_lid", ch, (0, 0.23, 0.44), default="shut")
    shut = group("chest_lid_shut", lid, (0, 0, 0), spot=False)
    shut["variant"] = "shut"
    cyl(shut, 0.23, 0.82, (0, -0.23, 0.0), "oak", rot=(0, 90, 0))
    for sx in (-0.28, 0.28):
        cyl(shut, 0.235, 0.05, (sx, -0.23, 0.0), "iron", rot=(0, 90, 0))
    opened = group("chest_lid_open", lid, (0, 0, 0), (-105, 0, 0), spot=False)
    opened["variant"] = "open"
    # Open, the lid is a half shell (staves and two end caps): its hollow faces the room,
    # with the painted ship on a board across it.
    n = 9
    for k in range(n):
        th = math.pi * (k + 0.5) / n
        box(opened, (0.82, 0.23 * math.pi / n + 0.006, 0.025), (0, -0.23 + 0.23 * math.cos(th), 0.23 * math.sin(th)),
            "oak", rot=(math.degrees(th) - 90, 0, 0), bevel=0.003)
    half = [(-0.23 * math.sin(math.pi * k / 16), 0.23 * math.cos(math.pi * k / 16)) for k in range(17)]
    for sx in (-1, 1):
        prism(opened, half, 0.03, (sx * 0.395, -0.23, 0.0), "walnut", rot=(0, 90, 0))
    ship = group("chest_ship", opened, (0, -0.23, 0.004), (90, 0, 0), spot=False)
    painted_ship(ship)
    hasp = group("chest_hasp", ch, (0, -0.24, 0.42))
    box(hasp, (0.08, 0.02, 0.12), (0, 0, 0), "brass", bevel=0.01)
    rope = placed("rope", "south", -1.35, 0, 0.35)
    for sx in (-0.15, 0.15):
        cyl(rope, 0.012, 0.95, (sx, 0.0, 0.42), "rope", rot=(90, 0, 0))
    cyl(rope, 0.012, 0.46, (0, -0.24, 0.2), "rope")

    cup = placed("cupboard", "south", 1.85, 0, 0.3, default="clasped")
    f.carcass(cup, 0.95, 0.55, 2.0, "red_wood", hollow=True)
    # The toys stand on the cornice at its front edge, where they show over it from the room.
    top = group("cupboard_top", cup, (0, -0.2, 2.065))
    box(top, (0.14, 0.1, 0.08), (-0.2, 0, 0.04), "paint_red", bevel=0.01)
    cyl(top, 0.05, 0.08, (0.15, 0, 0.04), "paint_blue", radius2=0.01)
    for variant in ("clasped",):
        doors = group("cupboard_doors", cup, (0, 0, 0), spot=False, variant=variant)
        for sx in (-1, 1):
            box(doors, (0.44, 0.03, 1.7), (sx * 0.23, -0.28, 1.0), "red_wood", bevel=0.01)
            for zc in (0.6, 1.35):
                box(doors, (0.32, 0.02, 0.55), (sx * 0.23, -0.3, zc), "red_wood", bevel=0.015)
        clasp = group("clasp", doors, (0, -0.31, 1.05), default="shut")
        box(clasp, (0.14, 0.02, 0.06), (0, 0, 0), "brass", bevel=0.006)
        torus(clasp, 0.03, 0.008, (0, -0.02, -0.05), "brass", rot=(90, 0, 0))
    for variant in ("open", "half_taken"):
        inside = group("cupboard_open_" + variant, cup, (0, 0, 0), spot=False, variant=variant)
        for sx in (-1, 1):
            hinge = group("cupboard_hinge" if sx < 0 and variant == "open" else "cupboard_hinge_" + variant + str(sx),
                          inside, (sx * 0.46, -0.28, 1.0), spot="cupboard_hinge")
            box(hinge, (0.44, 0.03, 1.7), (sx * 0.015, -0.22, 0), "red_wood", rot=(0, 0, 90), bevel=0.01)
        box(inside, (0.9, 0.02, 1.7), (0, 0.22, 1.0), "walnut")
        for zc in (0.45, 0.95, 1.45):
            shelf = group("cupboard_shelf" if zc == 0.95 else "cupboard_shelf_%s_%d" % (variant, int(zc * 100)),
                          inside, (0, 0, zc), spot="cupboard_shelf")
            box(shelf, (0.9, 0.48, 0.025), (0, 0, 0), "oak")
        if variant == "open":
            # On the middle shelf beside box 2, which the view looks down on (the top shelf
            # is at eye height and hides what lies on it).
            half = items.key_shank(inside, "key_shank_right", (0.23, -0.17, 0.9625), "half", spot="key_shank")
            half.rotation_euler[2] = math.radians(-10)
            half.scale = (1.25, 1.25, 1.25)
    f.lock_box(None, "box_2", (0, 0, 0), (0, 0, 0), "red_wood", lid_mat="brass", size=(0.34, 0.24, 0.2), dials=9,
               switches=True)
    b2 = move("box_2", cup, (-0.05, -0.02, 0.975), 0)
    b2["variant"] = "open|half_taken"
    lidfront = group("box_2_lid_house", bpy.data.objects["box_2_lid"], (0, -0.125, 0.19), spot=False)
    box(lidfront, (0.2, 0.004, 0.02), (0, 0, 0), "paint_white", variant="shut", bevel=0)
    # On the lid's top plate: a painted house front, its nine windows blank.
    house = group("box_2_lid_front", bpy.data.objects["box_2_lid"], (0, 0.005, 0.2105), spot=False)
    box(house, (0.15, 0.085, 0.001), (0, -0.012, 0.0005), "paint_white", variant="shut", bevel=0)
    prism(house, [(-0.085, 0.03), (0.085, 0.03), (0, 0.07)], 0.001, (0, 0, 0.0005), "paint_red", variant="shut")
    box(house, (0.022, 0.004, 0.0012), (0, -0.052, 0.0011), "walnut", variant="shut", bevel=0)
    for row in range(3):
        for col in range(3):
            box(house, (0.024, 0.016, 0.0012), ((col - 1) * 0.042, 0.016 - row * 0.024, 0.0011), "window_dark",
                variant="shut", bevel=0)
    items.medallion(b2, (0, 0, 0.06), (0, 0, 0), "empty", spot="medallion", tag="box_2_tray")
    sketch = group("box_2_sketch", b2, (0, 0, 0.052))
    box(sketch, (0.2, 0.15, 0.002), (0, 0, 0), "paper", bevel=0)
    cyl(sketch, 0.03, 0.003, (0, 0, 0.001), "ink", verts=16)
    corner = group("box_2_corner", b2, (0.13, 0.08, 0.053))
    box(corner, (0.04, 0.03, 0.003), (0, 0, 0), "paper", bevel=0)

    stove = placed("stove", "south", -2.0, 0, 0.3)
    cyl(stove, 0.24, 0.75, (0, 0, 0.45), "iron", verts=24)
    cyl(stove, 0.28, 0.05, (0, 0, 0.85), "iron", verts=24)
    cyl(stove, 0.07, 1.3, (0, 0.1, 1.5), "iron")
    for k in range(3):
        cyl(stove, 0.02, 0.1, (0.17 * math.cos(k * 2.1), 0.17 * math.sin(k * 2.1), 0.05), "iron")
    box(stove, (0.2, 0.02, 0.16), (0, -0.24, 0.45), "black", bevel=0.005)
    # Left on the stove's top plate, where a look over the chest finds it.
    scrap = group("burnt_scrap", stove, (0.1, -0.12, 0.877))
    box(scrap, (0.09, 0.06, 0.002), (0, 0, 0), "paper", rot=(0, 0, 20), bevel=0)
    box(scrap, (0.03, 0.05, 0.0025), (0.035, 0.01, 0), "black", rot=(0, 0, 20), bevel=0)
    arm = group("armchair", None, (-0.85, -1.45, 0), (0, 0, 125))
    box(arm, (0.8, 0.75, 0.4), (0, 0, 0.25), "velvet_green", bevel=0.06)
    box(arm, (0.8, 0.2, 0.65), (0, 0.3, 0.75), "velvet_green", bevel=0.06)
    for sx in (-1, 1):
        box(arm, (0.15, 0.7, 0.3), (sx * 0.36, 0, 0.55), "velvet_green", bevel=0.05)
    for sx in (-1, 1):
        for sy in (-1, 1):
            cyl(arm, 0.025, 0.08, (sx * 0.33, sy * 0.3, 0.04), "walnut")
    log = group("star_log", arm, (0.05, -0.05, 0.46))
    box(log, (0.22, 0.3, 0.04), (0, 0, 0), "leather", rot=(0, 0, 20), bevel=0.005)
    # The globe stands by the desk's end, out of the north wall's frame edge.
    globe = group("globe", None, (0.8, -1.22, 0))
    for k in range(3):
        a = 2 * math.pi * k / 3
        cyl(globe, 0.015, 0.7, (0.12 * math.cos(a), 0.12 * math.sin(a), 0.35), "walnut")
    cyl(globe, 0.16, 0.02, (0, 0, 0.7), "walnut")
    sphere(globe, 0.2, (0, 0, 0.92), "canvas_land")
    torus(globe, 0.22, 0.008, (0, 0, 0.92), "brass", rot=(90, 0, 23))
    pin = group("globe_pin", globe, (-0.06, -0.18, 1.0))
    cyl(pin, 0.003, 0.06, (0, 0, 0), "steel", rot=(70, 0, 0))
    sky = group("skylight", None, (0.9, -1.2, H - 0.01))
    box(sky, (0.6, 0.8, 0.02), (0, 0, 0), "sky", bevel=0)
    box(sky, (0.66, 0.86, 0.03), (0, 0, -0.02), "walnut", bevel=0.01)


# ---- west: panels over the alcove, shelf, mirror, owl, sampler, trapdoor -------------

def west(locks):
    pan = placed("panels", "west", -1.25, 0, 0.0, default="up")
    box(pan, (1.3, 0.14, 0.1), (0, -0.02, 2.3), "walnut", bevel=0.015)
    for sx in (-1, 1):
        box(pan, (0.1, 0.14, 2.3), (sx * 0.65, -0.02, 1.15), "walnut", bevel=0.015)
    zs = [0.25 + k * 0.43 for k in range(5)]
    for k, zc in enumerate(zs):
        pk = group("panel_%d" % (k + 1), pan, (0, -0.04, zc), default="up", spot="panel_%d" % (k + 1))
        box(pk, (1.2, 0.04, 0.42), (0, 0, 0), "wainscot", variant="up", bevel=0.015)
        box(pk, (1.0, 0.02, 0.3), (0, -0.025, 0), "wainscot", variant="up", bevel=0.02)
        sphere(pk, 0.03, (0, -0.04, 0), "brass", variant="up")
        if k == len(zs) - 1:
            # The top panel caught tipping forward about its lower edge, for the look at the fall.
            tip = 35.0
            tip_s, tip_c = math.sin(math.radians(tip)), math.cos(math.radians(tip))

            def tipped(y, z):
                return (0, y * tip_c - (z + 0.21) * tip_s, y * tip_s + (z + 0.21) * tip_c - 0.21)

            box(pk, (1.2, 0.04, 0.42), tipped(0, 0), "wainscot", rot=(tip, 0, 0), variant="tipping", bevel=0.015)
            box(pk, (1.0, 0.02, 0.3), tipped(-0.025, 0), "wainscot", rot=(tip, 0, 0), variant="tipping", bevel=0.02)
            sphere(pk, 0.03, tipped(-0.04, 0), "brass", variant="tipping")
    prop = group("panels_prop", pan, (0, -0.07, 1.11))
    box(prop, (1.2, 0.04, 2.15), (0, 0, 0), "wainscot", bevel=0.015)
    for zc in zs:
        box(prop, (1.0, 0.02, 0.3), (0, -0.025, zc - 1.11), "wainscot", bevel=0.02)
        sphere(prop, 0.03, (0, -0.04, zc - 1.11), "brass")
    # Fallen, the five panels lean in a stack against the alcove's back under the cabinet,
    # clear of the trapdoor in front of it.
    fallen = group("alcove_floor", pan, (0, 0.3, 0.0), variant="gone|falling")
    for k in range(5):
        box(fallen, (1.1, 0.04, 0.42), (0.015 * k, 0.05 - 0.06 * k, 0.205), "wainscot", rot=(-12, 0, 2 * k - 4))
    # The alcove behind: a shallow stone recess with the cabinet and the sealed keyhole.
    al = placed("alcove", "west", -1.25, 0, -0.5, spot=False)
    box(al, (1.3, 0.05, 2.25), (0, 0.0, 1.125), "stone_block", bevel=0)
    for sx in (-1, 1):
        box(al, (0.05, 0.5, 2.25), (sx * 0.65, -0.25, 1.125), "stone_block", bevel=0)
    box(al, (1.3, 0.5, 0.05), (0, -0.25, 2.25), "stone_block", bevel=0)
    cab = group("cabinet", al, (0, -0.08, 1.2), default="shut")
    box(cab, (0.7, 0.1, 0.8), (0, 0, 0), "iron", bevel=0.01)
    crest = group("cabinet_crest", cab, (0, -0.07, 0.3))
    for k in range(4):
        clues.season_sign(crest, clues.SEASONS[k], ((k - 1.5) * 0.135, 0, 0))
    box(cab, (0.6, 0.03, 0.62), (0, -0.06, -0.05), "steel", variant="shut", bevel=0.01)
    # Wide-set wheels and the pull's big ring hanging under their middle: each its own place to tap.
    f.dial_row(cab, "cabinet", 4, (0.0, -0.08, 0.02), 0.135, r=0.042, pull_below=True)
    box(cab, (0.6, 0.03, 0.62), (-0.32, -0.36, -0.05), "steel", rot=(0, 0, 80), variant="open", bevel=0.01)
    # The cabinet is solid iron: open, its lining lies just proud of the front, framed by
    # lips as deep as the door, so the inside shows from the room and can be tapped.
    inside = group("cabinet_inside", cab, (0, -0.02, -0.05), variant="open")
    box(inside, (0.58, 0.006, 0.6), (0, -0.035, 0), "velvet_green", bevel=0)
    cyl(inside, 0.015, 0.5, (0, -0.06, 0), "iron", rot=(0, 90, 0))
    for sx in (-1, 1):
        box(inside, (0.02, 0.04, 0.62), (sx * 0.3, -0.05, 0), "iron", bevel=0.004)
        box(inside, (0.62, 0.04, 0.02), (0, -0.05, sx * 0.31), "iron", bevel=0.004)
    kh = group("panel_keyhole", al, (0, -0.03, 0.5))
    box(kh, (0.1, 0.02, 0.16), (0, 0, 0), "brass", bevel=0.008)
    cyl(kh, 0.03, 0.02, (0, -0.015, 0.0), "wax_seal", rot=(90, 0, 0))

    sh = placed("shelf", "west", 0.25, 0, 0.25, default="barred")
    f.carcass(sh, 1.2, 0.45, 2.2, "walnut", hollow=True)
    import random
    rng = random.Random(3)
    for i, zc in enumerate((1.6, 1.95)):
        box(sh, (1.12, 0.42, 0.025), (0, -0.02, zc), "oak", bevel=0.004)
        f.books(sh, -0.54, -0.05, zc + 0.012, 1.08, height=0.28 if i == 0 else 0.2, rng=rng)
    books = group("shelf_books", sh, (0.35, -0.05, 1.3))
    box(sh, (1.12, 0.42, 0.025), (0, -0.02, 1.15), "oak", bevel=0.004)
    f.books(books, -0.25, 0, -0.138, 0.45, height=0.26, rng=rng)
    comp = group("shelf_compartment", sh, (-0.3, -0.2, 1.3), default="shut")
    box(comp, (0.5, 0.03, 0.26), (0, 0, 0), "walnut", variant="shut", bevel=0.01)
    box(comp, (0.48, 0.2, 0.24), (0, 0.1, 0), "velvet_red", variant="open")
    bundle = group("letters_bundle", comp, (0, 0.05, -0.08), variant="open")
    for k in range(4):
        box(bundle, (0.22, 0.14, 0.012), (0, 0, k * 0.013), "paper", rot=(0, 0, 4 * k), bevel=0.001)
    cyl(bundle, 0.004, 0.16, (0, 0, 0.03), "red_ink", rot=(90, 0, 0))
    slot = group("shelf_slot", sh, (-0.3, -0.24, 1.45), default="torch")
    box(slot, (0.3, 0.02, 0.05), (0, 0, 0), "brass", bevel=0.006)
    box(slot, (0.22, 0.025, 0.015), (0, -0.004, 0), "black", bevel=0)
    torch = items.pocket_torch(sh, (-0.32, -0.29, 1.41), spot="pocket_torch")
    torch.scale = (1.5, 1.5, 1.5)
    torch.rotation_euler[2] = math.radians(-25)
    sso = group("shelf_socket", sh, (0.0, -0.24, 1.36), default="empty")
    box(sso, (0.1, 0.02, 0.1), (0, 0, 0), "brass", bevel=0.006)
    cyl(sso, 0.012, 0.03, (0, -0.01, 0), "black", rot=(90, 0, 0), verts=12, variant="empty")
    items.key_shank(sso, "shelf_shank", (0, -0.06, 0), "whole", spot=False, variant="shank", upright=True)
    glass = group("shelf_glass", sh, (0, -0.24, 1.78))
    for sx in (-1, 1):
        box(glass, (0.55, 0.015, 0.6), (sx * 0.28, 0, 0), "glass", bevel=0)
        box(glass, (0.56, 0.02, 0.03), (sx * 0.28, -0.003, 0.3), "walnut")
        box(glass, (0.56, 0.02, 0.03), (sx * 0.28, -0.003, -0.3), "walnut")
    lower = group("shelf_lower", sh, (0, -0.24, 0.55), default="shut")
    for sx in (-1, 1):
        box(lower, (0.56, 0.03, 0.8), (sx * 0.29, 0, 0), "walnut", bevel=0.012)
        box(lower, (0.42, 0.02, 0.6), (sx * 0.29, -0.018, 0), "walnut", bevel=0.015)
    lk = group("shelf_keyhole", lower, (0.0, -0.03, 0.1))
    box(lk, (0.07, 0.02, 0.12), (0, 0, 0), "brass", bevel=0.005)
    cyl(lk, 0.024, 0.02, (0, -0.012, 0.0), "wax_seal", rot=(90, 0, 0))
    bar = placed("shelf_bar", "west", 0.25, 1.2, 0.0)
    box(bar, (1.4, 0.08, 0.1), (0, 0.0, 0), "oak", rot=(0, 8, 0), bevel=0.015)
    for sx in (-0.6, 0.6):
        cyl(bar, 0.02, 0.06, (sx, -0.05, -0.08 * sx / 0.6 * 0.14), "iron", rot=(90, 0, 0))

    mir = placed("mirror", "west", 1.2, 0.0, 0.05, default="dark")
    box(mir, (0.7, 0.06, 1.8), (0, 0, 0.9), "brass", bevel=0.02)
    frame = group("mirror_frame", mir, (0, -0.035, 1.78))
    sphere(frame, 0.06, (0, 0, 0), "brass", scale=(1, 0.4, 1))
    for variant, mat in (("dark", "mirror_dark"), ("lit", "mirror_lit")):
        g = group("mirror_glass" if variant == "dark" else "mirror_glass_lit", mir, (0, -0.035, 0.9),
                  variant=variant, spot="mirror_glass")
        box(g, (0.58, 0.01, 1.66), (0, 0, 0), mat, bevel=0)
    catch = group("mirror_catch", mir, (0.12, -0.05, 1.05), variant="lit")
    box(catch, (0.06, 0.01, 0.1), (0, 0, 0), "brass", bevel=0.004)
    cyl(catch, 0.002, 0.5, (-0.2, 0.0, 0.0), "steel", rot=(0, 90, 0))
    glow = group("mirror_candle", mir, (-0.1, -0.2, 0.55), spot=False, variant="lit")
    items.candle(glow, (0, 0, 0), "lit", spot=False)

    st = placed("statue", "west", 1.85, 0, 0.35, default="waiting")
    cyl(st, 0.2, 0.8, (0, 0, 0.4), "marble", verts=6)
    base = group("statue_base", st, (0, -0.17, 0.3))
    box(base, (0.2, 0.01, 0.05), (0, 0, 0), "stone", bevel=0.003)
    cyl(st, 0.24, 0.06, (0, 0, 0.83), "marble", verts=6)
    sphere(st, 0.15, (0, 0, 1.05), "stone", scale=(1, 0.85, 1.3))
    head = group("statue_head", st, (0, 0, 1.32))
    sphere(head, 0.11, (0, 0, 0), "stone", scale=(1.1, 1, 0.9))
    for sx in (-1, 1):
        prism(head, [(-0.025, 0), (0.025, 0), (0, 0.06)], 0.03, (sx * 0.06, 0, 0.1), "stone", rot=(90, 0, 0))
        sphere(head, 0.024, (sx * 0.04, -0.095, 0.02), "glow_blue", variant="answered")
        sphere(st, 0.08, (sx * 0.12, 0, 1.05), "stone", scale=(0.4, 0.9, 1.4))
    cyl(st, 0.05, 0.02, (0, -0.13, 1.05), "black", rot=(90, 0, 0), variant="waiting")
    items.medallion(st, (0, -0.135, 1.05), (90, 0, 0), "finished", variant="answered", spot=False)
    plinth = group("plinth_dial", st, (0, -0.2, 0.68), variant="answered")
    box(plinth, (0.48, 0.02, 0.3), (0, 0.02, -0.05), "black", bevel=0)
    f.dial_row(plinth, "plinth_dial", 5, (0.0, -0.005, 0.03), 0.085, r=0.028, pull_below=True)
    box(st, (0.5, 0.03, 0.32), (0, -0.19, 0.63), "marble", variant="waiting", bevel=0.01)
    eyes = placed("statue_eyes", "west", 1.85, 0, 0.35)
    for sx in (-1, 1):
        sphere(eyes, 0.026, (sx * 0.04, -0.1, 1.34), "stone")

    sam = placed("sampler", "west", 1.85, 1.85, 0.03)
    clues.sampler(sam, locks["Veskbox5Answer"])

    td = group("trapdoor", None, (-1.7, -0.8, 0.0), (0, 0, 90), default="bolted")
    # A dark timber frame flush with the boards: a polished metal rim mirrored the lamps as
    # a bright streak across every floor.
    box(td, (0.9, 0.9, 0.012), (0, 0, 0.001), "walnut", bevel=0.005)
    lid = group("trapdoor_lid", td, (0, 0, 0), default="shut")
    shut = group("trapdoor_lid_shut", lid, (0, 0, 0), spot=False, variant="shut")
    for i in range(5):
        box(shut, (0.16, 0.82, 0.03), (-0.34 + i * 0.17, 0, 0.012), "oak", bevel=0.005)
    for sy in (-1, 1):
        box(shut, (0.6, 0.05, 0.006), (-0.12, sy * 0.28, 0.03), "black", bevel=0.002)
    torus(shut, 0.05, 0.01, (0.0, -0.25, 0.03), "iron")
    opened = group("trapdoor_lid_open", lid, (0, 0.42, 0), (-100, 0, 0), spot=False, variant="open")
    for i in range(5):
        box(opened, (0.16, 0.82, 0.03), (-0.34 + i * 0.17, -0.41, 0.012), "oak", bevel=0.005)
    box(td, (0.82, 0.82, 0.004), (0, 0, -0.01), "black", variant="ladder", bevel=0)
    bolt = group("trapdoor_bolt", td, (0.42, 0.0, 0.02))
    # A stout bolt with a brass knob in a keeper on the frame: drawn back, it leaves the
    # keeper empty, which reads from across the room.
    box(bolt, (0.05, 0.09, 0.05), (-0.06, 0, 0.025), "iron", variant="bolted|unbolted", bevel=0.006)
    for variant, dx in (("bolted", 0.0), ("unbolted", 0.16), ("ladder", 0.16)):
        cyl(bolt, 0.024, 0.26, (dx, 0, 0.025), "iron", rot=(0, 90, 0), variant=variant)
        sphere(bolt, 0.035, (dx + 0.1, 0, 0.07), "brass", variant=variant)
    ladder = group("ladder", td, (0, 0, 0), variant="ladder")
    # The stiles stand well above the boards, a handhold that shows the way down.
    for sx in (-1, 1):
        box(ladder, (0.05, 0.05, 3.3), (sx * 0.22, 0.28, -1.05), "oak")
    # The iron guides stay in the hatch while the ladder (a prop of its own) slides down them.
    rails = group("ladder_rails", td, (0, 0.28, 0), variant="ladder")
    for sx in (-1, 1):
        box(rails, (0.04, 0.1, 0.5), (sx * 0.275, 0, -0.19), "iron", bevel=0.005)
    for k in range(-2, 9):
        cyl(ladder, 0.014, 0.44, (0, 0.28, -0.15 - k * 0.28), "oak", rot=(0, 90, 0))


def build(locks):
    north(locks)
    east(locks)
    south(locks)
    west(locks)

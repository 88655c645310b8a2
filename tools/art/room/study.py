"""The study: architecture, lights and the four walls, the cellar and passage below.

`build(locks)` makes the whole model; the walls' pieces live in walls.py and below.py.
"""
import math

import bpy

import below
import furniture as f
import outside
import walls
from lib import box, cyl, detail, group, prism, sphere, torus
from place import HALF_D, HALF_W, H, W, D, WALL_ROT, at

OPENINGS = {
    "north": [(-1.95, -0.95, 0.0, 2.15)],       # exit door
    "east": [(-0.75, 0.45, 0.95, 2.25)],        # window
    "south": [],
    "west": [(-1.9, -0.6, 0.0, 2.25)],          # the alcove behind the panels
}


def wall_face(g, w, h, openings=()):
    """A wall face (local x along, z up, front at y = 0) with wainscot, dado rail, picture
    rail and skirting, cut around OPENINGS: (x0, x1, z0, z1) rectangles."""
    xs = sorted({-w / 2, w / 2} | {o[0] for o in openings} | {o[1] for o in openings})
    for x0, x1 in zip(xs, xs[1:]):
        cx = (x0 + x1) / 2
        holes = [o for o in openings if o[0] <= cx <= o[1]]
        zs = [0.0] + [v for o in holes for v in (o[2], o[3])] + [h]
        for z0, z1 in zip(zs[::2], zs[1::2]):
            if z1 - z0 < 1e-3:
                continue
            box(g, (x1 - x0, 0.1, z1 - z0), (cx, 0.05, (z0 + z1) / 2), "plaster", bevel=0)
            lo, hi = max(z0, 0.0), min(z1, 0.95)
            if hi > lo:
                box(g, (x1 - x0, 0.02, hi - lo), (cx, -0.01, (lo + hi) / 2), "wainscot", bevel=0)
            for zr, t, hgt in ((0.95, 0.04, 0.05), (2.3, 0.03, 0.04), (0.06, 0.03, 0.12)):
                if z0 <= zr <= z1:
                    box(g, (x1 - x0, t, hgt), (cx, -t / 2 - 0.01, zr), "walnut", bevel=0.006)
            if hi - lo > 0.5:
                n = max(1, int((x1 - x0) / 0.55))
                pw = (x1 - x0) / n
                for i in range(n):
                    box(g, (pw - 0.12, 0.015, 0.55), (x0 + pw * (i + 0.5), -0.025, 0.52), "wainscot", bevel=0.01)
            # A damask stripe on the plaster above the dado.
            if z1 > 1.0:
                n = max(1, int((x1 - x0) / 0.3))
                for i in range(n):
                    box(g, (0.012, 0.004, min(z1, 2.28) - max(z0, 0.98)),
                        (x0 + (x1 - x0) * (i + 0.5) / n, -0.002, (min(z1, 2.28) + max(z0, 0.98)) / 2),
                        "plaster_dark", bevel=0)
    box(g, (w, 0.08, 0.1), (0, -0.04, h - 0.05), "walnut", bevel=0.015)
    box(g, (w, 0.12, 0.04), (0, -0.06, h - 0.12), "walnut", bevel=0.01)


def comet(g, head):
    """The comet painted on the ceiling by the door: a gilt head and a tail that streams
    out along the bay between two beams, parallel to the north wall, so that from the room
    it is seen side-on as a painting, never end-on like a shade."""
    c = group("ceiling_comet", g, head, (0, 0, -90), spot=False)
    sphere(c, 0.08, (0, 0, 0), "comet_paint", scale=(1, 1, 0.04))
    sphere(c, 0.12, (0, -0.03, 0.001), "tail_paint", scale=(1, 1, 0.03))
    # Gilt paint, not a light: from below and aslant it must read as the ceiling's picture.
    for k, (w, length, mat) in enumerate(((0.1, 0.45, "comet_paint"), (0.2, 0.6, "tail_paint"),
                                          (0.3, 0.66, "tail_paint"))):
        prism(c, [(-0.035, 0), (0.035, 0), (w / 2 + 0.03 * k, -length), (-w / 2 + 0.04 * k, -length)], 0.001,
              (0, 0, 0.0003 * (k + 1)), mat)


def architecture():
    for wall in WALL_ROT:
        span = W if wall in ("north", "south") else D
        loc, r = at(wall, 0, 0, 0)
        g = group("wall_" + wall, None, loc, r, spot=False)
        wall_face(g, span, H, OPENINGS[wall])
    floor = group("floor", spot=False)
    # Boards built lengthwise along their own x, so the grain runs down each board.
    for i in range(int(W / 0.18) + 1):
        box(floor, (D, 0.178, 0.02), (-HALF_W + 0.09 + i * 0.18, 0, -0.01), "floor", rot=(0, 0, 90), bevel=0.002)
    # The sub-floor: no cellar light leaks up between the boards.
    box(floor, (W, D, 0.02), (0, 0, -0.035), "black", bevel=0)
    floorboards = detail("floorboards", floor, (-0.9, -0.5, 0.0), 0.25)
    floorboards["radius"] = 0.3
    ceiling = group("ceiling_stars", None, (0, 0, 0))
    box(ceiling, (W, D, 0.05), (0, 0, H + 0.025), "ceiling", bevel=0)
    import random
    rng = random.Random(11)
    for _ in range(60):
        sphere(ceiling, 0.012, (rng.uniform(-HALF_W, HALF_W), rng.uniform(-HALF_D, HALF_D), H - 0.001), "star_paint")
    for i in range(5):
        box(ceiling, (0.14, D, 0.16), (-1.8 + i * 0.9, 0, H - 0.08), "beam", bevel=0.02)
    # In the bay beside the chandelier's, so the chandelier does not hide it from the room.
    comet(ceiling, (-0.17, 1.75, H - 0.003))
    # The rug lies by the west wall, in that wall's view, not across every foreground.
    rug = group("rug", None, (-0.9, 0.4, 0), (0, 0, 90))
    box(rug, (1.4, 0.95, 0.012), (0, 0, 0.006), "rug", bevel=0.004)
    box(rug, (1.5, 1.05, 0.008), (0, 0, 0.004), "velvet_green", bevel=0.002)
    # Its border: sixteen owls (rounds) and sixteen stars along the long sides.
    for k in range(16):
        x = -0.63 + 0.084 * k
        for sy in (-1, 1):
            sphere(rug, 0.017, (x, sy * 0.5, 0.013), "brass" if k % 2 else "linen", scale=(1, 1, 0.1))
    detail("rug_corner", rug, (0.6, -0.4, 0.02), 0.15)
    carpet()


def carpet():
    """The big carpet in the middle of the room: a deep blue field, a madder border between
    ochre bands and a medallion, so the foreground of every wall's view is a rug, not boards."""
    c = group("carpet", None, (0.75, -0.1, 0), spot=False)
    box(c, (2.3, 1.7, 0.01), (0, 0, 0.005), "carpet_border", bevel=0.003)
    box(c, (1.9, 1.3, 0.002), (0, 0, 0.011), "carpet_ochre", bevel=0)
    box(c, (1.8, 1.2, 0.002), (0, 0, 0.012), "carpet_field", bevel=0)
    diamond = lambda rx, ry: [(rx, 0), (0, ry), (-rx, 0), (0, -ry)]
    prism(c, diamond(0.46, 0.32), 0.002, (0, 0, 0.0135), "carpet_ochre")
    prism(c, diamond(0.42, 0.29), 0.002, (0, 0, 0.0145), "carpet_border")
    prism(c, diamond(0.12, 0.08), 0.002, (0, 0, 0.0155), "carpet_ochre")
    for sx in (-1, 1):
        for sy in (-1, 1):
            prism(c, [(0, 0), (-sx * 0.18, 0), (0, -sy * 0.13)], 0.002, (sx * 0.9, sy * 0.6, 0.0135), "carpet_ochre")
    # Fringes at the two short ends.
    for sx in (-1, 1):
        for k in range(34):
            box(c, (0.05, 0.008, 0.003), (sx * 1.175, -0.82 + k * 0.05, 0.002), "linen", bevel=0)


def lights():
    # Night: what the lamps leave unlit falls into a cold, dim blue.
    world = bpy.data.worlds.new("world")
    world.use_nodes = True
    bg = world.node_tree.nodes["Background"]
    bg.inputs["Color"].default_value = (0.016, 0.019, 0.032, 1)
    bg.inputs["Strength"].default_value = 1.0
    bpy.context.scene.world = world

    def light(name, kind, loc, energy, colour, size=0.5, rot=(0, 0, 0), shadow=True, spot=None, reach=5.0):
        ld = bpy.data.lights.new(name, kind)
        ld.energy = energy
        ld.color = colour
        ld.use_shadow = shadow
        # A light ends where its space ends: the studio, the cellar and the hall do not
        # light (or cast shadow maps into) one another.
        ld.use_custom_distance = True
        ld.cutoff_distance = reach
        if kind == "AREA":
            ld.size = size
        else:
            ld.shadow_soft_size = size
        if kind == "SPOT":
            ld.spot_size = math.radians(spot)
            ld.spot_blend = 0.6
        ob = bpy.data.objects.new(name, ld)
        ob.location = loc
        ob.rotation_euler = tuple(math.radians(a) for a in rot)
        bpy.context.scene.collection.objects.link(ob)
        return ob

    warm = (1.0, 0.72, 0.45)
    # The chandelier hangs towards the west wall, out of the other walls' frames.
    chand = group("chandelier", None, (-1.2, 0.3, H), spot=True)
    chain = group("chandelier_chain", chand, (0, 0, 0))
    cyl(chain, 0.008, 0.2, (0, 0, -0.1), "iron")
    torus(chand, 0.32, 0.018, (0, 0, -0.3), "brass")
    sphere(chand, 0.06, (0, 0, -0.25), "brass")
    for k in range(6):
        a = 2 * math.pi * k / 6
        box(chand, (0.3, 0.012, 0.012), (0.16 * math.cos(a), 0.16 * math.sin(a), -0.28), "brass",
            rot=(0, 0, math.degrees(a)), bevel=0)
        f.candle(chand, 0.32 * math.cos(a), 0.32 * math.sin(a), -0.29, h=0.08)
    candle = (1.0, 0.52, 0.22)
    light("chandelier_light", "POINT", (-1.2, 0.3, 2.2), 22, warm, size=0.3)
    # A low, shadowless fill so the far corners stay readable without flattening the pools.
    light("fill_room", "AREA", (0.0, 0.0, 2.4), 26, (1.0, 0.78, 0.6), size=3.5, shadow=False, reach=4.0)
    # The pools of candle and lamp light, one by each wall's working place.
    for name, loc, energy in (("candle_glow_n", (0.97, 1.75, 1.05), 22),   # console candle
                              ("candle_glow_e", (2.0, -0.53, 1.12), 20),   # sideboard candle
                              ("desk_lamp", (0.5, -1.82, 1.1), 26),      # desk candle
                              ("candle_glow_w", (-1.85, 1.05, 1.25), 14)):  # by the mirror
        light(name, "POINT", loc, energy, candle, size=0.06, reach=3.5)
    # A second candle at the sideboard's south end, behind the tray: box 4, drawer 1, the
    # tray and the stove beside it are worked on in its light.
    side = group("sideboard_candle", None, (2.2, -1.42, 0.82), spot=False)
    f.candle(side, 0, 0, 0, h=0.16)
    light("candle_glow_se", "POINT", (2.2, -1.42, 1.03), 7, candle, size=0.04, reach=1.6)
    # Snow light: the moon on the snow outside throws the window onto the floor.
    light("snow_light", "AREA", (HALF_W + 0.6, 0.15, 1.6), 60, (0.5, 0.62, 1.0), size=1.2, rot=(0, 90, 0))
    # The moon stands high (50 degrees) and far, so the window falls on the floor as one
    # short patch near the wall, not a long streak across the room; a small source keeps its
    # edge clean at few samples.
    light("moon", "SPOT", (HALF_W + 3.86, 0.15, 6.2), 380, (0.55, 0.68, 1.0), size=0.2, rot=(0, 40, 0), spot=26,
          reach=10.0)
    # Faint glows inside the cupboard and the alcove, so their insides read once they open.
    light("cupboard_glow", "POINT", (-1.75, -1.1, 1.5), 9, candle, size=0.1, reach=1.6)
    # Under the cupboard's upper shelf, over box 2: the box's switches and tray read inside.
    light("cupboard_shelf_glow", "POINT", (-1.85, -1.7, 1.36), 4, candle, size=0.05, reach=1.0)
    light("alcove_glow", "POINT", (-2.4, -1.25, 1.95), 5, candle, size=0.1, reach=1.6)
    # The cellarman's lantern stands on the boards beside the trapdoor: its low pool shows
    # the hatch, its bolt and the rungs below, and dies out before the other walls.
    hatch = group("hatch_lantern", None, (-1.05, -0.3, 0.0), spot=False)
    f.lantern(hatch, 0, 0, 0)
    light("hatch_lamp", "POINT", (-1.05, -0.3, 0.1), 10, candle, size=0.04, reach=2.0)
    light("cellar_light", "POINT", (-1.3, -0.6, -1.22), 70, (1.0, 0.58, 0.3), size=0.05)
    # The lamp's warm pool spread under the cellar's beams, so the bricks, the casks and the
    # floor read warm instead of grey; the study's boards above keep it out of the study.
    light("cellar_pool", "AREA", (-1.4, -0.9, -0.2), 120, (1.0, 0.66, 0.4), size=1.8, reach=2.8)
    # The candle by the cellar door.
    light("cellar_candle_light", "POINT", (-0.3, -2.0, -2.43), 3, candle, size=0.03, reach=1.4)
    # A lantern set down on the passage floor by the drain, so its grate and the water read.
    drain = group("drain_lantern", None, (1.8, -1.42, -2.7), spot=False)
    f.lantern(drain, 0, 0, 0)
    light("drain_lamp", "POINT", (1.8, -1.42, -2.6), 6, candle, size=0.04, reach=1.3)
    light("passage_light", "POINT", (0.6, -1.45, -1.12), 45, (1.0, 0.6, 0.32), size=0.05, reach=4.0)
    # Night sky down the garden stairs: the way out reads as cold light at the top.
    light("stairs_sky", "AREA", (3.3, -1.0, -0.35), 40, (0.55, 0.68, 1.0), size=0.6, rot=(0, -35, 0), reach=3.5)
    light("hall_light", "POINT", (-1.45, HALF_D + 1.2, 1.9), 60, (1.0, 0.75, 0.5), size=0.2)
    light("studio_key", "AREA", (50.6, -0.8, 1.6), 30, (1.0, 0.85, 0.7), size=1.0, rot=(55, 0, 35))
    # The lock symbols stand 2 m in front of the studio table, facing away from its lights.
    light("symbol_light", "AREA", (50.0, -2.9, 1.15), 14, (1.0, 0.92, 0.82), size=1.0, rot=(90, 0, 0), shadow=False,
          reach=1.6)
    light("studio_fill", "AREA", (49.3, -0.6, 1.3), 10, (0.8, 0.85, 1.0), size=1.2, rot=(60, 0, -45), shadow=False)


def build(locks):
    architecture()
    walls.build(locks)
    below.build(locks)
    lights()
    outside.build(locks)

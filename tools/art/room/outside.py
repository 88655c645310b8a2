"""The house from outside in the snow at night, and the hall the family comes home to: the title and the three endings.

The outside is a set of its own, deep below the study (at SET), so that no view of the
room sees it or reaches its lights, not even one whose rays run out into the night: the house with its gable, stone owl and
chimney, the study window (lit, open or dark), the garden with its fence, gate, trees and
the cellar's hatch, footprints, and the village church under the moon. The hall of the
first ending stands where the study's own hall stands, hidden unless a picture asks for
it (`homecoming=home`, with the study's hall hidden).
"""
import math
import random

import bpy

import walls
from lib import MATERIALS, box, cyl, group, noisy, plain, prism, sphere, torus

SET = (0.0, 0.0, -500.0)
# House (set coordinates: x east, y north): the gable front faces the gate (-y); the
# study window is in the east wall, as it is in the room.
HOUSE_W, HOUSE_D, EAVES, RIDGE = 8.0, 9.0, 6.0, 11.2
STUDY_WINDOW = (HOUSE_W / 2, 3.2, 0.9, 1.3, 1.4)  # x of the wall, y centre, sill z, width, height
GATE = (6.5, -11.0)
CHURCH = (22.0, -28.0)
HATCH = (9.0, 7.5)


def _object_coords(mat, scale_node_type="ShaderNodeTexNoise"):
    """Lay MAT's noise by object coordinates (metres), so large pieces keep a fine grain."""
    nt = mat.node_tree
    coord = nt.nodes.new("ShaderNodeTexCoord")
    for node in nt.nodes:
        if node.bl_idname == scale_node_type:
            nt.links.new(coord.outputs["Object"], node.inputs["Vector"])


def _sky_dome(name):
    """Night sky: deep blue overhead, a paler band above the horizon where the snow glows."""
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nt = mat.node_tree
    nt.nodes.clear()
    out = nt.nodes.new("ShaderNodeOutputMaterial")
    emit = nt.nodes.new("ShaderNodeEmission")
    coord = nt.nodes.new("ShaderNodeTexCoord")
    sep = nt.nodes.new("ShaderNodeSeparateXYZ")
    nt.links.new(coord.outputs["Object"], sep.inputs["Vector"])
    ramp = nt.nodes.new("ShaderNodeValToRGB")
    rng = nt.nodes.new("ShaderNodeMapRange")
    rng.inputs["From Min"].default_value = -5.0
    rng.inputs["From Max"].default_value = 60.0
    nt.links.new(sep.outputs["Z"], rng.inputs["Value"])
    nt.links.new(rng.outputs["Result"], ramp.inputs["Fac"])
    els = ramp.color_ramp.elements
    els[0].position, els[0].color = 0.0, (0.06, 0.08, 0.15, 1)
    els[1].position, els[1].color = 0.45, (0.008, 0.012, 0.035, 1)
    nt.links.new(ramp.outputs["Color"], emit.inputs["Color"])
    emit.inputs["Strength"].default_value = 1.0
    nt.links.new(emit.outputs["Emission"], out.inputs["Surface"])
    return mat


def materials():
    m = MATERIALS
    m["snow"] = noisy("snow", (0.66, 0.72, 0.84), (0.80, 0.84, 0.92), scale=0.8, rough=0.75, bump=0.08,
                      specular=0.35)
    _object_coords(m["snow"])
    m["snow_dent"] = plain("snow_dent", (0.18, 0.23, 0.38), rough=0.9)
    m["house_render"] = noisy("house_render", (0.30, 0.27, 0.23), (0.38, 0.34, 0.28), scale=0.7, rough=0.95,
                              bump=0.05)
    _object_coords(m["house_render"])
    m["slate"] = noisy("slate", (0.035, 0.04, 0.05), (0.06, 0.065, 0.075), scale=2.0, rough=0.7, bump=0.05)
    m["bark"] = noisy("bark", (0.035, 0.028, 0.022), (0.07, 0.055, 0.04), scale=6.0, rough=0.95, bump=0.2)
    m["hedge"] = noisy("hedge", (0.01, 0.035, 0.02), (0.025, 0.06, 0.03), scale=3.0, rough=0.95, bump=0.3)
    m["frame_paint"] = plain("frame_paint", (0.55, 0.55, 0.5), rough=0.6)
    m["pane_night"] = plain("pane_night", (0.015, 0.02, 0.035), rough=0.15, metal=0.3)
    m["light_pool"] = plain("light_pool", (1.0, 0.72, 0.4), emit=0.15, alpha=0.15)
    m["moon"] = plain("moon", (0.85, 0.9, 1.0), emit=6.0)
    m["star"] = plain("star", (0.8, 0.85, 1.0), emit=8.0)
    m["skin"] = plain("skin", (0.62, 0.42, 0.32), rough=0.7)
    m["coat_blue"] = noisy("coat_blue", (0.05, 0.07, 0.14), (0.08, 0.1, 0.18), scale=40, rough=1.0, bump=0.1)
    m["coat_green"] = noisy("coat_green", (0.05, 0.12, 0.07), (0.08, 0.16, 0.1), scale=40, rough=1.0, bump=0.1)
    m["sky_dome"] = _sky_dome("sky_dome")


def light(name, kind, loc, energy, colour, size, reach, rot=(0, 0, 0), spot=None, shadow=True):
    """A light of the set; its reach ends within the set, so the study never sees it."""
    ld = bpy.data.lights.new(name, kind)
    ld.energy, ld.color, ld.use_shadow = energy, colour, shadow
    ld.use_custom_distance, ld.cutoff_distance = True, reach
    if kind == "AREA":
        ld.size = size
    else:
        ld.shadow_soft_size = size
    if kind == "SPOT":
        ld.spot_size, ld.spot_blend = math.radians(spot), 0.3
    ob = bpy.data.objects.new(name, ld)
    ob.location = loc
    ob.rotation_euler = tuple(math.radians(a) for a in rot)
    bpy.context.scene.collection.objects.link(ob)
    return ob


def aim(ob, target):
    from mathutils import Vector
    ob.rotation_euler = (Vector(target) - ob.location).to_track_quat("-Z", "Y").to_euler()


def at_set(p):
    return (SET[0] + p[0], SET[1] + p[1], SET[2] + p[2])


# ---- the house ----------------------------------------------------------------------

def slope(g, length, width, thick, foot, top, mat):
    """A flat slab from FOOT to TOP (x, z) running WIDTH along y: a roof pitch."""
    dx, dz = top[0] - foot[0], top[1] - foot[1]
    ang = math.degrees(math.atan2(dz, dx))
    cx, cz = (foot[0] + top[0]) / 2, (foot[1] + top[1]) / 2
    box(g, (length, width, thick), (cx, HOUSE_D / 2, cz), mat, rot=(0, -ang, 0), bevel=0)


def roof(g):
    half = HOUSE_W / 2 + 0.35
    rise = RIDGE - EAVES
    length = math.hypot(half, rise) + 0.5
    n = math.hypot(half, rise)
    for sx in (-1, 1):
        foot, top = (sx * half, EAVES - 0.3), (0.0, RIDGE)
        # The slates, then the snow lying on them, lifted along the pitch's normal.
        nx, nz = sx * rise / n, half / n
        slope(g, length, HOUSE_D + 0.8, 0.22, (foot[0], foot[1]), top, "slate")
        slope(g, length - 0.2, HOUSE_D + 0.7, 0.2, (foot[0] + nx * 0.18, foot[1] + nz * 0.18),
              (top[0] + nx * 0.18, top[1] + nz * 0.18), "snow")
    # The gable: the front wall's triangle under the pitches, and the back one.
    for y in (0.0, HOUSE_D):
        prism(g, [(-HOUSE_W / 2, 0), (HOUSE_W / 2, 0), (0, RIDGE - EAVES - 0.15)], 0.3,
              (0, y + (0.15 if y == 0 else -0.15), EAVES), "house_render", rot=(90, 0, 0))
    # Barge boards along the front pitches, dark against the snow.
    for sx in (-1, 1):
        ang = math.degrees(math.atan2(rise, half))
        box(g, (length, 0.08, 0.28), (sx * half / 2, -0.42, EAVES - 0.15 + rise / 2 + 0.05), "beam",
            rot=(0, sx * ang, 0), bevel=0.01)
    chimney = group("outside_chimney", g, (2.2, 6.2, 0), spot=False)
    box(chimney, (0.9, 0.9, 4.2), (0, 0, RIDGE - 1.4), "stone_block", bevel=0.02)
    box(chimney, (1.1, 1.1, 0.18), (0, 0, RIDGE + 0.75), "stone", bevel=0.02)
    box(chimney, (1.08, 1.08, 0.12), (0, 0, RIDGE + 0.9), "snow", bevel=0.04)
    for sx in (-1, 1):
        cyl(chimney, 0.13, 0.5, (sx * 0.22, 0, RIDGE + 1.15), "brick", verts=16)


def stone_owl(g, loc, s=1.0):
    """The stone owl on the gable's peak: a body, a round head with ear tufts, big eyes."""
    owl = group("outside_owl", g, loc, spot=False)
    box(owl, (0.7 * s, 0.6 * s, 0.2 * s), (0, 0, 0.1 * s), "stone", bevel=0.03)
    sphere(owl, 0.32 * s, (0, 0, 0.55 * s), "stone", scale=(1, 0.85, 1.25))
    sphere(owl, 0.26 * s, (0, 0, 1.05 * s), "stone", scale=(1.05, 0.9, 0.9))
    for sx in (-1, 1):
        prism(owl, [(-0.08 * s, 0), (0.08 * s, 0), (0.03 * s, 0.22 * s)], 0.1 * s,
              (sx * 0.16 * s, 0, 1.2 * s), "stone", rot=(90, 0, sx * -15))
        sphere(owl, 0.085 * s, (sx * 0.1 * s, -0.2 * s, 1.08 * s), "limewash_old", scale=(1, 0.5, 1))
        sphere(owl, 0.04 * s, (sx * 0.1 * s, -0.24 * s, 1.08 * s), "black", scale=(1, 0.5, 1))
        sphere(owl, 0.14 * s, (sx * 0.27 * s, 0.0, 0.55 * s), "stone", scale=(0.5, 0.8, 1.3))
    prism(owl, [(-0.04 * s, 0), (0.04 * s, 0), (0, -0.1 * s)], 0.06 * s, (0, -0.23 * s, 0.98 * s), "stone",
          rot=(90, 0, 0))
    # Snow on its head and shoulders.
    sphere(owl, 0.22 * s, (0, 0.02, 1.22 * s), "snow", scale=(1.1, 0.85, 0.35))
    return owl


def window(g, face, along, sill, w, h, pane="pane_night", glow=False):
    """A sash window with a painted frame and a stone sill on a wall's outer face. FACE is
    "front" (-y face) or "east" (+x face); ALONG runs along that face."""
    def put(size, off, ax, z, mat, bevel=0.01):
        # (size along the face, out of it, up), OFF out from the face, AX along it.
        if face == "front":
            box(g, (size[0], size[1], size[2]), (ax, -off, z), mat, bevel=bevel)
        else:
            box(g, (size[1], size[0], size[2]), (HOUSE_W / 2 + off, ax, z), mat, bevel=bevel)
    put((w, 0.06, h), 0.0, along, sill + h / 2, pane, bevel=0)
    for sx in (-1, 1):
        put((0.09, 0.1, h + 0.1), 0.02, along + sx * (w / 2 + 0.02), sill + h / 2, "frame_paint")
    put((w + 0.14, 0.1, 0.09), 0.02, along, sill + h + 0.02, "frame_paint")
    put((0.05, 0.08, h), 0.02, along, sill + h / 2, "frame_paint")
    put((w, 0.08, 0.05), 0.02, along, sill + h * 0.55, "frame_paint")
    put((w + 0.3, 0.22, 0.08), 0.08, along, sill - 0.04, "stone", bevel=0.015)
    put((w + 0.26, 0.2, 0.05), 0.09, along, sill + 0.02, "snow", bevel=0.02)
    # Shutters folded back against the wall, each side.
    for sx in (-1, 1):
        put((w / 2, 0.05, h + 0.05), 0.03, along + sx * (w * 0.75 + 0.08), sill + h / 2, "red_wood")


def study_window(g):
    """The study's window in the east wall: "lit" (curtains drawn back, lamp light),
    "open" (the sashes swung in, the lit study behind, a curtain out over the sill) or
    "dark" (everyone gone)."""
    x, yc, sill, w, h = STUDY_WINDOW
    sw = group("outside_study_window", g, (0, 0, 0), default="lit", spot=False)
    lit = group("outside_study_lit", sw, variant="lit", spot=False)
    window(lit, "east", yc, sill, w, h, pane="window_lit")
    dark = group("outside_study_dark", sw, variant="dark", spot=False)
    window(dark, "east", yc, sill, w, h)
    opened = group("outside_study_open", sw, variant="open", spot=False)
    for sx in (-1, 1):
        box(opened, (0.1, 0.09, h + 0.1), (x + 0.02, yc + sx * (w / 2 + 0.02), sill + h / 2), "frame_paint",
            bevel=0.01)
        # The sashes swung into the room, seen edge-on through the opening.
        box(opened, (w / 2, 0.04, h), (x - 0.45, yc + sx * (w / 2 - 0.05), sill + h / 2), "glass",
            rot=(0, 0, sx * 80), bevel=0)
        box(opened, (0.22, 0.06, h + 0.05), (x + 0.03, yc + sx * (w * 0.75 + 0.08), sill + h / 2), "red_wood",
            rot=(0, 0, 90), bevel=0.01)
    box(opened, (0.1, w + 0.14, 0.09), (x + 0.02, yc, sill + h + 0.02), "frame_paint", bevel=0.01)
    box(opened, (0.22, w + 0.3, 0.08), (x + 0.08, yc, sill - 0.04), "stone", bevel=0.015)
    # The snow on the sill swept off where someone climbed out.
    for dy in (-0.5, 0.45):
        box(opened, (0.2, 0.22, 0.05), (x + 0.09, yc + dy, sill + 0.02), "snow", bevel=0.02)
    # The curtain blown out over the sill.
    box(opened, (0.5, 0.04, 0.9), (x + 0.15, yc - 0.45, sill + 0.75), "velvet_red", rot=(0, 25, 70), bevel=0.02)
    # The lamp's light on the snow below (not when dark).
    # Three thin layers, each shorter than the last, so the pool fades away from the wall.
    for variant, name in (("lit", "outside_pool_lit"), ("open", "outside_pool_open")):
        pool = group(name, sw, variant=variant, spot=False)
        for k, reach in enumerate((2.0, 1.4, 0.8)):
            prism(pool, [(0, -w / 2), (0, w / 2), (reach, w * (0.5 + reach * 0.22)), (reach, -w * (0.5 + reach * 0.22))],
                  0.004, (x + 0.22, yc, 0.01 + 0.005 * k), "light_pool")
    # The study behind the opening: its walls and shelves show only through the open window.
    room = group("outside_study_room", g, (0, 0, 0), spot=False)
    rx0 = x - 3.0
    box(room, (0.1, 4.0, 2.9), (rx0, yc, 1.45), "plaster", bevel=0)
    box(room, (0.04, 4.0, 0.95), (rx0 + 0.07, yc, 0.48), "wainscot", bevel=0)
    for sy in (-1, 1):
        box(room, (3.0, 0.1, 2.9), (x - 1.5, yc + sy * 2.0, 1.45), "plaster", bevel=0)
    box(room, (3.0, 4.0, 0.1), (x - 1.5, yc, 2.95), "ceiling", bevel=0)
    box(room, (3.0, 4.0, 0.1), (x - 1.5, yc, -0.05), "floor", bevel=0)
    shelf = group("outside_study_shelf", room, (rx0 + 0.25, yc + 0.4, 0), spot=False)
    box(shelf, (0.35, 1.6, 2.2), (0, 0, 1.1), "walnut", bevel=0.02)
    rng = random.Random(7)
    books = ("leather_red", "leather", "velvet_green", "oak")
    for row in range(4):
        z = 0.5 + row * 0.45
        y = -0.7
        while y < 0.65:
            t = rng.uniform(0.04, 0.08)
            hb = rng.uniform(0.26, 0.36)
            box(shelf, (0.22, t, hb), (0.1, y + t / 2, z + hb / 2), books[rng.randrange(4)], bevel=0.004)
            y += t + 0.006
    lamp = group("outside_study_lamp", room, (x - 0.8, yc - 0.9, 0), spot=False)
    box(lamp, (0.7, 0.6, 0.05), (0, 0, 0.8), "oak", bevel=0.01)
    cyl(lamp, 0.02, 0.4, (0, 0, 1.0), "brass")
    cyl(lamp, 0.16, 0.2, (0, 0, 1.25), "bulb", radius2=0.09)
    light("outside_study_light", "POINT", at_set((x - 1.2, yc - 0.4, 2.0)), 120, (1.0, 0.7, 0.42), 0.3, 4.0)


def house(g):
    h = group("outside_house", g, (0, 0, 0), spot=False)
    x0, yc, sill, w, hh = STUDY_WINDOW
    # Walls: the east wall is cut round the study window; the study behind it is hollow.
    box(h, (HOUSE_W, 0.3, EAVES), (0, 0.15, EAVES / 2), "house_render", bevel=0)
    box(h, (HOUSE_W, 0.3, EAVES), (0, HOUSE_D - 0.15, EAVES / 2), "house_render", bevel=0)
    box(h, (0.3, HOUSE_D, EAVES), (-HOUSE_W / 2 + 0.15, HOUSE_D / 2, EAVES / 2), "house_render", bevel=0)
    ey = [0.0, yc - w / 2, yc + w / 2, HOUSE_D]
    ex = HOUSE_W / 2 - 0.15
    box(h, (0.3, ey[1], EAVES), (ex, ey[1] / 2, EAVES / 2), "house_render", bevel=0)
    box(h, (0.3, HOUSE_D - ey[2], EAVES), (ex, (ey[2] + HOUSE_D) / 2, EAVES / 2), "house_render", bevel=0)
    box(h, (0.3, w, sill), (ex, yc, sill / 2), "house_render", bevel=0)
    box(h, (0.3, w, EAVES - sill - hh), (ex, yc, (EAVES + sill + hh) / 2), "house_render", bevel=0)
    # Inside: a solid core behind the study, so nothing but the study shows through.
    box(h, (HOUSE_W - 3.6, HOUSE_D - 0.6, EAVES - 0.3), (-1.8 + 0.15, HOUSE_D / 2, EAVES / 2), "black", bevel=0)
    # Stone quoins at the corners and a plinth all round.
    for cx, cy in ((-1, 0), (1, 0), (-1, 1), (1, 1)):
        out = -1 if cy == 0 else 1
        for k in range(12):
            sx, sy = (0.5, 0.3) if k % 2 else (0.3, 0.5)
            box(h, (sx, sy, 0.24), (cx * (HOUSE_W / 2 - sx / 2 + 0.04), cy * HOUSE_D + out * (0.04 - sy / 2),
                                    0.25 + k * 0.48), "stone", bevel=0.02)
    box(h, (HOUSE_W + 0.1, HOUSE_D + 0.1, 0.45), (0, HOUSE_D / 2, 0.2), "stone_block", bevel=0.02)
    roof(h)
    stone_owl(h, (0, -0.05, RIDGE + 0.05), s=1.1)
    # Front: the door under a little porch roof, two windows below, two above, one in the gable.
    box(h, (1.1, 0.08, 2.2), (0, -0.03, 1.1), "red_wood", bevel=0.02)
    box(h, (1.4, 0.12, 0.12), (0, -0.05, 2.28), "stone", bevel=0.02)
    box(h, (1.8, 0.9, 0.1), (0, -0.45, 2.6), "slate", rot=(-12, 0, 0), bevel=0.01)
    box(h, (1.8, 0.9, 0.12), (0, -0.45, 2.71), "snow", rot=(-12, 0, 0), bevel=0.03)
    box(h, (1.6, 0.6, 0.2), (0, -0.3, 0.1), "stone", bevel=0.02)
    for along in (-2.3, 2.3):
        window(h, "front", along, 0.9, 1.1, 1.4)
        window(h, "front", along, 3.7, 1.0, 1.3)
    window(h, "front", 0.0, 7.0, 0.7, 0.9)
    # East: the study window, one window above it and one further back.
    window(h, "east", 7.0, 0.9, 1.1, 1.4)
    window(h, "east", yc, 3.7, 1.1, 1.3)
    window(h, "east", 7.0, 3.7, 1.0, 1.3)
    study_window(g)
    # Snow heaped along the walls.
    for cx, cy, sx, sy in ((-2.5, -0.4, 3.0, 0.8), (2.7, -0.4, 2.5, 0.8), (HOUSE_W / 2 + 0.4, 6.5, 0.8, 3.5),
                           (HOUSE_W / 2 + 0.35, 1.0, 0.7, 1.4)):
        sphere(h, 1.0, (cx, cy, 0.0), "snow", scale=(sx / 2, sy / 2, 0.35))


# ---- the garden, the village, the sky -----------------------------------------------

def tree(g, loc, height, rng):
    """A bare tree: a trunk that forks twice into thinner branches."""
    t = group("outside_tree", g, loc, spot=False)

    def branch(base, length, radius, yaw, pitch, depth):
        from mathutils import Euler, Vector
        rot = Euler((math.radians(pitch), 0, math.radians(yaw)), "XYZ")
        d = Vector((0, 0, 1))
        d.rotate(rot)
        mid = Vector(base) + d * (length / 2)
        cyl(t, radius, length, tuple(mid), "bark", rot=(pitch, 0, yaw), verts=8, radius2=radius * 0.6)
        if depth == 0:
            return
        tip = Vector(base) + d * length
        for k in range(rng.choice((2, 3))):
            branch(tuple(tip), length * rng.uniform(0.55, 0.75), radius * 0.6, yaw + rng.uniform(0, 360),
                   rng.uniform(25, 50), depth - 1)

    branch((0, 0, 0), height * 0.45, height * 0.035, 0, 0, 3)
    sphere(t, 0.5, (0, 0, 0), "snow", scale=(1.2, 1.2, 0.25))
    return t


def fence(g):
    """A picket fence across the front of the garden, the gate standing open in it."""
    fc = group("outside_fence", g, (0, 0, 0), spot=False)
    gx, gy = GATE
    for x0, x1 in ((-16.0, gx - 0.8), (gx + 0.8, 13.0)):
        n = int((x1 - x0) / 0.16)
        for k in range(n + 1):
            x = x0 + (x1 - x0) * k / n
            box(fc, (0.08, 0.03, 1.0), (x, gy, 0.5), "frame_paint", bevel=0.005)
            box(fc, (0.07, 0.04, 0.04), (x, gy, 1.02), "snow", bevel=0.01)
        for z in (0.3, 0.8):
            box(fc, (x1 - x0, 0.04, 0.08), ((x0 + x1) / 2, gy + 0.03, z), "frame_paint", bevel=0.005)
    for sx in (-1, 1):
        post = (gx + sx * 0.8, gy)
        box(fc, (0.35, 0.35, 1.5), (post[0], gy, 0.75), "stone_block", bevel=0.02)
        box(fc, (0.45, 0.45, 0.1), (post[0], gy, 1.55), "stone", bevel=0.02)
        sphere(fc, 0.22, (post[0], gy, 1.65), "snow", scale=(1.1, 1.1, 0.6))
    # The gate swung in against the right post's side of the path.
    leaf = group("outside_gate", fc, (gx + 0.7, gy, 0), (0, 0, 100), spot=False)
    for k in range(8):
        box(leaf, (0.06, 0.03, 1.0), (-0.1 - k * 0.17, 0, 0.55), "frame_paint", bevel=0.005)
    for z in (0.3, 0.85):
        box(leaf, (1.3, 0.04, 0.07), (-0.7, 0.03, z), "frame_paint", bevel=0.005)


def hatch(g):
    """The cellar's hatch in the garden: a stone curb, two leaves shut under snow, or open
    on the black shaft with the top of its ladder."""
    hx, hy = HATCH
    ht = group("outside_hatch", g, (hx, hy, 0), (0, 0, -35), default="shut", spot=False)
    for sx in (-1, 1):
        box(ht, (0.22, 2.0, 0.3), (sx * 0.89, 0, 0.1), "stone_block", bevel=0.02)
        box(ht, (2.0, 0.22, 0.3), (0, sx * 0.89, 0.1), "stone_block", bevel=0.02)
    shut = group("outside_hatch_shut", ht, variant="shut", spot=False)
    for sx in (-1, 1):
        box(shut, (0.78, 1.78, 0.06), (sx * 0.39, 0, 0.22), "oak", bevel=0.01)
    box(shut, (1.8, 1.9, 0.08), (0, 0, 0.28), "snow", bevel=0.04)
    opened = group("outside_hatch_open", ht, variant="open", spot=False)
    box(opened, (1.56, 1.56, 0.05), (0, 0, 0.0), "black", bevel=0)
    for sx in (-1, 1):
        leaf = group("outside_hatch_leaf", opened, (sx * 0.78, 0, 0.26), (0, sx * -100, 0), spot=False)
        box(leaf, (0.78, 1.78, 0.06), (-sx * 0.39, 0, 0), "oak", bevel=0.01)
        for yb in (-0.6, 0.6):
            box(leaf, (0.72, 0.07, 0.02), (-sx * 0.39, yb, -0.04), "iron", bevel=0.005)
        # The snow slid off when it was thrown open.
        sphere(leaf, 0.3, (-sx * 0.1, 0, 0.05), "snow", scale=(1.4, 2.2, 0.3))
    for sx in (-1, 1):
        box(opened, (0.05, 0.05, 1.2), (sx * 0.3, 0.6, -0.25), "iron", rot=(-15, 0, 0), bevel=0.005)
    for k in range(3):
        box(opened, (0.6, 0.04, 0.04), (0, 0.62 - 0.04 * k, 0.15 - k * 0.3), "iron", bevel=0.005)
    sphere(opened, 0.5, (1.3, -0.3, 0.0), "snow", scale=(0.9, 1.5, 0.35))


def footprints(g):
    """Rows of dents in the snow: from under the study window to the village (variant
    "window"), or out of the hatch to the gate (variant "hatch")."""
    fp = group("outside_footprints", g, (0, 0, 0), default="none", spot=False)
    x, yc = STUDY_WINDOW[0], STUDY_WINDOW[1]
    trails = {"window": [(x + 0.6, yc), (x + 3.0, yc - 3.0), (x + 8.0, yc - 11.0), (CHURCH[0] - 6.0, CHURCH[1] + 8.0)],
              "hatch": [(HATCH[0] - 0.6, HATCH[1] - 1.2), (HATCH[0] - 1.5, HATCH[1] - 6.0), (GATE[0] + 3.0, GATE[1] + 4.0),
                        (GATE[0], GATE[1] - 1.0)]}
    for variant, points in trails.items():
        trail = group("outside_trail_" + variant, fp, variant=variant, spot=False)
        step, side = 0.0, 0
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            seg = math.hypot(bx - ax, by - ay)
            ux, uy = (bx - ax) / seg, (by - ay) / seg
            heading = math.degrees(math.atan2(uy, ux))
            while step < seg:
                px, py = ax + ux * step, ay + uy * step
                o = 0.13 * (1 if side else -1)
                dent = sphere(trail, 0.16, (px - uy * o, py + ux * o, 0.0), "snow_dent", scale=(1.25, 0.55, 0.12))
                dent.rotation_euler = (0, 0, math.radians(heading))
                side ^= 1
                step += 0.45
            step -= seg


def church(g):
    """The village church on the rise beyond the fields: nave, tower and spire, its
    windows lit; a few cottages about it with a lit window each."""
    cx, cy = CHURCH
    c = group("outside_church", g, (cx, cy, 0), (0, 0, 20), spot=False)
    box(c, (6.0, 12.0, 6.0), (0, 0, 3.0), "stone_block", bevel=0.05)
    for sx in (-1, 1):
        box(c, (4.6, 12.6, 0.25), (sx * 1.9, 0, 7.1), "slate", rot=(0, sx * 40, 0), bevel=0)
        box(c, (4.5, 12.6, 0.22), (sx * 1.98, 0, 7.25), "snow", rot=(0, sx * 40, 0), bevel=0)
    box(c, (3.6, 3.6, 13.0), (0, -7.5, 6.5), "stone_block", bevel=0.05)
    cyl(c, 2.4, 7.0, (0, -7.5, 16.5), "slate", verts=4, radius2=0.05, rot=(0, 0, 45))
    cyl(c, 0.05, 1.8, (0, -7.5, 20.5), "iron")
    box(c, (0.8, 0.06, 0.06), (0, -7.5, 20.9), "iron", bevel=0)
    for k in range(4):
        box(c, (0.12, 0.9, 2.0), (-3.02, -4.0 + k * 2.7, 3.2), "window_lit", bevel=0)
        box(c, (0.12, 0.9, 2.0), (3.02, -4.0 + k * 2.7, 3.2), "window_lit", bevel=0)
    for face in (-1, 1):
        box(c, (0.8, 0.12, 1.5), (0, -7.5 - face * 1.82, 10.0), "window_lit" if face > 0 else "window_dark",
            bevel=0)
        box(c, (0.12, 0.8, 1.5), (face * 1.82, -7.5, 10.0), "window_lit", bevel=0)
    box(c, (1.2, 0.12, 2.4), (0, -9.32, 1.2), "window_lit", bevel=0)
    rng = random.Random(3)
    for k, (ox, oy) in enumerate(((-10, -6), (-14, 4), (9, -10), (12, 2), (-7, 12), (6, 14))):
        hs = rng.uniform(0.8, 1.1)
        cot = group("outside_cottage", c, (ox, oy, 0), (0, 0, rng.uniform(-20, 20)), spot=False)
        box(cot, (5 * hs, 4 * hs, 3 * hs), (0, 0, 1.5 * hs), "house_render", bevel=0.03)
        for sx in (-1, 1):
            box(cot, (3.4 * hs, 4.4 * hs, 0.2), (sx * 1.3 * hs, 0, 3.6 * hs), "snow", rot=(0, sx * 38, 0), bevel=0)
        box(cot, (0.7, 0.1, 0.7), (-1.2 * hs, -2 * hs - 0.02, 1.5 * hs), "window_lit" if k % 3 != 2 else "window_dark",
            bevel=0)
        box(cot, (0.1, 0.7, 0.7), (-2.5 * hs - 0.02, 0.6, 1.5 * hs), "window_lit" if k % 2 else "window_dark",
            bevel=0)


def garden(g):
    ground = group("outside_ground", g, (0, 0, 0), spot=False)
    box(ground, (180.0, 180.0, 0.2), (0, 20.0, -0.1), "snow", bevel=0)
    rng = random.Random(5)
    # Gentle drifts, and a rise for the village to stand on.
    for _ in range(30):
        x, y = rng.uniform(-45, 50), rng.uniform(-40, 60)
        if x > -14 and y < 20:
            continue  # the garden itself stays level, so nothing in it hides behind a drift
        sphere(ground, 1.0, (x, y, 0), "snow", scale=(rng.uniform(3, 9), rng.uniform(3, 9), rng.uniform(0.3, 0.9)))
    sphere(ground, 1.0, (CHURCH[0] + 6, CHURCH[1] - 8, -3.0), "snow", scale=(40, 30, 5.0))
    for loc, height in (((-7.0, -6.0, 0), 7.5), ((-10.0, 6.0, 0), 9.0), ((-2.0, -9.0, 0), 8.0), ((-6.0, 14.0, 0), 8.0),
                        ((15.0, 12.0, 0), 7.0), ((13.5, 2.0, 0), 6.0), ((-4.0, -12.0, 0), 5.5)):
        tree(ground, loc, height, rng)
    # Hedges along the garden's sides, snow on top.
    for hx, hy, lx, ly in ((-13.0, 0.0, 1.2, 30.0), (2.0, 18.0, 32.0, 1.2)):
        box(ground, (lx, ly, 1.5), (hx, hy, 0.75), "hedge", bevel=0.3)
        box(ground, (lx + 0.1, ly + 0.1, 0.25), (hx, hy, 1.55), "snow", bevel=0.1)
    fence(g)
    hatch(g)
    footprints(g)
    church(g)


def sky(g):
    s = group("outside_sky", g, (0, 0, 0), spot=False)
    sphere(s, 95.0, (0, 10, 0), "sky_dome")
    moon = (-55.0, -20.0, 48.0)
    sphere(s, 2.6, moon, "moon")
    rng = random.Random(9)
    for _ in range(220):
        az, el = rng.uniform(0, 2 * math.pi), math.radians(rng.uniform(12, 85))
        r = 88.0
        sphere(s, rng.uniform(0.08, 0.18), (r * math.cos(el) * math.cos(az), 10 + r * math.cos(el) * math.sin(az),
                                            r * math.sin(el)), "star")
    # The moon light, and a faint cold fill from the whole sky; both end within the set.
    m = light("outside_moon", "SPOT", at_set((-30.0, -12.0, 28.0)), 40000, (0.62, 0.72, 1.0), 1.5, 110.0, spot=110)
    aim(m, at_set((6.0, 6.0, 0.0)))
    f = light("outside_sky_fill", "AREA", at_set((0.0, 10.0, 40.0)), 5000, (0.45, 0.55, 0.9), 60.0, 110.0,
              shadow=False)
    aim(f, at_set((0.0, 10.0, 0.0)))


# ---- the hall of the first ending ---------------------------------------------------

def figure(g, x, y, height, coat, hat="felt_black", child=False):
    """One of the family at the door: a coat (a capsule), head, hat, scarf, snow on the
    shoulders and the hat; facing into the hall (-y)."""
    p = group("homecoming_figure", g, (x, y, 0), spot=False)
    s = height / 1.8
    for sx in (-1, 1):
        cyl(p, 0.06 * s, 0.5 * s, (sx * 0.09 * s, 0, 0.25 * s), "felt_black")
    cyl(p, 0.23 * s, 0.85 * s, (0, 0, 0.95 * s), coat, radius2=0.17 * s)
    sphere(p, 0.19 * s, (0, 0, 1.35 * s), coat, scale=(1.1, 0.85, 0.8))
    for sx in (-1, 1):
        cyl(p, 0.06 * s, 0.6 * s, (sx * 0.23 * s, -0.02, 1.1 * s), coat, rot=(0, sx * 8, 0))
        sphere(p, 0.05 * s, (sx * 0.25 * s, -0.02, 0.8 * s), "leather")
        sphere(p, 0.09 * s, (sx * 0.13 * s, 0, 1.45 * s), "snow", scale=(1.2, 1.0, 0.35))
    torus(p, 0.1 * s, 0.04 * s, (0, 0, 1.48 * s), "scarf_red")
    box(p, (0.08 * s, 0.03, 0.3 * s), (0.06 * s, -0.16 * s, 1.3 * s), "scarf_red", bevel=0.01)
    sphere(p, 0.12 * s, (0, 0, 1.64 * s), "skin", scale=(0.9, 0.95, 1.1))
    if child:
        sphere(p, 0.13 * s, (0, 0, 1.7 * s), "wool_grey", scale=(1, 1, 0.8))
        sphere(p, 0.05 * s, (0, 0, 1.83 * s), "snow")
    else:
        cyl(p, 0.2 * s, 0.02, (0, 0, 1.73 * s), hat)
        cyl(p, 0.11 * s, 0.16 * s, (0, 0, 1.82 * s), hat)
        cyl(p, 0.115 * s, 0.04, (0, 0, 1.91 * s), "snow")
        sphere(p, 0.2 * s, (0, 0, 1.74 * s), "snow", scale=(1, 1, 0.08))


def homecoming():
    """The hall beyond the study door as the first ending finds it: lamp-lit, the deed on
    the table, the front door open on the snow and the family on the step."""
    root = group("homecoming", None, (-1.45, 2.1, 0), default="away", spot=False)
    g = group("homecoming_hall", root, variant="home", spot=False)
    box(g, (1.3, 3.0, 0.02), (0, 1.6, 0.0), "floor", bevel=0)
    box(g, (0.6, 2.6, 0.008), (0, 1.6, 0.014), "rug", bevel=0.003)
    for sx in (-1, 1):
        box(g, (0.1, 3.0, 2.6), (sx * 0.65, 1.6, 1.3), "plaster", bevel=0)
        box(g, (0.02, 3.0, 0.9), (sx * 0.59, 1.6, 0.45), "wainscot", bevel=0)
        box(g, (0.03, 3.0, 0.05), (sx * 0.58, 1.6, 0.92), "walnut", bevel=0.005)
    box(g, (1.3, 3.0, 0.02), (0, 1.6, 2.6), "plaster_dark", bevel=0)
    # The end wall, cut round the front door.
    for sx in (-1, 1):
        box(g, (0.2, 0.1, 2.6), (sx * 0.55, 3.05, 1.3), "plaster", bevel=0)
    box(g, (0.9, 0.1, 0.5), (0, 3.05, 2.35), "plaster", bevel=0)
    # The front door swung in against the right wall.
    leaf = group("homecoming_front_door", g, (0.45, 3.0, 0), (0, 0, 78), spot=False)
    box(leaf, (0.88, 0.05, 2.08), (-0.44, 0, 1.04), "red_wood", bevel=0.01)
    for zc in (0.55, 1.5):
        box(leaf, (0.3, 0.02, 0.6), (-0.44 - 0.18, -0.03, zc), "red_wood", bevel=0.015)
        box(leaf, (0.3, 0.02, 0.6), (-0.44 + 0.18, -0.03, zc), "red_wood", bevel=0.015)
    sphere(leaf, 0.03, (-0.8, -0.04, 1.0), "brass")
    # The coats on their pegs, the lamp on the left wall.
    pegs = group("homecoming_pegs", g, (-0.6, 1.3, 1.6), (0, 0, -90), spot=False)
    box(pegs, (0.8, 0.03, 0.08), (0, 0, 0), "walnut", bevel=0.01)
    walls.coats(pegs)
    sconce = group("homecoming_sconce", g, (-0.58, 2.4, 1.8), spot=False)
    box(sconce, (0.04, 0.12, 0.2), (0, 0, 0), "brass", bevel=0.005)
    cyl(sconce, 0.07, 0.16, (0.1, 0, 0.1), "glass")
    sphere(sconce, 0.035, (0.1, 0, 0.08), "bulb")
    # The hall table by the study door with the deed on it, sealed and ribboned.
    t = group("homecoming_table", g, (0.42, 0.75, 0), spot=False)
    box(t, (0.34, 0.75, 0.04), (0, 0, 0.82), "walnut", bevel=0.01)
    box(t, (0.3, 0.7, 0.12), (0, 0, 0.74), "walnut", bevel=0.01)
    for sx in (-1, 1):
        for sy in (-1, 1):
            cyl(t, 0.02, 0.7, (sx * 0.13, sy * 0.32, 0.35), "walnut", verts=12)
    deed = group("homecoming_deed", t, (-0.02, -0.05, 0.845), (0, 0, 8), spot=False)
    box(deed, (0.22, 0.3, 0.006), (0, 0, 0), "paper", bevel=0.002)
    box(deed, (0.2, 0.28, 0.004), (0.01, 0.01, 0.004), "paper", rot=(0, 0, -4), bevel=0.001)
    box(deed, (0.23, 0.025, 0.01), (0, -0.02, 0.008), "wax_seal", bevel=0)
    cyl(deed, 0.035, 0.012, (0, -0.02, 0.014), "wax_seal", verts=20)
    for k in range(6):
        box(deed, (0.14, 0.01, 0.002), (0, 0.04 + 0.025 * k, 0.008), "ink", bevel=0)
    cs = group("homecoming_candle", t, (0.05, 0.25, 0.84), spot=False)
    cyl(cs, 0.05, 0.02, (0, 0, 0.01), "brass")
    cyl(cs, 0.015, 0.15, (0, 0, 0.095), "wax")
    sphere(cs, 0.012, (0, 0, 0.185), "flame", scale=(1, 1, 1.8))
    # Outside the door: the step, the snow, a lantern's glow and the family coming in.
    box(g, (1.2, 0.5, 0.15), (0, 3.35, -0.08), "stone", bevel=0.02)
    box(g, (12.0, 14.0, 0.2), (0, 10.5, -0.2), "snow", bevel=0)
    for x, y, height, coat, child in ((-0.28, 3.85, 1.8, "coat_blue", False), (0.3, 4.05, 1.7, "coat_green", False),
                                      (0.02, 3.55, 1.15, "wool_brown", True)):
        figure(g, x, y, height, coat, child=child)
    rng = random.Random(13)
    for _ in range(70):
        sphere(g, rng.uniform(0.008, 0.016), (rng.uniform(-1.2, 1.2), rng.uniform(3.3, 6.5), rng.uniform(0.2, 2.4)),
               "paint_white")
    for x, height in ((-2.5, 5.0), (2.2, 6.0)):
        tree(g, (x, 7.5, -0.1), height, rng)
    box(g, (10.0, 1.0, 1.3), (0, 9.0, 0.55), "hedge", bevel=0.3)
    box(g, (10.1, 1.1, 0.2), (0, 9.0, 1.25), "snow", bevel=0.08)
    # Cold light over the step from the snow-covered night, reaching no farther than it.
    m = light("homecoming_moon", "SPOT", (-1.45 + 1.0, 2.1 + 7.0, 3.5), 220, (0.6, 0.7, 1.0), 0.8, 5.0, spot=60)
    aim(m, (-1.45, 2.1 + 4.0, 0.5))


def build(locks):
    materials()
    g = group("outside", None, SET, spot=False)
    house(g)
    garden(g)
    sky(g)
    homecoming()

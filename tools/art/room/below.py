"""Below the trapdoor: the cellar with its iron door and barrels, and the passage beyond it
with the garden stairs, the sluice and the drain."""
import math

import clues
import furniture as f
import items
from lib import box, cyl, detail, group, sphere, text, torus

FLOOR = -2.7


def cellar(locks):
    c = group("cellar", None, (-1.4, -1.0, FLOOR), spot=False)
    box(c, (2.6, 2.4, 0.05), (0, 0, -0.025), "flagstone", bevel=0)
    box(c, (0.1, 2.4, 2.7), (-1.3, 0, 1.35), "brick", bevel=0)
    box(c, (2.6, 0.1, 2.7), (0, 1.2, 1.35), "brick", bevel=0)
    box(c, (2.6, 0.1, 2.7), (0, -1.2, 1.35), "brick", bevel=0)
    for dy0, dy1 in ((-1.2, -0.55), (0.55, 1.2)):
        box(c, (0.1, dy1 - dy0, 2.7), (1.3, (dy0 + dy1) / 2, 1.35), "brick", bevel=0)
    box(c, (0.1, 1.1, 0.55), (1.3, 0, 2.42), "brick", bevel=0)
    # Dressed stone round the door, and a plinth of it along the walls' foot.
    for dy in (-0.6, 0.6):
        box(c, (0.14, 0.12, 2.2), (1.26, dy, 1.1), "stone_block", bevel=0.01)
    for y0, w0, x0, l0, rot in ((1.14, 0, 0, 2.6, 0), (-1.14, 0, 0, 2.6, 0), (0, -1.24, 0, 2.4, 90)):
        box(c, (l0, 0.06, 0.22), (w0, y0, 0.11), "stone_block", rot=(0, 0, rot), bevel=0.01)
    for k in range(4):
        box(c, (2.6, 0.14, 0.14), (0, -0.9 + k * 0.6, 2.6), "beam", bevel=0.01)
    door = group("cellar_door", c, (1.24, 0.0, 0), (0, 0, -90), default="shut")
    box(door, (1.2, 0.06, 0.1), (0, -0.02, 2.15), "stone", bevel=0.01)
    shut = group("cellar_door_leaf", door, (0, 0, 0), spot=False, variant="shut")
    box(shut, (1.0, 0.06, 2.1), (0, 0.0, 1.05), "iron", bevel=0.01)
    for zc in (0.3, 1.05, 1.8):
        box(shut, (1.02, 0.04, 0.07), (0, -0.04, zc), "iron", bevel=0.005)
    for sx in (-1, 1):
        for zc in (0.3, 1.05, 1.8):
            sphere(shut, 0.015, (sx * 0.45, -0.06, zc), "iron")
    # Three big wheels across the door and the ring pull below them, each large enough to
    # be turned by a fingertip from across the cellar.
    f.dial_row(shut, "cellar_door", 3, (0.0, -0.05, 1.35), 0.3, r=0.045, pull=False)
    pull = group("cellar_door_pull", shut, (0, -0.05, 0.95))
    cyl(pull, 0.03, 0.04, (0, -0.02, 0), "brass", rot=(90, 0, 0))
    torus(pull, 0.06, 0.012, (0, -0.045, -0.05), "brass", rot=(90, 0, 0))
    plate = group("cellar_door_plate", shut, (0, -0.04, 1.68))
    box(plate, (0.3, 0.01, 0.1), (0, 0, 0), "brass", bevel=0.004)
    for k in range(3):
        box(plate, (0.2, 0.004, 0.008), (0, -0.006, 0.025 - k * 0.025), "ink", bevel=0)
    opened = group("cellar_door_open", door, (-0.5, 0, 0), (0, 0, 100), spot=False, variant="open")
    box(opened, (1.0, 0.06, 2.1), (0.5, 0.0, 1.05), "iron", bevel=0.01)
    rack = group("barrels", c, (-0.3, 0.95, 0), (0, 0, 0))
    box(rack, (2.3, 0.4, 0.04), (0, 0, 0.02), "beam", bevel=0.005)
    box(rack, (2.3, 0.4, 0.04), (0, 0, 0.44), "beam", bevel=0.005)
    bar = group("barrel_rack", rack, (0, 0, 0), (0, 0, 180), spot=False)
    clues.barrels(bar, locks["Veskbox6Answer"])
    jars = group("jars", c, (-1.15, -0.6, 0.9), (0, 0, 90))
    box(jars, (0.8, 0.25, 0.03), (0, 0, 0), "oak", bevel=0.005)
    for k in range(5):
        cyl(jars, 0.05, 0.15, (-0.3 + k * 0.15, 0, 0.09), "glass")
        cyl(jars, 0.04, 0.1, (-0.3 + k * 0.15, 0, 0.065), "paint_red")
    label = group("jar_label", jars, (0, -0.05, 0.09))
    box(label, (0.05, 0.004, 0.04), (0, 0, 0), "paper", bevel=0)
    coal = group("coal", c, (-0.8, -0.9, 0))
    for k in range(14):
        sphere(coal, 0.08, ((k % 5) * 0.08 - 0.16, (k // 5) * 0.07, 0.05 + (k % 3) * 0.04), "black")
    corner = group("cornerstone", c, (0.9, 1.14, 1.1))  # above the barrels, seen past them
    box(corner, (0.45, 0.04, 0.3), (0, 0, 0), "marble", bevel=0.01)
    text(corner, "1825", 0.07, (0, -0.025, 0), "ink")
    foot = detail("ladder_foot", c, (-0.15, -0.25, 0.1), 0.25)
    # Where the trapdoor's ladder comes down, turned as that ladder is: its rungs run north
    # and south, so from the front of the rack it stands edge-on.
    foot.location = (-1.98 + 1.4, -0.8 + 1.0, 0.1)
    foot.rotation_euler = (0, 0, math.radians(90))
    cand = group("cellar_candle", c, (1.1, -1.0, 0), spot=False)
    f.candle(cand, 0, 0, 0.0, h=0.22)
    # The cellar's lamp hangs from a beam; its flame is where the cellar's light is.
    lamp = group("cellar_lamp", c, (0.1, 0.4, 1.4), spot=False)
    f.lantern(lamp, 0, 0, 0, chain=0.86)


def passage(locks):
    p = group("passage", None, (1.2, -1.0, FLOOR))
    box(p, (2.6, 1.2, 0.05), (0, 0, -0.025), "flagstone", bevel=0)
    box(p, (2.6, 0.1, 2.5), (0, 0.6, 1.25), "stone_block", bevel=0)
    box(p, (2.6, 0.1, 2.5), (0, -0.6, 1.25), "limewash_old", bevel=0)
    for x0 in (-1.0, 0.0):
        box(p, (0.5, 0.04, 2.45), (x0, -0.57, 1.22), "stone_block", bevel=0.01)
    box(p, (2.6, 1.2, 0.1), (0, 0, 2.5), "beam", bevel=0)
    # A lantern on a bracket by the sluice, on the wall the sluice's camera stands against.
    lamp = group("passage_lamp", p, (-0.6, -0.45, 1.5), spot=False)
    f.lantern(lamp, 0, 0, 0)
    box(lamp, (0.03, 0.12, 0.03), (0, -0.05, 0.27), "lamp_brass", bevel=0.005)
    # On the north side, past the gauge: seen through the cellar door, turned to face the passage.
    wall = group("passage_wall", p, (0.8, 0.54, 1.0), (0, 0, 180))
    box(wall, (0.4, 0.01, 0.1), (0, 0, 0), "plaster_dark", bevel=0)
    stairs = group("cellar_stairs", p, (0.9, 0, 0))
    for k in range(8):
        box(stairs, (0.28, 1.0, 0.22), (k * 0.26, 0, 0.11 + k * 0.22), "stone", bevel=0.01)
    box(stairs, (0.6, 1.0, 0.05), (2.2, 0, 2.48), "sky", bevel=0)
    # The sluice on the passage's north side: lever, motor, gauge, the basin below.
    lever = group("lever_arm", p, (-0.5, 0.5, 1.1), default="up")
    box(lever, (0.22, 0.04, 0.4), (0, 0.02, 0), "iron", bevel=0.015)
    cyl(lever, 0.035, 0.06, (0, -0.02, 0), "brass", rot=(90, 0, 0))
    for variant, ang in (("up", -20), ("down", 160)):
        arm = group("lever_" + variant, lever, (0, -0.05, 0), (0, ang, 0), spot=False, variant=variant)
        cyl(arm, 0.015, 0.4, (0, 0, 0.2), "iron")
        sphere(arm, 0.035, (0, 0, 0.41), "velvet_red")
    motor = group("sluice_motor", p, (-0.05, 0.47, 1.05))
    cyl(motor, 0.08, 0.16, (0, 0, 0), "copper", rot=(0, 90, 0))
    cyl(motor, 0.025, 0.05, (0.1, -0.03, 0.06), "brass")
    gauge = group("sluice_gauge", p, (0.35, 0.54, 1.35))
    cyl(gauge, 0.07, 0.02, (0, 0, 0), "brass", rot=(90, 0, 0))
    cyl(gauge, 0.06, 0.021, (0, 0, 0), "paper", rot=(90, 0, 0))
    pipe = group("sluice_pipe", p, (-0.3, 0.5, 1.6))
    cyl(pipe, 0.03, 0.9, (0, 0, 0), "iron", rot=(0, 90, 0))
    cyl(pipe, 0.03, 0.9, (0.45, 0, -0.45), "iron")
    basin = group("basin", p, (-0.2, 0.25, 0), default="full")
    for sx in (-1, 1):
        box(basin, (0.05, 0.6, 0.4), (sx * 0.4, 0, 0.2), "stone", bevel=0.01)
    box(basin, (0.85, 0.05, 0.4), (0, -0.3, 0.2), "stone", bevel=0.01)
    box(basin, (0.75, 0.55, 0.02), (0, 0, 0.02), "stone", bevel=0)
    box(basin, (0.75, 0.55, 0.3), (0, 0, 0.18), "water", variant="full", bevel=0)
    items.sluice_stone(basin, (0.1, 0.05, 0.03), variant="drained_stone")
    coins = group("basin_coins", basin, (-0.15, -0.05, 0.035), spot=False)
    for k in range(4):
        cyl(coins, 0.012, 0.003, (k * 0.03, (k % 2) * 0.02, 0), "copper")
    op = group("opening", p, (0.45, -0.1, 0), default="dry")
    box(op, (0.5, 0.3, 0.02), (0, 0, 0.0), "black", bevel=0)
    grate = group("drain_grate", op, (0, 0, 0.012))
    for k in range(6):
        box(grate, (0.48, 0.02, 0.015), (0, -0.12 + k * 0.048, 0), "iron", bevel=0)
    box(op, (0.44, 0.26, 0.01), (0, 0, 0.005), "water", variant="water", bevel=0)
    for k in range(3):
        torus(op, 0.04 + k * 0.03, 0.004, (0, 0, 0.015), "paint_white", variant="water")


def build(locks):
    cellar(locks)
    passage(locks)

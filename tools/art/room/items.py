"""The ten items (and the spare bulb), each a function that models it into a group.

The room places them where they lie; `build()` also sets every form of every item on the
studio table far from the room (x = 50), where the close-up pages and the inventory icons
are taken: group "studio_<item>_<form>", all hidden but the one a picture names.
"""
import math

from lib import box, cyl, detail, group, prism, sphere, torus

STUDIO = (50.0, 0.0, 0.9)


def _group(parent, name, loc, rot=(0, 0, 0), variant=None, spot=True, tag=None):
    g = group(name if spot is True else (spot or name) + "_model", parent, loc, rot, spot=spot, variant=variant)
    if tag:
        detail(tag, g, (0, 0, 0.02), 0.09)
    return g


def candle(parent, loc, form, variant=None, spot="candle", tag=None):
    g = _group(parent, "candle_" + form, loc, variant=variant, spot=spot, tag=tag)
    cyl(g, 0.024, 0.2, (0, 0, 0.1), "wax", verts=20)
    sphere(g, 0.024, (0, 0, 0.2), "wax", scale=(1, 1, 0.3))
    cyl(g, 0.002, 0.02, (0, 0, 0.215), "black")
    if form == "lit":
        sphere(g, 0.01, (0, 0, 0.24), "flame", scale=(1, 1, 2.4))
    if form == "base":
        cyl(g, 0.018, 0.003, (0, 0, 0.0), "red_ink")
    return g


def matchbox(parent, loc, spot="matchbox", tag=None, form="shut"):
    g = _group(parent, "matchbox_" + form, loc, rot=(0, 0, 15), spot=spot, tag=tag)
    box(g, (0.12, 0.07, 0.025), (0, 0, 0.0125), "red_wood", bevel=0.002)
    box(g, (0.07, 0.072, 0.026), (0.01, 0, 0.0125), "paper", bevel=0.001)
    if form == "open":
        box(g, (0.11, 0.065, 0.02), (0.07, 0, 0.011), "paper", bevel=0.001)
        for k in range(3):
            cyl(g, 0.003, 0.1, (0.07, -0.015 + k * 0.015, 0.02), "oak", rot=(0, 90, 0))
            sphere(g, 0.005, (0.12, -0.015 + k * 0.015, 0.02), "paint_red")
    return g


def pocket_torch(parent, loc, spot="pocket_torch", tag=None, form="plain"):
    g = _group(parent, "pocket_torch_" + form, loc, rot=(0, 0, 0), spot=spot, tag=tag)
    cyl(g, 0.018, 0.14, (0, 0, 0.02), "brass", rot=(0, 90, 0))
    cyl(g, 0.026, 0.04, (0.08, 0, 0.02), "brass", rot=(0, 90, 0), radius2=0.02)
    cyl(g, 0.022, 0.004, (0.1, 0, 0.02), "glass" if form != "lens" else "bulb", rot=(0, 90, 0))
    box(g, (0.03, 0.01, 0.012), (-0.01, -0.018, 0.02), "iron", bevel=0.002)
    return g


def light_bulb(parent, loc, variant=None, spot="light_bulb", blackened=False, lying=False, lit=False, tag=None):
    name = "spare_bulb" if blackened else "light_bulb"
    g = _group(parent, name + ("_lit" if lit else ""), loc, rot=(90, 0, 0) if lying else (0, 0, 0), variant=variant,
               spot=spot, tag=tag)
    sphere(g, 0.035, (0, 0, 0.055), "bulb" if lit else ("bulb_sooty" if blackened else "glass"), scale=(1, 1, 1.2))
    if blackened:
        # Soot on the crown: the burnt-out spare, still plainly a bulb against the drawer.
        sphere(g, 0.03, (0, 0, 0.075), "black", scale=(1, 1, 0.6))
    cyl(g, 0.014, 0.03, (0, 0, 0.012), "brass", verts=16)
    for k in range(3):
        torus(g, 0.014, 0.002, (0, 0, 0.004 + k * 0.008), "brass")
    cyl(g, 0.002, 0.03, (0, 0, 0.05), "steel")
    return g


def key_shank(parent, name, loc, form, variant=None, spot="key_shank", upright=False):
    """A half (threaded at one end, the key's bit at the other) or the two screwed together."""
    g = group(name, parent, loc, (0, 90, 0) if upright else (0, 0, 0), spot=spot, variant=variant)
    length = 0.11 if form == "half" else 0.22
    r = 0.011
    cyl(g, r, length, (0, 0, r), "brass", rot=(0, 90, 0))
    for k in range(5):
        torus(g, r, 0.0022, (-length / 2 + 0.005 + k * 0.008, 0, r), "brass", rot=(0, 90, 0))
    # The bit: a notched flag at the far end, so the half reads as part of a key.
    box(g, (0.03, 0.006, 0.034), (length / 2 - 0.015, 0, r + 0.022), "brass", bevel=0.002)
    box(g, (0.008, 0.007, 0.012), (length / 2 - 0.015, 0, r + 0.03), "black", bevel=0)
    if form == "whole":
        torus(g, r * 1.3, 0.003, (0, 0, r), "iron", rot=(0, 90, 0))
    return g


def sluice_stone(parent, loc, variant=None, spot="sluice_stone", size=1.0):
    g = group("sluice_stone" if spot else "stone_model", parent, loc, spot=spot, variant=variant)
    # A polished glass pebble. Where it lies in the drained basin it is drawn large and
    # glowing, so that it is found from the sluice's wide view; in the medallion and on
    # the studio table it keeps its own size and glass.
    k, mat = (1.9, "blue_glass_lit") if spot == "sluice_stone" else (size, "blue_glass")
    sphere(g, 0.04 * k, (0, 0, 0.022 * k), mat, scale=(1, 0.78, 0.55))
    sphere(g, 0.012 * k, (-0.012 * k, -0.01 * k, 0.038 * k), "glass", scale=(1.4, 1, 0.4))
    return g


def clasp_key(parent, loc, variant=None, spot="clasp_key", tag=None):
    g = _group(parent, "clasp_key", loc, rot=(0, 0, 25), variant=variant, spot=spot, tag=tag)
    # Bright steel, a hook at its tip and a large white tag on a red string, so that it
    # reads in the drawer's shadow.
    torus(g, 0.04, 0.008, (-0.09, 0, 0.008), "steel")
    cyl(g, 0.008, 0.14, (0, 0, 0.008), "steel", rot=(0, 90, 0))
    cyl(g, 0.007, 0.045, (0.07, 0.02, 0.008), "steel", rot=(90, 0, 0))
    cyl(g, 0.007, 0.025, (0.058, 0.04, 0.008), "steel", rot=(0, 90, 0))
    cyl(g, 0.002, 0.07, (-0.15, 0.02, 0.004), "red_ink", rot=(0, 90, 20))
    box(g, (0.075, 0.05, 0.003), (-0.2, 0.04, 0.003), "paper", rot=(0, 0, 20), bevel=0)
    return g


def dynamo(parent, loc, form, spot="dynamo", tag=None):
    """A hand dynamo: an iron drum on a walnut foot, a brass crank on its right end and a
    dial on its left. Folded, the crank lies flat along the drum and the needle rests at
    nought; wound, the crank stands out with its handle up and the needle is at full."""
    g = _group(parent, "dynamo_" + form, loc, spot=spot, tag=tag)
    cyl(g, 0.045, 0.07, (0, 0, 0.05), "iron", rot=(0, 90, 0))
    for sx in (-1, 1):
        torus(g, 0.045, 0.004, (sx * 0.033, 0, 0.05), "brass", rot=(0, 90, 0))
    box(g, (0.11, 0.08, 0.012), (0, 0, 0.006), "walnut", bevel=0.002)
    box(g, (0.03, 0.002, 0.015), (0, -0.046, 0.05), "brass", bevel=0)
    # The dial: a white face on the drum's left end, a red band at full, the needle.
    dial = group(g.name + "_dial", g, (-0.037, 0, 0.05), (0, -90, 0), spot=False)
    cyl(dial, 0.034, 0.004, (0, 0, 0), "brass", verts=32)
    cyl(dial, 0.029, 0.005, (0, 0, 0), "paper", verts=32)
    box(dial, (0.014, 0.012, 0.0055), (0.012, 0.018, 0), "red_ink", rot=(0, 0, -35), bevel=0)
    ang = 35 if form == "wound" else 145
    box(dial, (0.026, 0.003, 0.006), (0.013 * math.cos(math.radians(ang)), 0.013 * math.sin(math.radians(ang)), 0.001),
        "ink", rot=(0, 0, ang), bevel=0)
    cyl(dial, 0.004, 0.007, (0, 0, 0.001), "ink")
    crank = group(g.name + "_crank", g, (0.04, 0, 0.05), spot=False)
    cyl(crank, 0.01, 0.012, (0.004, 0, 0), "brass", rot=(0, 90, 0))
    if form == "folded":
        # Folded down along the drum's side, the handle tucked under.
        box(crank, (0.01, 0.012, 0.075), (0.014, 0, -0.03), "brass", bevel=0.002)
        cyl(crank, 0.008, 0.03, (0.002, 0, -0.065), "walnut", rot=(0, 90, 0))
    else:
        # Standing out and up, the wooden handle pointing away from the drum.
        box(crank, (0.012, 0.012, 0.09), (0.016, 0, 0.04), "brass", bevel=0.002)
        cyl(crank, 0.009, 0.045, (0.04, 0, 0.082), "walnut", rot=(0, 90, 0))
    return g


def medallion(parent, loc, rot, form, variant=None, spot="medallion", tag=None):
    """The owl medallion: a brass disc with ears and eyes and a setting in its breast.
    Empty, the setting is a black hole with four claws standing open; loose, the blue stone
    lies in it aslant and off centre; finished, the claws are bent over the stone, which
    sits square and lights up."""
    g = _group(parent, "medallion_" + form, loc, rot=rot, variant=variant, spot=spot, tag=tag)
    cyl(g, 0.05, 0.008, (0, 0, 0.004), "brass", verts=40)
    torus(g, 0.05, 0.004, (0, 0, 0.008), "brass")
    for sx in (-1, 1):
        prism(g, [(-0.012, 0), (0.012, 0), (0, 0.02)], 0.006, (sx * 0.025, 0.04, 0.008), "brass")
        sphere(g, 0.008, (sx * 0.018, 0.018, 0.01), "iron")
    cyl(g, 0.022, 0.004, (0, -0.012, 0.01), "black" if form == "empty" else "brass")
    if form == "loose":
        st = group(g.name + "_stone", g, (0.009, -0.019, 0.009), (18, -14, 30), spot=False)
        sluice_stone(st, (0, 0, 0), spot=False, size=0.6)
    if form == "finished":
        # Set: the stone sits square in a glowing bed, the claws bent in over its rim.
        cyl(g, 0.026, 0.004, (0, -0.012, 0.013), "glow_blue", verts=32)
        sluice_stone(g, (0, -0.012, 0.012), spot=False, size=0.6)
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        if form == "finished":
            # Bent in over the stone's rim.
            box(g, (0.014, 0.006, 0.005), (0.021 * math.cos(a), -0.012 + 0.021 * math.sin(a), 0.028), "brass",
                rot=(0, 0, math.degrees(a)), bevel=0)
        else:
            # Standing open, leaning out.
            box(g, (0.005, 0.005, 0.018), (0.03 * math.cos(a), -0.012 + 0.03 * math.sin(a), 0.02), "brass",
                rot=(-20 * math.sin(a), 20 * math.cos(a), 0), bevel=0)
    return g


def key_bow(parent, loc, form, variant=None, spot="key_bow", lying=False):
    """The ornate key bow: an owl's face on a round boss, three open lobes round it with
    the engravings (the house under the comet, the owl's ear tufts, the passage's arch),
    and the collar whose socket takes the shank, pointing along +x."""
    g = group("key_bow_" + form if spot != "key_bow" else "key_bow", parent, loc, (0, 0, 0), spot=spot, variant=variant)
    z = 0.008
    cyl(g, 0.032, 0.01, (0, 0, z), "brass", verts=40)
    torus(g, 0.032, 0.004, (0, 0, z + 0.004), "brass")
    # The owl on the boss: two eyes and a beak.
    for sx in (-1, 1):
        torus(g, 0.009, 0.0025, (sx * 0.012, 0.004, z + 0.006), "brass")
        sphere(g, 0.005, (sx * 0.012, 0.004, z + 0.006), "iron", scale=(1, 1, 0.5))
    prism(g, [(-0.004, 0), (0.004, 0), (0, -0.009)], 0.004, (0, -0.004, z + 0.006), "iron")
    # Three open lobes, each with its engraving inside.
    for ang, mark in ((90, "house"), (180, "arch"), (270, "comet")):
        a = math.radians(ang)
        cx, cy = 0.054 * math.cos(a), 0.054 * math.sin(a)
        torus(g, 0.022, 0.006, (cx, cy, z), "brass")
        if mark == "house":
            prism(g, [(-0.01, -0.008), (0.01, -0.008), (0.01, 0.003), (0, 0.011), (-0.01, 0.003)], 0.004,
                  (cx, cy - 0.002, z), "brass")
            sphere(g, 0.003, (cx + 0.011, cy + 0.012, z), "brass")
        elif mark == "arch":
            prism(g, [(-0.004, -0.012), (0.012, -0.012), (0.012, 0.012), (-0.004, 0.012), (0.004, 0.0)], 0.004,
                  (cx - 0.004, cy, z), "brass")
        else:
            sphere(g, 0.005, (cx - 0.007, cy - 0.006, z), "brass", scale=(1, 1, 0.6))
            prism(g, [(0, -0.003), (0, 0.003), (0.016, 0.012), (0.018, 0.006)], 0.003, (cx - 0.007, cy - 0.006, z),
                  "brass")
    # The collar and its socket.
    cyl(g, 0.012, 0.04, (0.052, 0, z), "brass", rot=(0, 90, 0))
    torus(g, 0.013, 0.003, (0.072, 0, z), "brass", rot=(0, 90, 0))
    cyl(g, 0.006, 0.042, (0.053, 0, z), "black", rot=(0, 90, 0))
    if form in ("whole",):
        cyl(g, 0.009, 0.16, (0.15, 0, z), "brass", rot=(0, 90, 0))
        box(g, (0.03, 0.006, 0.04), (0.215, 0, z - 0.014), "brass", bevel=0.001)
        box(g, (0.008, 0.007, 0.012), (0.215, 0, z - 0.024), "black", bevel=0)
    return g


# Studio forms: (item function, form) per page family; the page rows frame these groups.
FORMS = {
    "candle_unlit": lambda p: candle(p, (0, 0, 0), "unlit", spot=False),
    "candle_lit": lambda p: candle(p, (0, 0, 0), "lit", spot=False),
    "candle_base": lambda p: candle(p, (0, 0, 0), "base", spot=False),
    "matchbox_shut": lambda p: matchbox(p, (0, 0, 0), spot=False),
    "matchbox_open": lambda p: matchbox(p, (0, 0, 0), spot=False, form="open"),
    "torch": lambda p: pocket_torch(p, (0, 0, 0), spot=False),
    "torch_lens": lambda p: pocket_torch(p, (0, 0, 0), spot=False, form="lens"),
    "bulb": lambda p: light_bulb(p, (0, 0, 0), spot=False),
    "bulbs": lambda p: (light_bulb(p, (-0.045, 0, 0), spot=False), light_bulb(p, (0.045, 0, 0), spot=False,
                                                                           blackened=True)),
    "shank_half": lambda p: key_shank(p, "studio_shank_half_model", (0, 0, 0), "half", spot=False),
    "shank_whole": lambda p: key_shank(p, "studio_shank_whole_model", (0, 0, 0), "whole", spot=False),
    "stone": lambda p: sluice_stone(p, (0, 0, 0), spot=False),
    "clasp_key": lambda p: clasp_key(p, (0, 0, 0), spot=False),
    "dynamo_folded": lambda p: dynamo(p, (0, 0, 0), "folded", spot=False),
    "dynamo_wound": lambda p: dynamo(p, (0, 0, 0), "wound", spot=False),
    "medallion_empty": lambda p: medallion(p, (0, 0, 0), (0, 0, 0), "empty", spot=False),
    "medallion_loose": lambda p: medallion(p, (0, 0, 0), (0, 0, 0), "loose", spot=False),
    "medallion_finished": lambda p: medallion(p, (0, 0, 0), (0, 0, 0), "finished", spot=False),
    "medallion_back": lambda p: medallion(p, (0, 0, 0), (180, 0, 0), "empty", spot=False),
    "key_bow": lambda p: key_bow(p, (0, 0, 0), "front", spot=False),
    "key_bow_back": lambda p: key_bow(p, (0, 0, 0), "back", spot=False),
    "key_whole": lambda p: key_bow(p, (-0.06, 0, 0), "whole", spot=False),
}


def build():
    """The studio: a cloth-covered table and one group per item form."""
    x, y, z = STUDIO
    s = group("studio_set", None, (x, y, 0), spot=False)
    box(s, (1.2, 1.2, 0.04), (0, 0, z - 0.02), "studio_cloth", bevel=0.01)
    box(s, (3.0, 0.05, 3.0), (0, 0.8, 1.0), "studio_back", rot=(0, 90, 0), bevel=0)
    for name, make in FORMS.items():
        g = group("studio_" + name, None, (x, y, z), spot=False)
        make(g)
    symbols()


def symbols():
    """The lock symbols: a brass wheel face with a digit, a switch off and on, four shapes."""
    from lib import SHAPE_MATS, shape_points, text
    x, y, z = STUDIO
    for d in range(10):
        g = group("studio_digit_%d" % d, None, (x, y - 2, z), spot=False)
        # An ivory face in a brass rim: a brass face mirrors the dark room and hides the digit.
        cyl(g, 0.05, 0.01, (0, 0, 0), "ceramic", rot=(90, 0, 0), verts=40)
        torus(g, 0.05, 0.004, (0, -0.006, 0), "brass", rot=(90, 0, 0))
        text(g, str(d), 0.06, (0, -0.007, -0.002), "ink")
    for k in range(2):
        g = group("studio_switch_%d" % k, None, (x, y - 2, z), spot=False)
        box(g, (0.06, 0.01, 0.09), (0, 0, 0), "iron", bevel=0.004)
        box(g, (0.03, 0.03, 0.04), (0, -0.02, 0.02 if k else -0.02), "paper" if k == 0 else "window_lit", bevel=0.004)
    for k in range(4):
        g = group("studio_shape_%d" % k, None, (x, y - 2, z), spot=False)
        cyl(g, 0.05, 0.01, (0, 0, 0), "ceramic", rot=(90, 0, 0), verts=40)
        torus(g, 0.05, 0.004, (0, -0.006, 0), "brass", rot=(90, 0, 0))
        prism(g, shape_points(k, 0.035), 0.006, (0, -0.007, 0), SHAPE_MATS[k], rot=(90, 0, 0))

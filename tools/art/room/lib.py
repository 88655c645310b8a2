"""Building blocks of the study model: procedural materials, bevelled parts and named groups.

Every thing the player can point at is a group: an empty named in snake_case with
custom property "spot", its meshes parented to it. A mesh may belong to one variant of its
group ("open", "shut", ...); the view table picks a variant per group and the others are
hidden, so two views of one place in two states differ only where the state differs.
"""
import math

import bpy

MATERIALS = {}


def _nodes(mat):
    mat.use_nodes = True
    nt = mat.node_tree
    for n in list(nt.nodes):
        nt.nodes.remove(n)
    out = nt.nodes.new("ShaderNodeOutputMaterial")
    bsdf = nt.nodes.new("ShaderNodeBsdfPrincipled")
    nt.links.new(bsdf.outputs["BSDF"], out.inputs["Surface"])
    return nt, bsdf


def _ramp(nt, fac_socket, colours):
    ramp = nt.nodes.new("ShaderNodeValToRGB")
    els = ramp.color_ramp.elements
    els[0].position, els[0].color = colours[0][0], colours[0][1] + (1,)
    els[1].position, els[1].color = colours[-1][0], colours[-1][1] + (1,)
    for pos, col in colours[1:-1]:
        e = els.new(pos)
        e.color = col + (1,)
    nt.links.new(fac_socket, ramp.inputs["Fac"])
    return ramp


def _bump(nt, bsdf, height_socket, strength):
    # A faint relief costs a software renderer three texture looks a pixel and shows nothing.
    if strength < 0.05:
        return
    bump = nt.nodes.new("ShaderNodeBump")
    bump.inputs["Strength"].default_value = strength
    bump.inputs["Distance"].default_value = 0.02
    nt.links.new(height_socket, bump.inputs["Height"])
    nt.links.new(bump.outputs["Normal"], bsdf.inputs["Normal"])


def wood(name, dark, light, scale=6.0, rough=0.45, grain=0.35, bump=0.015):
    """Fine grain along the object's x axis: stretched rings into a ramp from DARK towards
    LIGHT; GRAIN (0..1) is how far the streaks reach towards LIGHT, so polished and painted
    pieces can keep a quiet figure."""
    mat = bpy.data.materials.new(name)
    nt, bsdf = _nodes(mat)
    coord = nt.nodes.new("ShaderNodeTexCoord")
    mapping = nt.nodes.new("ShaderNodeMapping")
    mapping.inputs["Scale"].default_value = (0.5, 14.0, 14.0)
    nt.links.new(coord.outputs["Object"], mapping.inputs["Vector"])
    # Each piece cut from another part of the log: its random number shifts the grain.
    info = nt.nodes.new("ShaderNodeObjectInfo")
    shift = nt.nodes.new("ShaderNodeCombineXYZ")
    for axis, k in (("X", 7.0), ("Y", 0.31), ("Z", 0.17)):
        mul = nt.nodes.new("ShaderNodeMath")
        mul.operation = "MULTIPLY"
        mul.inputs[1].default_value = k
        nt.links.new(info.outputs["Random"], mul.inputs[0])
        nt.links.new(mul.outputs["Value"], shift.inputs[axis])
    nt.links.new(shift.outputs["Vector"], mapping.inputs["Location"])
    wave = nt.nodes.new("ShaderNodeTexWave")
    wave.wave_type = "RINGS"
    wave.inputs["Scale"].default_value = scale * 0.25
    wave.inputs["Distortion"].default_value = 3.0
    wave.inputs["Detail"].default_value = 2.0
    nt.links.new(mapping.outputs["Vector"], wave.inputs["Vector"])
    mid = tuple(d + (l - d) * grain for d, l in zip(dark, light))
    base = tuple(d + (l - d) * 0.5 for d, l in zip(dark, light))
    ramp = _ramp(nt, wave.outputs["Fac"], [(0.0, base), (0.6, mid), (1.0, base)])
    # A broad cloudiness under the grain, as in real boards, so no two pieces look stamped.
    noise = nt.nodes.new("ShaderNodeTexNoise")
    noise.inputs["Scale"].default_value = 2.5
    cloud = _ramp(nt, noise.outputs["Fac"], [(0.35, dark), (0.7, base)])
    mix = nt.nodes.new("ShaderNodeMixRGB")
    mix.inputs["Fac"].default_value = 0.5
    nt.links.new(cloud.outputs["Color"], mix.inputs["Color1"])
    nt.links.new(ramp.outputs["Color"], mix.inputs["Color2"])
    nt.links.new(mix.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Specular"].default_value = 0.4
    _bump(nt, bsdf, wave.outputs["Fac"], bump)
    return mat


def noisy(name, base, var, scale=8.0, rough=0.8, metal=0.0, bump=0.05, specular=0.3):
    """A base colour broken up by noise: plaster, fabric, stone, tarnished metal."""
    mat = bpy.data.materials.new(name)
    nt, bsdf = _nodes(mat)
    noise = nt.nodes.new("ShaderNodeTexNoise")
    noise.inputs["Scale"].default_value = scale
    noise.inputs["Detail"].default_value = 3.0
    ramp = _ramp(nt, noise.outputs["Fac"], [(0.3, base), (0.75, var)])
    nt.links.new(ramp.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metal
    bsdf.inputs["Specular"].default_value = specular
    if bump:
        _bump(nt, bsdf, noise.outputs["Fac"], bump)
    return mat


def plain(name, colour, rough=0.5, metal=0.0, emit=0.0, alpha=1.0, transmission=0.0):
    mat = bpy.data.materials.new(name)
    nt, bsdf = _nodes(mat)
    bsdf.inputs["Base Color"].default_value = colour + (1,)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metal
    if emit:
        bsdf.inputs["Emission"].default_value = colour + (1,)
        bsdf.inputs["Emission Strength"].default_value = emit
    if transmission:
        bsdf.inputs["Transmission"].default_value = transmission
    if alpha < 1.0:
        bsdf.inputs["Alpha"].default_value = alpha
        mat.blend_method = "BLEND"
        mat.shadow_method = "NONE"
        mat.use_screen_refraction = False
    return mat


def checker_fabric(name, a, b, scale=14.0):
    """A woven rug: a checker of two colours softened by noise."""
    mat = bpy.data.materials.new(name)
    nt, bsdf = _nodes(mat)
    chk = nt.nodes.new("ShaderNodeTexChecker")
    chk.inputs["Scale"].default_value = scale
    chk.inputs["Color1"].default_value = a + (1,)
    chk.inputs["Color2"].default_value = b + (1,)
    noise = nt.nodes.new("ShaderNodeTexNoise")
    noise.inputs["Scale"].default_value = 60
    mix = nt.nodes.new("ShaderNodeMixRGB")
    mix.blend_type = "MULTIPLY"
    mix.inputs["Fac"].default_value = 0.25
    nt.links.new(chk.outputs["Color"], mix.inputs["Color1"])
    nt.links.new(noise.outputs["Fac"], mix.inputs["Color2"])
    nt.links.new(mix.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = 0.95
    bsdf.inputs["Specular"].default_value = 0.1
    _bump(nt, bsdf, noise.outputs["Fac"], 0.2)
    return mat


def brick(name, brick_a, brick_b, mortar, scale=6.0, rough=0.9, bump=0.3):
    """Courses of brick or dressed stone on any face: the pattern is laid in the plane of the
    face (x-z, y-z or x-y, picked by the normal), so walls running either way and floors all
    show whole courses. SCALE is courses a metre about."""
    mat = bpy.data.materials.new(name)
    nt, bsdf = _nodes(mat)
    coord = nt.nodes.new("ShaderNodeTexCoord")
    sep = nt.nodes.new("ShaderNodeSeparateXYZ")
    nt.links.new(coord.outputs["Object"], sep.inputs["Vector"])
    geo = nt.nodes.new("ShaderNodeNewGeometry")
    nsep = nt.nodes.new("ShaderNodeSeparateXYZ")
    nt.links.new(geo.outputs["Normal"], nsep.inputs["Vector"])
    planes = []
    for u, v in (("Y", "Z"), ("X", "Z"), ("X", "Y")):
        comb = nt.nodes.new("ShaderNodeCombineXYZ")
        nt.links.new(sep.outputs[u], comb.inputs["X"])
        nt.links.new(sep.outputs[v], comb.inputs["Y"])
        tex = nt.nodes.new("ShaderNodeTexBrick")
        tex.inputs["Scale"].default_value = scale / 4.0
        tex.inputs["Color1"].default_value = brick_a + (1,)
        tex.inputs["Color2"].default_value = brick_b + (1,)
        tex.inputs["Mortar"].default_value = mortar + (1,)
        tex.inputs["Mortar Size"].default_value = 0.018
        tex.inputs["Mortar Smooth"].default_value = 0.3
        tex.inputs["Brick Width"].default_value = 1.0
        tex.inputs["Row Height"].default_value = 0.4
        tex.offset_frequency = 2
        tex.squash_frequency = 2
        nt.links.new(comb.outputs["Vector"], tex.inputs["Vector"])
        planes.append(tex)
    # Which plane: |nx| picks y-z, then |nz| picks x-y over x-z.
    pick = []
    for axis in ("X", "Z"):
        ab = nt.nodes.new("ShaderNodeMath")
        ab.operation = "ABSOLUTE"
        nt.links.new(nsep.outputs[axis], ab.inputs[0])
        gt = nt.nodes.new("ShaderNodeMath")
        gt.operation = "GREATER_THAN"
        gt.inputs[1].default_value = 0.7
        nt.links.new(ab.outputs["Value"], gt.inputs[0])
        pick.append(gt)
    colour, height = [], []
    for out in ("Color", "Fac"):
        flat = nt.nodes.new("ShaderNodeMixRGB")
        nt.links.new(pick[1].outputs["Value"], flat.inputs["Fac"])
        nt.links.new(planes[1].outputs[out], flat.inputs["Color1"])
        nt.links.new(planes[2].outputs[out], flat.inputs["Color2"])
        side = nt.nodes.new("ShaderNodeMixRGB")
        nt.links.new(pick[0].outputs["Value"], side.inputs["Fac"])
        nt.links.new(flat.outputs["Color"], side.inputs["Color1"])
        nt.links.new(planes[0].outputs[out], side.inputs["Color2"])
        (colour if out == "Color" else height).append(side)
    # Soot and damp in broad clouds, so no two stretches of wall look stamped.
    noise = nt.nodes.new("ShaderNodeTexNoise")
    noise.inputs["Scale"].default_value = 1.5
    noise.inputs["Detail"].default_value = 4.0
    nt.links.new(coord.outputs["Object"], noise.inputs["Vector"])
    dirt = _ramp(nt, noise.outputs["Fac"], [(0.3, (0.55, 0.5, 0.45)), (0.7, (1.0, 1.0, 1.0))])
    mul = nt.nodes.new("ShaderNodeMixRGB")
    mul.blend_type = "MULTIPLY"
    mul.inputs["Fac"].default_value = 1.0
    nt.links.new(colour[0].outputs["Color"], mul.inputs["Color1"])
    nt.links.new(dirt.outputs["Color"], mul.inputs["Color2"])
    nt.links.new(mul.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Specular"].default_value = 0.2
    _bump(nt, bsdf, height[0].outputs["Color"], bump)
    return mat


def make_materials():
    m = MATERIALS
    # Walls: warm limewash above a painted panelling; woods mostly dark and polished.
    m["plaster"] = noisy("plaster", (0.36, 0.28, 0.19), (0.40, 0.31, 0.21), scale=2.0, rough=0.95, bump=0.01)
    m["plaster_dark"] = noisy("plaster_dark", (0.31, 0.23, 0.15), (0.34, 0.26, 0.17), scale=2.0, rough=0.95,
                              bump=0.0)
    m["wainscot"] = noisy("wainscot", (0.05, 0.085, 0.075), (0.065, 0.10, 0.09), scale=6, rough=0.4, bump=0.004,
                          specular=0.45)
    m["floor"] = wood("floor", (0.07, 0.035, 0.017), (0.15, 0.075, 0.035), scale=4, rough=0.3, grain=0.3)
    m["oak"] = wood("oak", (0.22, 0.12, 0.05), (0.36, 0.21, 0.10), rough=0.4, grain=0.35)
    m["walnut"] = wood("walnut", (0.05, 0.025, 0.013), (0.11, 0.055, 0.028), rough=0.28, grain=0.3)
    m["red_wood"] = wood("red_wood", (0.13, 0.03, 0.018), (0.22, 0.06, 0.035), rough=0.3, grain=0.3)
    m["beam"] = wood("beam", (0.05, 0.03, 0.02), (0.08, 0.05, 0.03), rough=0.8, grain=0.2)
    m["ceiling"] = noisy("ceiling", (0.03, 0.045, 0.09), (0.04, 0.055, 0.11), scale=1.5, rough=0.9, bump=0.0)
    m["brass"] = noisy("brass", (0.78, 0.55, 0.22), (0.62, 0.42, 0.16), scale=20, rough=0.35, metal=0.75, bump=0.01)
    # A lamp's own metal casts no shadow: its foot and cap would black out the pool it throws.
    m["lamp_brass"] = noisy("lamp_brass", (0.78, 0.55, 0.22), (0.62, 0.42, 0.16), scale=20, rough=0.35, metal=0.75,
                            bump=0.01)
    m["lamp_brass"].shadow_method = "NONE"
    m["iron"] = noisy("iron", (0.08, 0.08, 0.085), (0.15, 0.14, 0.13), scale=30, rough=0.5, metal=0.9, bump=0.02)
    m["steel"] = plain("steel", (0.6, 0.6, 0.62), rough=0.25, metal=1.0)
    m["copper"] = plain("copper", (0.8, 0.4, 0.25), rough=0.3, metal=1.0)
    m["paper"] = noisy("paper", (0.86, 0.80, 0.66), (0.78, 0.70, 0.55), scale=12, rough=0.9, bump=0.01)
    m["ink"] = plain("ink", (0.04, 0.03, 0.03), rough=0.7)
    m["red_ink"] = plain("red_ink", (0.5, 0.04, 0.03), rough=0.7)
    m["blue_glass"] = plain("blue_glass", (0.06, 0.22, 0.85), rough=0.04, emit=0.25, alpha=0.82)
    m["blue_glass"].node_tree.nodes["Principled BSDF"].inputs["Specular"].default_value = 0.9
    # The stone where it lies in the drained basin: the same glass with a glow of its own.
    m["blue_glass_lit"] = plain("blue_glass_lit", (0.1, 0.35, 1.0), rough=0.04, emit=1.6, alpha=0.9)
    # The spare bulb: glass gone smoky brown, lighter than the drawer it lies in.
    m["bulb_sooty"] = plain("bulb_sooty", (0.32, 0.27, 0.22), rough=0.25, alpha=0.92)
    # A fox's orange, with a little glow of its own so that it reads against the night snow.
    m["fox_fur"] = plain("fox_fur", (0.8, 0.33, 0.07), rough=0.9, emit=0.6)
    m["glass_dark"] = plain("glass_dark", (0.05, 0.08, 0.12), rough=0.05, metal=0.3)
    m["glass"] = plain("glass", (0.7, 0.8, 0.85), rough=0.05, alpha=0.25)
    m["mirror_dark"] = plain("mirror_dark", (0.04, 0.05, 0.06), rough=0.15, metal=0.6)
    m["mirror_lit"] = plain("mirror_lit", (0.8, 0.9, 1.0), rough=0.05, metal=1.0)
    m["velvet_red"] = noisy("velvet_red", (0.30, 0.02, 0.03), (0.45, 0.05, 0.05), scale=40, rough=1.0, bump=0.1)
    m["velvet_green"] = noisy("velvet_green", (0.02, 0.08, 0.045), (0.035, 0.12, 0.07), scale=40, rough=1.0, bump=0.1)
    m["linen"] = noisy("linen", (0.72, 0.66, 0.55), (0.6, 0.55, 0.45), scale=80, rough=1.0, bump=0.1)
    m["leather_red"] = noisy("leather_red", (0.30, 0.05, 0.035), (0.40, 0.08, 0.05), scale=25, rough=0.5, bump=0.15)
    m["leather"] = noisy("leather", (0.18, 0.07, 0.03), (0.28, 0.12, 0.05), scale=25, rough=0.6, bump=0.15)
    m["stone"] = noisy("stone", (0.35, 0.33, 0.30), (0.5, 0.47, 0.42), scale=5, rough=0.85, bump=0.3)
    # Below the floor: old brick in the cellar, worn flags underfoot, limewash gone grey.
    m["brick"] = brick("brick", (0.19, 0.085, 0.055), (0.14, 0.07, 0.05), (0.22, 0.2, 0.17), scale=9)
    m["flagstone"] = brick("flagstone", (0.15, 0.14, 0.125), (0.11, 0.105, 0.095), (0.045, 0.04, 0.035), scale=2.2,
                           rough=0.8, bump=0.4)
    m["stone_block"] = brick("stone_block", (0.40, 0.36, 0.30), (0.33, 0.30, 0.25), (0.18, 0.16, 0.13),
                             scale=3.5, bump=0.35)
    m["limewash_old"] = noisy("limewash_old", (0.50, 0.47, 0.40), (0.34, 0.31, 0.26), scale=3.0, rough=0.95,
                              bump=0.15)
    # The close-up studio: a deep blue-grey cloth before dark wood, so brass, paper and glass read.
    m["studio_cloth"] = noisy("studio_cloth", (0.028, 0.036, 0.048), (0.04, 0.05, 0.064), scale=60, rough=1.0,
                              bump=0.08)
    m["studio_back"] = wood("studio_back", (0.018, 0.011, 0.007), (0.04, 0.024, 0.014), scale=3, rough=0.5,
                            grain=0.3)
    m["marble"] = noisy("marble", (0.85, 0.83, 0.78), (0.65, 0.62, 0.58), scale=4, rough=0.2, bump=0.0)
    m["carpet_field"] = checker_fabric("carpet_field", (0.018, 0.024, 0.05), (0.026, 0.032, 0.062), scale=60)
    m["carpet_border"] = checker_fabric("carpet_border", (0.11, 0.028, 0.024), (0.085, 0.024, 0.02), scale=80)
    m["carpet_ochre"] = checker_fabric("carpet_ochre", (0.24, 0.15, 0.055), (0.19, 0.12, 0.045), scale=80)
    m["rug"] = checker_fabric("rug", (0.11, 0.02, 0.016), (0.075, 0.018, 0.016), scale=36)
    m["sky"] = plain("sky", (0.35, 0.45, 0.7), emit=2.0)
    m["night"] = plain("night", (0.03, 0.05, 0.12), emit=0.35)
    m["water"] = plain("water", (0.1, 0.25, 0.35), rough=0.05, transmission=0.0)
    m["flame"] = plain("flame", (1.0, 0.6, 0.2), emit=12.0)
    m["bulb"] = plain("bulb", (1.0, 0.85, 0.6), emit=8.0)
    m["uv_glow"] = plain("uv_glow", (0.55, 0.25, 1.0), emit=6.0)
    m["glow_green"] = plain("glow_green", (0.3, 1.0, 0.4), emit=5.0)
    m["glow_blue"] = plain("glow_blue", (0.2, 0.45, 1.0), emit=1.5)
    m["glow_off"] = plain("glow_off", (0.05, 0.1, 0.06), rough=0.3)
    m["wax"] = plain("wax", (0.9, 0.85, 0.7), rough=0.4)
    m["black"] = plain("black", (0.01, 0.01, 0.01), rough=0.9)
    m["paint_red"] = plain("paint_red", (0.6, 0.06, 0.04), rough=0.5)
    m["paint_blue"] = plain("paint_blue", (0.05, 0.15, 0.55), rough=0.5)
    m["paint_green"] = plain("paint_green", (0.06, 0.4, 0.1), rough=0.5)
    m["paint_yellow"] = plain("paint_yellow", (0.85, 0.62, 0.05), rough=0.5)
    m["paint_white"] = plain("paint_white", (0.85, 0.85, 0.8), rough=0.5)
    m["canvas_land"] = noisy("canvas_land", (0.10, 0.18, 0.10), (0.35, 0.30, 0.15), scale=3, rough=0.8)
    m["canvas_sky"] = noisy("canvas_sky", (0.35, 0.42, 0.55), (0.75, 0.6, 0.45), scale=2, rough=0.8)
    m["star_paint"] = plain("star_paint", (0.95, 0.75, 0.35), rough=0.4, emit=0.6)
    m["comet_paint"] = plain("comet_paint", (0.9, 0.72, 0.38), rough=0.4, emit=0.45)
    m["tail_paint"] = plain("tail_paint", (0.5, 0.38, 0.18), rough=0.5, emit=0.15)
    m["wool_grey"] = noisy("wool_grey", (0.12, 0.12, 0.13), (0.18, 0.17, 0.17), scale=50, rough=1.0, bump=0.1)
    m["wool_brown"] = noisy("wool_brown", (0.16, 0.09, 0.05), (0.22, 0.13, 0.07), scale=50, rough=1.0, bump=0.1)
    m["scarf_red"] = checker_fabric("scarf_red", (0.45, 0.05, 0.04), (0.65, 0.5, 0.3), scale=30)
    m["felt_black"] = noisy("felt_black", (0.03, 0.03, 0.03), (0.05, 0.045, 0.04), scale=40, rough=0.9, bump=0.05)
    m["sea_paint"] = noisy("sea_paint", (0.04, 0.12, 0.22), (0.15, 0.3, 0.38), scale=9, rough=0.6)
    m["storm_paint"] = noisy("storm_paint", (0.12, 0.13, 0.16), (0.35, 0.35, 0.36), scale=4, rough=0.6)
    m["window_lit"] = plain("window_lit", (1.0, 0.8, 0.35), emit=3.0)
    m["window_dark"] = plain("window_dark", (0.02, 0.02, 0.04), rough=0.6)
    m["rope"] = noisy("rope", (0.45, 0.35, 0.2), (0.3, 0.22, 0.12), scale=60, rough=1.0, bump=0.3)
    m["wax_seal"] = plain("wax_seal", (0.55, 0.03, 0.03), rough=0.35)
    m["ceramic"] = plain("ceramic", (0.9, 0.88, 0.82), rough=0.2)
    return m


# ---- groups and parts -------------------------------------------------------------

def group(name, parent=None, loc=(0, 0, 0), rot=(0, 0, 0), default=None, spot=True, variant=None):
    """A named thing of the room; default: the variant shown when a view names none.

    SPOT may be another name to report the group's extent under (two halves of one item
    lying in two places are both "key_shank"); VARIANT puts the whole group in one variant
    of the nearest enclosing group that has variants.
    """
    e = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(e)
    e.location = loc
    e.rotation_euler = tuple(math.radians(a) for a in rot)
    if parent is not None:
        e.parent = parent
    if spot:
        e["spot"] = spot if isinstance(spot, str) else name
    if default:
        e["default"] = default
    if variant:
        e["variant"] = variant
    return e


def _finish(ob, parent, mat, variant, bevel, smooth=False):
    bpy.context.scene.collection.objects.link(ob)
    if parent is not None:
        ob.parent = parent
    if mat is not None:
        ob.data.materials.append(MATERIALS[mat] if isinstance(mat, str) else mat)
    if variant:
        ob["variant"] = variant
    if bevel:
        mod = ob.modifiers.new("bevel", "BEVEL")
        mod.width = bevel
        mod.segments = 2
        mod.limit_method = "ANGLE"
    if smooth:
        for p in ob.data.polygons:
            p.use_smooth = True
    return ob


_counter = [0]


def _uname(parent, base):
    _counter[0] += 1
    return "%s.%s.%d" % (parent.name if parent is not None else "room", base, _counter[0])


def box(parent, size, loc, mat, rot=(0, 0, 0), bevel=0.004, variant=None, name="box"):
    """An axis-aligned box of SIZE (x, y, z) centred at LOC in the parent's space."""
    import bmesh
    me = bpy.data.meshes.new(name)
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    bmesh.ops.scale(bm, vec=size, verts=bm.verts)
    bm.to_mesh(me)
    bm.free()
    ob = bpy.data.objects.new(_uname(parent, name), me)
    ob.location = loc
    ob.rotation_euler = tuple(math.radians(a) for a in rot)
    return _finish(ob, parent, mat, variant, bevel)


def cyl(parent, radius, depth, loc, mat, rot=(0, 0, 0), verts=32, variant=None, bevel=0.0, name="cyl", radius2=None):
    """A cylinder (or a cone frustum with RADIUS2) along the local z axis."""
    import bmesh
    me = bpy.data.meshes.new(name)
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, segments=verts, radius1=radius,
                          radius2=radius if radius2 is None else radius2, depth=depth)
    bm.to_mesh(me)
    bm.free()
    ob = bpy.data.objects.new(_uname(parent, name), me)
    ob.location = loc
    ob.rotation_euler = tuple(math.radians(a) for a in rot)
    return _finish(ob, parent, mat, variant, bevel, smooth=True)


def sphere(parent, radius, loc, mat, scale=(1, 1, 1), variant=None, name="sphere"):
    import bmesh
    me = bpy.data.meshes.new(name)
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=32, v_segments=16, radius=radius)
    bm.to_mesh(me)
    bm.free()
    ob = bpy.data.objects.new(_uname(parent, name), me)
    ob.location = loc
    ob.scale = scale
    return _finish(ob, parent, mat, variant, 0, smooth=True)


def torus(parent, major, minor, loc, mat, rot=(0, 0, 0), variant=None, name="torus"):
    import bmesh
    me = bpy.data.meshes.new(name)
    bm = bmesh.new()
    segs, rings = 32, 12
    verts = []
    for i in range(segs):
        a = 2 * math.pi * i / segs
        row = []
        for j in range(rings):
            b = 2 * math.pi * j / rings
            r = major + minor * math.cos(b)
            row.append(bm.verts.new((r * math.cos(a), r * math.sin(a), minor * math.sin(b))))
        verts.append(row)
    for i in range(segs):
        for j in range(rings):
            bm.faces.new((verts[i][j], verts[(i + 1) % segs][j], verts[(i + 1) % segs][(j + 1) % rings],
                          verts[i][(j + 1) % rings]))
    bm.to_mesh(me)
    bm.free()
    ob = bpy.data.objects.new(_uname(parent, name), me)
    ob.location = loc
    ob.rotation_euler = tuple(math.radians(a) for a in rot)
    return _finish(ob, parent, mat, variant, 0, smooth=True)


def prism(parent, points, depth, loc, mat, rot=(0, 0, 0), variant=None, name="prism", bevel=0.0):
    """A flat shape: the polygon POINTS (x, y) extruded DEPTH along z, centred on z = 0."""
    import bmesh
    me = bpy.data.meshes.new(name)
    bm = bmesh.new()
    bottom = [bm.verts.new((x, y, -depth / 2)) for x, y in points]
    top = [bm.verts.new((x, y, depth / 2)) for x, y in points]
    bm.faces.new(list(reversed(bottom)))
    bm.faces.new(top)
    n = len(points)
    for i in range(n):
        bm.faces.new((bottom[i], bottom[(i + 1) % n], top[(i + 1) % n], top[i]))
    bm.to_mesh(me)
    bm.free()
    ob = bpy.data.objects.new(_uname(parent, name), me)
    ob.location = loc
    ob.rotation_euler = tuple(math.radians(a) for a in rot)
    return _finish(ob, parent, mat, variant, bevel)


def shape_points(kind, r):
    """Outline of one of the lock shapes (0 circle, 1 triangle, 2 square, 3 star) of radius R."""
    if kind == 0:
        return [(r * math.cos(2 * math.pi * i / 32), r * math.sin(2 * math.pi * i / 32)) for i in range(32)]
    if kind == 1:
        return [(r * math.cos(math.pi / 2 + 2 * math.pi * i / 3), r * math.sin(math.pi / 2 + 2 * math.pi * i / 3))
                for i in range(3)]
    if kind == 2:
        s = r * 0.8
        return [(-s, -s), (s, -s), (s, s), (-s, s)]
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.42
        a = math.pi / 2 + math.pi * i / 5
        pts.append((rr * math.cos(a), rr * math.sin(a)))
    return pts


SHAPE_MATS = ["paint_red", "paint_blue", "paint_green", "paint_yellow"]


def detail(name, parent, loc, radius=0.08):
    """A named spot on a larger piece for a closer look to frame: an empty of RADIUS."""
    e = group(name, parent, loc)
    e["radius"] = radius
    return e


def text(parent, body, size, loc, mat, rot=(90, 0, 0), variant=None, name="text", extrude=0.002, align="CENTER"):
    """Digits or signs as a flat solid, facing -y by default."""
    cu = bpy.data.curves.new(name, "FONT")
    cu.body = body
    cu.size = size
    cu.extrude = extrude
    cu.align_x = align
    cu.align_y = "CENTER"
    ob = bpy.data.objects.new(_uname(parent, name), cu)
    ob.location = loc
    ob.rotation_euler = tuple(math.radians(a) for a in rot)
    return _finish(ob, parent, mat, variant, 0)

"""Blender side of the renderer: builds the study once, then renders the rows it is given.

Run by tools/art/room/driver.py, not by hand:
  blender -b --factory-startup -P render_rows.py -- JOB.json
JOB.json: {"settings": path, "threads": n, "engine": "eevee"|"cycles", "samples": n,
"scale": f, "spots_only": bool, "digest_only": bool, "rows": [{"id", "png", "camera",
"state", "options"}]}; "camera" and the rest are the parsed fields of one table row (see
table.py). For each row it writes the PNG and prints one line "ROW id seconds DIGEST
SPOTS-JSON" that the driver reads; with "digest_only" it renders nothing and prints
"DIGEST id DIGEST objects" (see digest.py).
"""
import json
import math
import os
import sys
import time

import bpy
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import details  # noqa: E402
import digest  # noqa: E402
import items  # noqa: E402
import lib  # noqa: E402
import study  # noqa: E402

RAY_STEP = 12  # canvas pixels between ray casts when measuring spots


def spot_roots(ob):
    """Every named thing OB belongs to, nearest first."""
    out = []
    while ob is not None:
        if "spot" in ob:
            out.append(ob["spot"])
        ob = ob.parent
    return out


def variant_owner(ob):
    p = ob.parent
    while p is not None and "default" not in p:
        p = p.parent
    return p


def children_of():
    """Object name -> its children (bpy's own lookup scans every object each time it is asked)."""
    kids = {}
    for ob in bpy.data.objects:
        if ob.parent is not None:
            kids.setdefault(ob.parent.name, []).append(ob)
    return kids


def descendants(root, kids=None):
    kids = children_of() if kids is None else kids
    out = [root]
    for c in kids.get(root.name, ()):
        out.extend(descendants(c, kids))
    return out


def apply_state(state, options):
    """Shows the variants STATE picks ({group: variant}; "-" hides the group), hiding
    everything below a hidden object; with option "only", just the listed groups (the rest
    hidden, or cut out of the picture as holdouts with option "holdout")."""
    only = set(options.get("only", "").split(",")) - {""}
    kids = children_of()
    keep = set()
    for name in only:
        keep.update(o.name for o in descendants(bpy.data.objects[name], kids))

    def visit(ob, hidden):
        if "variant" in ob:
            owner = variant_owner(ob)
            if owner is not None and state.get(owner.name, owner["default"]) not in ob["variant"].split("|"):
                hidden = True
        if state.get(ob.name) == "-":
            hidden = True
        if ob.type != "LIGHT":
            hide = hidden or (bool(only) and not options.get("holdout") and ob.name not in keep)
            holdout = bool(only and options.get("holdout") and ob.name not in keep)
            # Set only what changes: each setting makes Blender redo its scene graph.
            if (ob.hide_render, ob.hide_viewport, ob.is_holdout) != (hide, hide, holdout):
                ob.hide_render = ob.hide_viewport = hide
                ob.is_holdout = holdout
        for c in kids.get(ob.name, ()):
            visit(c, hidden)

    for ob in bpy.data.objects:
        if ob.parent is None:
            visit(ob, False)


def framed_parts(root):
    """ROOT and what lies in it, but not the scenery beyond it (a group marked "beyond",
    such as the garden outside the window) unless that is ROOT itself."""
    out = [root]
    for c in root.children:
        if "beyond" not in c:
            out.extend(framed_parts(c))
    return out


def visible_box(name):
    """World-space bounding box of the shown meshes of group NAME and of the groups that
    report under its name (the lit mirror's glass is "mirror_glass" too); where the state
    shows none of them, of where NAME would be, so that its camera still points there."""
    roots = [bpy.data.objects[name]] + [o for o in bpy.data.objects if o.get("spot") == name and o.name != name]
    for shown_only in (True, False):
        lo = Vector((1e9, 1e9, 1e9))
        hi = -lo
        for ob in (part for root in (roots if shown_only else roots[:1]) for part in framed_parts(root)):
            hidden = ob.hide_render and shown_only
            if ob.type == "EMPTY" and "radius" in ob and not hidden:
                c, rad = ob.matrix_world.translation, ob["radius"]
                lo = Vector(map(min, lo, c - Vector((rad, rad, rad))))
                hi = Vector(map(max, hi, c + Vector((rad, rad, rad))))
            if ob.type not in ("MESH", "FONT") or hidden:
                continue
            for c in ob.bound_box:
                w = ob.matrix_world @ Vector(c)
                lo = Vector(map(min, lo, w))
                hi = Vector(map(max, hi, w))
        if lo.x <= hi.x:
            return lo, hi
    return lo, hi


MIN_LENS = 14.0  # mm; a frame camera pulled in front of an obstacle widens to no less than this


def clear_distance(name, target, direction, distance, radius):
    """How far the camera can stand from TARGET along DIRECTION (up to DISTANCE) before
    something other than group NAME is in the way, a little short of that obstacle.
    What lies within RADIUS of the target is part of the picture (the medallion in the
    ring of carvings), not in the way."""
    scene = bpy.context.scene
    depsgraph = bpy.context.evaluated_depsgraph_get()
    own = {o.name for o in descendants(bpy.data.objects[name])}
    start, travelled = target + direction * radius, radius
    for _ in range(32):
        if travelled >= distance:
            return distance
        hit, loc, _, _, ob, _ = scene.ray_cast(depsgraph, start, direction, distance=distance - travelled)
        if not hit:
            return distance
        step = (loc - start).length
        if (bpy.data.objects.get(ob.name) or ob).name not in own:
            return max(radius * 1.1, travelled + step - 0.03)
        travelled += step + 0.001
        start = loc + direction * 0.001
    return distance


def place_camera(cam, pose, aspect):
    """pose: ["pose", eye, target, lens(, shift)] or ["frame", group, az, el, fill, lens]."""
    kind = pose[0]
    if kind == "pose":
        eye, target, lens = Vector(pose[1]), Vector(pose[2]), float(pose[3])
    else:
        name, az, el, fill = pose[1], math.radians(float(pose[2])), math.radians(float(pose[3])), float(pose[4])
        lens = float(pose[5]) if len(pose) > 5 else 50.0
        lo, hi = visible_box(name)
        target = (lo + hi) / 2
        radius = max((hi - lo).length / 2, 0.02)
        front = bpy.data.objects[name].matrix_world.to_3x3() @ Vector((0, -1, 0))
        front.z = 0
        front.normalize()
        side = Vector((-front.y, front.x, 0))
        direction = (front * math.cos(az) - side * math.sin(az)) * math.cos(el) + Vector((0, 0, math.sin(el)))
        half = math.atan(18.0 / lens)  # half the narrower field: the sensor is fitted to it
        distance = radius / (fill * math.tan(half))
        clear = clear_distance(name, target, direction, distance, radius)
        if clear < distance:
            # Something stands between the thing and the camera (a wall behind the camera,
            # the next barrel): come in to just before it and widen the lens to keep the
            # thing's size in the frame.
            lens = max(MIN_LENS, lens * clear / distance)
            distance = clear
        eye = target + direction * distance
    cam.location = eye
    cam.rotation_euler = (target - eye).to_track_quat("-Z", "Y").to_euler()
    cam.data.lens = lens
    cam.data.shift_y = float(pose[4]) if kind == "pose" and len(pose) > 4 else 0.0
    cam.data.sensor_fit = "HORIZONTAL" if aspect <= 1 else "VERTICAL"
    cam.data.sensor_width = 36.0 if aspect <= 1 else 36.0 * 1
    cam.data.sensor_height = 36.0
    cam.data.clip_start = 0.02


def measure_spots(scene, cam, canvas_w, canvas_h):
    """{group: [x0, y0, x1, y1, visible_pixels]} in canvas pixels, from ray casts."""
    bpy.context.view_layer.update()
    depsgraph = bpy.context.evaluated_depsgraph_get()
    origin = cam.matrix_world.translation
    found = {}
    step = RAY_STEP
    for px, py, d in digest.frame_rays(scene, cam, canvas_w, canvas_h, step):
        hit, _, _, _, ob, _ = scene.ray_cast(depsgraph, origin, d)
        if not hit:
            continue
        src = bpy.data.objects.get(ob.name) or ob
        for name in spot_roots(src):
            r = found.setdefault(name, [px, py, px, py, 0])
            r[0], r[1] = min(r[0], px - step // 2), min(r[1], py - step // 2)
            r[2], r[3] = max(r[2], px + step // 2), max(r[3], py + step // 2)
            r[4] += step * step
    return found


def setup(job):
    scene = bpy.context.scene
    for ob in list(bpy.data.objects):
        bpy.data.objects.remove(ob)
    lib.make_materials()
    settings = json.load(open(job["settings"]))
    study.build(settings["locks"])
    items.build()
    details.build()
    bpy.context.view_layer.update()  # every world matrix, before states hide anything
    cam = bpy.data.objects.new("camera", bpy.data.cameras.new("camera"))
    scene.collection.objects.link(cam)
    scene.camera = cam
    r = scene.render
    r.image_settings.file_format = "PNG"
    r.image_settings.color_mode = "RGBA"
    r.threads_mode = "FIXED"
    r.threads = job.get("threads", 4)
    scene.view_settings.view_transform = "Filmic"
    scene.view_settings.look = "Medium High Contrast"
    scene.view_settings.exposure = 0.0
    if job.get("engine") == "cycles":
        r.engine = "CYCLES"
        scene.cycles.samples = job.get("samples", 128)
        scene.cycles.sample_clamp_indirect = 0.5
        scene.cycles.use_denoising = False
    else:
        r.engine = "BLENDER_EEVEE"
        e = scene.eevee
        e.taa_render_samples = job.get("samples", 48)
        e.use_gtao = True
        e.gtao_distance = 0.6
        e.gtao_factor = 1.2
        e.use_ssr = False
        e.use_soft_shadows = True
        e.shadow_cube_size = "512"
        e.shadow_cascade_size = "2048"
        e.use_shadow_high_bitdepth = True
        e.use_bloom = True
        e.bloom_threshold = 1.2
        e.bloom_intensity = 0.04
    return scene, cam


def main():
    job = json.load(open(sys.argv[sys.argv.index("--") + 1]))
    scene, cam = setup(job)
    t0 = time.time()
    model = digest.Model()
    print("MODEL %.1f" % (time.time() - t0), flush=True)
    scale = job.get("scale", 1.0)
    for row in job["rows"]:
        try:
            render_row(scene, cam, row, job, scale, model)
        except Exception as e:  # one broken row must not cost the rest of the slice
            print("FAIL %s %s" % (row["id"], str(e).replace("\n", " ")), flush=True)


def prepare_row(scene, cam, row, scale):
    """Sets the scene and camera to ROW; the canvas size, or None when its framed group is
    missing from the model and it has no fallback camera."""
    opts = row["options"]
    cw, ch = (int(v) for v in opts.get("size", "1080x1920").split("x"))
    apply_state(row["state"], opts)
    camera = row["camera"]
    if camera[0] == "frame" and camera[1] not in bpy.data.objects:
        if not row.get("fallback"):
            return None
        camera = row["fallback"]
    bpy.context.view_layer.update()  # world matrices of what the state just showed
    place_camera(cam, camera, cw / ch)
    scene.render.resolution_x = int(round(cw * scale))
    scene.render.resolution_y = int(round(ch * scale))
    scene.render.resolution_percentage = 100
    scene.render.film_transparent = bool(opts.get("alpha"))
    return cw, ch


def render_lit_by(reaching):
    """Renders with only the lights that reach the frame switched on. The others add nothing to
    its pixels, but each shadowed one still costs its shadow maps on every sample (about a
    quarter of a view's render time in the study with the outside set)."""
    idle = [ob for ob in bpy.data.objects if ob.type == "LIGHT" and not ob.hide_render and ob.name not in reaching]
    for ob in idle:
        ob.hide_render = True
    try:
        bpy.ops.render.render(write_still=True)
    finally:
        for ob in idle:
            ob.hide_render = False


def render_row(scene, cam, row, job, scale, model):
    t0 = time.time()
    size = prepare_row(scene, cam, row, scale)
    if size is None:
        print("MISS %s %s" % (row["id"], row["camera"][1]), flush=True)
        return
    dig, count, reaching = digest.row_digest(scene, cam, model, *size)
    if job.get("digest_only"):
        print("DIGEST %s %s %d" % (row["id"], dig, count), flush=True)
        return
    spots = measure_spots(scene, cam, *size) if row.get("measure") else {}
    scene.render.filepath = row["png"]
    if not job.get("spots_only"):
        render_lit_by(reaching)
    print("ROW %s %.1f %s %s" % (row["id"], time.time() - t0, dig, json.dumps(spots, sort_keys=True)), flush=True)


if __name__ == "__main__":
    main()

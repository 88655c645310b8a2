"""Content digests of the study's pictures, in Blender: a hash of everything that can change one picture.

A picture's digest covers the camera and render settings, the world, every light that can
reach the frame, and every shown object that can appear in, shadow or reflect into it:
objects whose bounds meet the camera's pyramid (cut off a little behind the farthest
surface the camera sees, widened by MARGIN), and for each light that reaches the frame the
objects between that light and the frame. Each object is hashed once by its evaluated data
(mesh, transform, materials with their node trees, text, visibility), so the digests of
many rows cost little more than the model's build. An object that only stands between a light
and the frame, with Eevee, counts by its shadow alone: its shape, placing and how its
materials cast shadows, not their colours (Eevee's shadow maps see nothing else of it), so
a tint on a cask in the cellar does not stale the study's walls whose floor edge that cellar
lamp reaches. Unsure cases are included: a digest
may change without the picture changing, never the other way round.
"""
import hashlib
import itertools
import math
import re

import bpy
import numpy as np
from mathutils import Vector

MARGIN = 0.75  # metres round the frame: soft shadows, ambient occlusion, blur of nearby things
PROBE_STEP = 60  # canvas pixels between the rays that find how deep the frame looks
SHAPED = ("MESH", "FONT", "CURVE", "SURFACE", "META")
# Bookkeeping that never reaches a picture (and some of it differs between processes).
SKIP = {"rna_type", "name_full", "session_uid", "users", "tag", "is_evaluated", "original", "preview",
        "is_runtime_data", "is_embedded_data", "is_library_indirect", "library", "library_weak_reference",
        "override_library", "asset_data", "use_fake_user", "is_missing", "id_type", "is_editmode",
        "gi_cache_info", "use_extra_user", "is_property_readonly", "animation_data", "cycles"}
NODE_BASE = {p.identifier for p in bpy.types.Node.bl_rna.properties} - {"mute"}


def stem(name):
    """A part's name without the running number the build gave it ("box_1.sphere.449" -> "box_1.sphere")."""
    return re.sub(r"\.\d+$", "", name)


def _text(v):
    if isinstance(v, (str, bool, int, float)) or v is None:
        return repr(v)
    if isinstance(v, set):
        return repr(sorted(v))
    if isinstance(v, bpy.types.ID):
        return "ID:" + v.name
    try:
        return "(" + ",".join(_text(x) for x in v) + ")"
    except TypeError:
        return repr(v)


def rna(data, depth=1, skip=()):
    """The values of DATA's properties as text, following nested structs (colour ramps,
    curve points) DEPTH levels down; other datablocks are named, not followed."""
    out = []
    for p in data.bl_rna.properties:
        k = p.identifier
        if k in SKIP or k in skip:
            continue
        try:
            v = getattr(data, k)
        except (AttributeError, RuntimeError):
            continue
        if p.type == "POINTER" and v is not None and not isinstance(v, bpy.types.ID):
            if depth > 0:
                out.append("%s{%s}" % (k, rna(v, depth - 1)))
        elif p.type == "COLLECTION":
            if depth > 0:
                out.append("%s[%s]" % (k, ";".join(rna(x, depth - 1) for x in v)))
        else:
            out.append("%s=%s" % (k, _text(v)))
    return "|".join(out)


def _get(items, attr, kind, width=1):
    a = np.empty(len(items) * width, dtype=kind)
    items.foreach_get(attr, a)
    return a.reshape(-1, width) if width > 1 else a


def mesh_bytes(mesh):
    """A mesh's vertices, faces (each as its sorted corners, normal, material and shading)
    and texture coordinates, in an order that does not depend on how its faces happen to
    be numbered (some of the model's meshes come out with their faces in another order
    each run)."""
    co = _get(mesh.vertices, "co", "f4", 3)
    corner = _get(mesh.loops, "vertex_index", "i8")
    start, total = _get(mesh.polygons, "loop_start", "i8"), _get(mesh.polygons, "loop_total", "i8")
    out = [co.tobytes()]
    if len(start):
        width = int(total.max())
        idx = start[:, None] + np.arange(width)[None, :]
        faces = np.where(np.arange(width)[None, :] < total[:, None], corner[np.minimum(idx, len(corner) - 1)], -1)
        faces.sort(axis=1)
        normal = np.round(_get(mesh.polygons, "normal", "f4", 3) * 1e4).astype("i8")
        rows = np.hstack([faces, normal, _get(mesh.polygons, "material_index", "i8")[:, None],
                          _get(mesh.polygons, "use_smooth", "?").astype("i8")[:, None]])
        out.append(rows[np.lexsort(rows.T[::-1])].tobytes())
    for uv in mesh.uv_layers:
        rows = np.hstack([corner[:, None].astype("f8"), _get(uv.data, "uv", "f4", 2).astype("f8")])
        out.append(uv.name.encode() + rows[np.lexsort(rows.T[::-1])].tobytes())
    return b"".join(out)


class Model:
    """The digests of the model's objects, materials and node trees, taken once; call
    again (a new Model) after changing the model."""

    def __init__(self):
        # Every object shown while it is hashed: a hidden one is not evaluated.
        hidden = [ob for ob in bpy.data.objects if ob.hide_viewport]
        for ob in hidden:
            ob.hide_viewport = False
        try:
            self.take()
        finally:
            for ob in hidden:
                ob.hide_viewport = True
            bpy.context.view_layer.update()

    def take(self):
        bpy.context.view_layer.update()
        self.depsgraph = bpy.context.evaluated_depsgraph_get()
        self.trees, self.materials = {}, {}
        self.objects, self.shadows, self.names, self.parts, corners = {}, {}, [], [], []
        self.see_through = set()
        for ob in bpy.data.objects:
            if ob.type in SHAPED:
                self.objects[ob.name], self.shadows[ob.name] = self.shaped(ob)
                ev = ob.evaluated_get(self.depsgraph)
                corners.append([tuple(ob.matrix_world @ Vector(c)) for c in ev.bound_box])
                self.names.append(ob.name)
                self.parts.append(ob)
                if any(s.material and s.material.blend_method != "OPAQUE" for s in ob.material_slots):
                    self.see_through.add(ob.name)
        self.corners = np.array(corners, dtype=float).reshape(-1, 8, 3)
        self.index = {n: i for i, n in enumerate(self.names)}
        self.world = self.world_digest()

    def tree(self, tree):
        if tree is None:
            return "-"
        key = tree.as_pointer()  # not the name: every material's own tree is called the same
        if key not in self.trees:
            self.trees[key] = "..."  # a group that holds itself ends here
            h = hashlib.sha256()
            for node in sorted(tree.nodes, key=lambda n: n.name):
                h.update(("%s:%s:%s" % (node.bl_idname, node.name, node.mute)).encode())
                h.update(rna(node, 3, NODE_BASE).encode())
                if getattr(node, "node_tree", None) is not None:
                    h.update(self.tree(node.node_tree).encode())
                if getattr(node, "image", None) is not None:
                    h.update((node.image.filepath + rna(node.image, 0)).encode())
                for s in list(node.inputs) + list(node.outputs):
                    h.update(("%s=%s" % (s.identifier, _text(getattr(s, "default_value", None)))).encode())
            for link in sorted(tree.links, key=lambda l: (l.to_node.name, l.to_socket.identifier)):
                h.update(("%s.%s>%s.%s:%s" % (link.from_node.name, link.from_socket.identifier, link.to_node.name,
                                              link.to_socket.identifier, link.is_muted)).encode())
            self.trees[key] = h.hexdigest()
        return self.trees[key]

    def material(self, mat):
        if mat is None:
            return "-"
        if mat.name not in self.materials:
            text = rna(mat, 0, {"node_tree", "grease_pencil", "line_color"}) + self.tree(
                mat.node_tree if mat.use_nodes else None)
            self.materials[mat.name] = hashlib.sha256(text.encode()).hexdigest()
        return self.materials[mat.name]

    def shadow_of(self, mat):
        """What of a material an Eevee shadow map sees: nothing but how it casts, unless its
        shadow is cut by its alpha, which its node tree gives."""
        if mat is None:
            return "-"
        if mat.shadow_method in ("OPAQUE", "NONE"):
            return mat.shadow_method
        return "%s:%s:%s" % (mat.shadow_method, mat.alpha_threshold, self.material(mat))

    def shaped(self, ob):
        """Two digests of OB: all of it, and what its shadow is made of."""
        h = hashlib.sha256()
        h.update(("%s:%s:%s" % (stem(ob.name), ob.type, _text(ob.matrix_world))).encode())
        ev = ob.evaluated_get(self.depsgraph)
        mesh = ev.to_mesh()
        h.update(mesh_bytes(mesh))
        ev.to_mesh_clear()
        if ob.type == "FONT":
            h.update(ob.data.body.encode())
        shadow = h.copy()
        shadow.update(_text([ob.visible_shadow] + [self.shadow_of(s.material) for s in ob.material_slots]).encode())
        h.update(_text([getattr(ob, k) for k in ("visible_camera", "visible_shadow", "visible_diffuse",
                                                 "visible_glossy", "visible_transmission", "color",
                                                 "pass_index")]).encode())
        for slot in ob.material_slots:
            h.update(("%s:%s" % (slot.link, self.material(slot.material))).encode())
        return h.hexdigest(), shadow.hexdigest()

    def world_digest(self):
        w = bpy.context.scene.world
        return "-" if w is None else rna(w, 0, {"node_tree"}) + self.tree(w.node_tree if w.use_nodes else None)


def hull_planes(points):
    """The face planes (normal, offset; inside where normal . x <= offset) of the convex
    hull of a few points, found by trying every triple."""
    pts = np.array(points, dtype=float)
    planes = []
    for i, j, k in itertools.combinations(range(len(pts)), 3):
        n = np.cross(pts[j] - pts[i], pts[k] - pts[i])
        norm = np.linalg.norm(n)
        if norm < 1e-9:
            continue
        n /= norm
        d = n @ pts[i]
        side = pts @ n - d
        if side.max() <= 1e-7:
            planes.append((n, d))
        elif side.min() >= -1e-7:
            planes.append((-n, -d))
    return planes


def within(corners, points, margin):
    """Which boxes (N x 8 corners) meet the box round POINTS widened by MARGIN: what the
    camera sees lies between it and the surfaces it meets, so nothing beyond them (the cellar
    under a floor the frame looks down through) can show."""
    pts = np.array(points, dtype=float)
    lo, hi = pts.min(axis=0) - margin, pts.max(axis=0) + margin
    return np.all((corners.max(axis=1) >= lo) & (corners.min(axis=1) <= hi), axis=1)


def inside(corners, planes, margin):
    """Which boxes (N x 8 corners) are not wholly beyond some plane by more than MARGIN."""
    keep = np.ones(len(corners), dtype=bool)
    for n, d in planes:
        keep &= (corners @ n - d).min(axis=1) <= margin
    return keep


def through(scene, depsgraph, model, start, direction, distance=None):
    """The first surface a ray meets that is not see-through (glass): (location, object name)
    or None."""
    for _ in range(16):
        if distance is not None and distance <= 0:
            return None
        hit, loc, _, _, ob, _ = (scene.ray_cast(depsgraph, start, direction) if distance is None else
                                 scene.ray_cast(depsgraph, start, direction, distance=distance))
        if not hit:
            return None
        name = ob.original.name
        if name not in model.see_through:
            return loc, name
        if distance is not None:
            distance -= (loc - start).length + 0.001
        start = loc + direction * 0.001
    return None


def frame_rays(scene, cam, canvas_w, canvas_h, step):
    """(px, py, direction): one ray from the camera's eye through the centre of each
    STEP x STEP cell of the canvas, row by row from the top left."""
    tr, br, bl, tl = cam.data.view_frame(scene=scene)  # top-right, bottom-right, bottom-left, top-left
    rot = cam.matrix_world.to_3x3()
    for py in range(step // 2, canvas_h, step):
        left, right = tl.lerp(bl, py / canvas_h), tr.lerp(br, py / canvas_h)
        for px in range(step // 2, canvas_w, step):
            yield px, py, (rot @ left.lerp(right, px / canvas_w)).normalized()


def frame_surfaces(scene, cam, model, canvas_w, canvas_h):
    """A sparse grid of the surfaces the camera sees, and how far along its axis it sees:
    the deepest of them, or the camera's far end when a ray meets nothing."""
    depsgraph = bpy.context.evaluated_depsgraph_get()
    origin = cam.matrix_world.translation
    forward = cam.matrix_world.to_3x3() @ Vector((0, 0, -1))
    deepest, points = 0.0, []
    for _, _, d in frame_rays(scene, cam, canvas_w, canvas_h, PROBE_STEP):
        hit = through(scene, depsgraph, model, origin, d)
        if hit is None:  # it looks out into the night: the frame reaches as far as the camera sees
            deepest = math.inf
            points.append(origin + d * cam.data.clip_end)
            continue
        points.append(hit[0] - d * 0.002)  # just in front of the surface
        deepest = max(deepest, (hit[0] - origin) @ forward)
    return points, min(deepest + MARGIN, cam.data.clip_end)


def lights_frame(scene, ob, model, points, reach):
    """Whether light OB reaches one of the frame's surfaces POINTS unshadowed."""
    depsgraph = bpy.context.evaluated_depsgraph_get()
    centre = ob.matrix_world.translation
    for p in points:
        to = centre - p
        far = to.length
        if reach is not None and far > reach:
            continue
        if far < 1e-6 or through(scene, depsgraph, model, p, to / far, far - 0.01) is None:
            return True
    return False


def frame_pyramid(scene, cam, depth):
    mw = cam.matrix_world
    apex = mw.translation
    far = [mw @ (c * (depth / -c.z)) for c in cam.data.view_frame(scene=scene)]
    return [tuple(apex)] + [tuple(p) for p in far]


def settings_text(scene, cam):
    r = scene.render
    engine = scene.eevee if r.engine == "BLENDER_EEVEE" else getattr(scene, "cycles", None)
    parts = [r.engine, r.resolution_x, r.resolution_y, r.resolution_percentage, r.film_transparent,
             r.pixel_aspect_x, r.pixel_aspect_y, rna(scene.view_settings, 0), rna(scene.display_settings, 0),
             rna(engine, 0) if engine is not None else "", _text(cam.matrix_world), rna(cam.data, 1)]
    return _text(parts)


def row_digest(scene, cam, model, canvas_w, canvas_h):
    """The digest of the picture the scene and camera now make, how many objects it covers, and
    the names of the lights that reach the frame (no other light can change a pixel of it).
    Call after the row's state is applied and its camera placed."""
    bpy.context.view_layer.update()
    points, depth = frame_surfaces(scene, cam, model, canvas_w, canvas_h)
    pyramid = frame_pyramid(scene, cam, depth)
    frame = hull_planes(pyramid)
    bound = [tuple(cam.matrix_world.translation)] + [tuple(p) for p in points]
    shown = np.array([not ob.hide_render for ob in model.parts], dtype=bool)
    keep = inside(model.corners, frame, MARGIN) & within(model.corners, bound, MARGIN) & shown
    casts = np.zeros(len(model.names), dtype=bool)  # between a light and the frame: counts by its shadow
    lights, reaching = [], []
    bounce = scene.render.engine == "CYCLES"
    for ob in sorted((o for o in bpy.data.objects if o.type == "LIGHT"), key=lambda o: o.name):
        if ob.hide_render:
            continue
        ld = ob.data
        centre = np.array(ob.matrix_world.translation)
        reach = ld.cutoff_distance if ld.use_custom_distance and ld.type != "SUN" else None
        if reach is not None and not all(centre @ n - d <= reach + MARGIN for n, d in frame):
            continue  # its light ends before the frame
        if ld.use_shadow and not inside(np.array([[centre] * 8]), frame, MARGIN)[0] and not lights_frame(
                scene, ob, model, points, reach):
            continue  # walls and floors stand between it and all the frame shows
        lights.append("%s:%s:%s" % (ob.name, _text(ob.matrix_world), rna(ld, 1)))
        reaching.append(ob.name)
        near = np.ones(len(model.names), dtype=bool)
        if reach is not None:
            lo, hi = model.corners.min(axis=1), model.corners.max(axis=1)
            near = np.linalg.norm(np.maximum(0, np.maximum(lo - centre, centre - hi)), axis=1) <= reach
        if bounce:  # light bounces: whatever it lights can colour the frame
            keep |= near & shown
        elif ld.use_shadow:
            size = getattr(ld, "size", 0.0) if ld.type == "AREA" else ld.shadow_soft_size
            lamp = [tuple(centre + np.array(c) * size / 2) for c in itertools.product((-1, 1), repeat=3)]
            casts |= (inside(model.corners, hull_planes(pyramid + lamp), MARGIN) & near & shown
                      & within(model.corners, bound + lamp, MARGIN))
    casts &= ~keep
    h = hashlib.sha256()
    h.update(settings_text(scene, cam).encode())
    h.update(model.world.encode())
    for text in lights:
        h.update(text.encode())
    # In no particular order: the numbers in the parts' names are handed out as the model is built.
    texts = ["%s:%s" % (model.objects[model.names[i]], model.parts[i].is_holdout) for i in np.flatnonzero(keep)]
    texts += ["shadow:" + model.shadows[model.names[i]] for i in np.flatnonzero(casts)]
    for text in sorted(texts):
        h.update(text.encode())
    return h.hexdigest()[:16], int(keep.sum() + casts.sum()), reaching

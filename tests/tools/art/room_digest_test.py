#!/usr/bin/python3
"""Tests of the pictures' content digests: a change to the model stales the pictures it can
reach and leaves the others alone. Builds the model in Blender where it is installed."""
import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blender_probe  # noqa: E402

# Builds the model once, takes the digests of a few rows, then changes one thing at a time
# (and puts it back) and takes them again.
PROBE = r"""
import json, os, sys
sys.path.insert(0, os.environ["ROOM"])
import bpy
import digest, render_rows, table
from mathutils import Vector

pictures = json.loads(os.environ["PICTURES"])
rows = {r["picture"]: r for r in table.parse() if r["picture"] in pictures}
scene, cam = render_rows.setup({"settings": os.environ["SETTINGS"], "engine": "eevee", "samples": 8})


def digests(changed_row=None):
    model = digest.Model()
    out = {}
    for p in pictures:
        row = changed_row if changed_row and changed_row["picture"] == p else rows[p]
        size = render_rows.prepare_row(scene, cam, row, 0.5)
        out[p] = digest.row_digest(scene, cam, model, *size)[0]
    return out


def seen_materials(p):
    # The materials a dense grid of camera rays meets first, for each row.
    size = render_rows.prepare_row(scene, cam, rows[p], 0.5)
    bpy.context.view_layer.update()
    dg = bpy.context.evaluated_depsgraph_get()
    tr, br, bl, tl = cam.data.view_frame(scene=scene)
    mw = cam.matrix_world
    found = set()
    for py in range(6, size[1], 12):
        left, right = tl.lerp(bl, py / size[1]), tr.lerp(br, py / size[1])
        for px in range(6, size[0], 12):
            d = (mw.to_3x3() @ left.lerp(right, px / size[0])).normalized()
            hit, _, _, index, ob, _ = scene.ray_cast(dg, mw.translation, d)
            if hit and ob.material_slots:  # ob: the evaluated object, whose faces INDEX counts
                faces = getattr(ob.data, "polygons", ())
                mi = faces[index].material_index if index < len(faces) else 0
                m = ob.material_slots[min(mi, len(ob.material_slots) - 1)].material
                found.add(m.name if m else "")
    return found


result = {"base": digests(), "again": digests()}
rack = bpy.data.objects["barrels"]  # the barrel rack with its barrels
rack.location.x += 0.05
result["barrel"] = digests()
rack.location.x -= 0.05

# A material the cellar shows and the study's walls do not: changing one of its values.
seen = {p: seen_materials(p) for p in pictures}
walls = set(json.loads(os.environ["WALLS"]))
on_walls = set().union(*(seen[p] for p in walls))
mat = next(m for m in (bpy.data.materials.get(n) for n in sorted(set().union(*seen.values()) - on_walls))
           if m and m.use_nodes and any(n.type == "BSDF_PRINCIPLED" for n in m.node_tree.nodes))
node = next(n for n in mat.node_tree.nodes if n.type == "BSDF_PRINCIPLED")
old = node.inputs["Roughness"].default_value
node.inputs["Roughness"].default_value = 1.0 - old
result["material"] = digests()
node.inputs["Roughness"].default_value = old
result["material_seen"] = {p: mat.name in seen[p] for p in pictures}

# The trapdoor's bolt: seen on the trapdoor's own view, and only a shadow in the hatch lantern's
# light on the east wall's, whose frame ends at the trapdoor's edge. A move counts on both; a
# new colour only where it is seen.
bolt = [o for o in bpy.data.objects if digest.stem(o.name).startswith("trapdoor_bolt.")]
for o in bolt:
    o.location.z += 0.02
result["bolt_moved"] = digests()
for o in bolt:
    o.location.z -= 0.02
slots = [(s, s.material) for o in bolt for s in o.material_slots if s.material]
for s, m in slots:
    tinted = m.copy()
    for n in tinted.node_tree.nodes:
        if n.type == "BSDF_PRINCIPLED":
            n.inputs["Base Color"].default_value = (0.9, 0.1, 0.6, 1.0)
    s.material = tinted
result["bolt_tinted"] = digests()
for s, m in slots:
    s.material = m

light = bpy.data.objects[os.environ["LIGHT"]]
light.data.energy *= 1.5
result["light"] = digests()
light.data.energy /= 1.5

row = dict(rows[pictures[0]], state=dict(rows[pictures[0]]["state"], **{os.environ["HIDE"]: "-"}))
result["state"] = digests(row)
print("PROBE " + json.dumps(result))
"""

CELLAR = ["rooms/view037", "rooms/view044", "rooms/view061"]  # views that see the barrels
TRAPDOOR = "rooms/view055"  # the shut trapdoor, its bolt in view
WALLS = ["rooms/view001", "rooms/view025", "rooms/view045", "rooms/view065"]  # the study's four walls
SHUT_OFF = WALLS[:2]  # the walls whose frames do not show the trapdoor, round whose rim the cellar's light can leak


@unittest.skipUnless(shutil.which("blender"), "Blender is not installed")
class Digests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.d = blender_probe.run(PROBE, PICTURES=WALLS + CELLAR + [TRAPDOOR], WALLS=WALLS, LIGHT="chandelier_light", HIDE="globe")

    def changed(self, key):
        return {p for p in self.d["base"] if self.d[key][p] != self.d["base"][p]}

    def test_an_unchanged_model_gives_the_same_digests(self):
        self.assertEqual(self.d["again"], self.d["base"])
        self.assertEqual(len(set(self.d["base"].values())), len(self.d["base"]), "two rows share a digest")

    def test_moving_a_barrel_stales_the_cellar_views_and_not_the_study_walls(self):
        self.assertLessEqual(set(CELLAR), self.changed("barrel"))
        self.assertFalse(self.changed("barrel") & set(SHUT_OFF))

    def test_a_material_value_stales_where_it_is_seen_and_not_the_walls(self):
        seen = {p for p, s in self.d["material_seen"].items() if s}
        self.assertTrue(seen)
        self.assertLessEqual(seen, self.changed("material"))
        self.assertFalse(self.changed("material") & set(WALLS))

    def test_a_shadow_counts_by_its_shape_and_not_its_colour(self):
        shadowed = WALLS[1]  # the bolt is out of its frame, between the hatch lantern and the boards it lights
        self.assertLessEqual({TRAPDOOR, shadowed}, self.changed("bolt_moved"))
        self.assertIn(TRAPDOOR, self.changed("bolt_tinted"))
        self.assertNotIn(shadowed, self.changed("bolt_tinted"))

    def test_a_light_stales_every_view_it_lights_and_not_the_cellar(self):
        self.assertEqual(self.changed("light"), set(WALLS + [TRAPDOOR]))  # the trapdoor is in the study

    def test_a_row_state_change_stales_that_row_alone(self):
        self.assertEqual(self.changed("state"), {WALLS[0]})


if __name__ == "__main__":
    sys.path.insert(0, blender_probe.ROOM)
    unittest.main()

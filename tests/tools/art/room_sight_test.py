#!/usr/bin/python3
"""Tests (where Blender is installed) that the views whose cameras stand among furniture see
what they are about: each listed thing is in frame, clear of the shell's banner and item bar,
and the first surface a ray from the camera to it meets, in the view's own state."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
ROOM = os.path.join(ROOT, "tools", "art", "room")
sys.path.insert(0, ROOM)

import table  # noqa: E402

# The barrels' look must show every barrel's number and chalk, wherever the answer puts the
# chalk: this answer marks barrels 1, 6 and 7, the ones nearest the ladder's line.
BARREL_ANSWER = [1, 6, 7]
BARREL_NUMBERS = ["barrel_%d:number" % n for n in range(10)]
# view -> the things it is about. A name is a group (seen when a ray to the centre of one of
# its shown meshes meets that group first); "GROUP:number" is the digits on GROUP, seen when
# the ray to them meets GROUP first.
SIGHT = {
    44: BARREL_NUMBERS + ["barrel_tally_1", "barrel_tally_2", "barrel_tally_3"],  # past the ladder
    54: ["cabinet_inside"],  # the open cabinet's lining, not its iron body
    55: ["trapdoor_lid", "trapdoor_bolt", "floorboards"],
    56: ["trapdoor_lid", "trapdoor_bolt"],
    88: ["pocket_torch", "shelf_socket", "shelf_books"],
    97: ["cupboard_top", "clasp", "cupboard_hinge"],  # the toys over the cornice
    98: ["key_shank", "box_2", "cupboard_shelf"],
}
BANNER, BAR, CANVAS_H = 170, 1680, 1920

PROBE = r"""
import bpy, json, mathutils, os, sys
from bpy_extras.object_utils import world_to_camera_view
sys.path.insert(0, os.environ["ROOM"])
import render_rows
scene, cam = render_rows.setup({"settings": os.environ["SETTINGS"]})
cases = json.load(open(os.environ["CASES"]))
kids = render_rows.children_of()
out = {}
for view, case in cases.items():
    render_rows.prepare_row(scene, cam, case["row"], 0.1)
    bpy.context.view_layer.update()
    depsgraph = bpy.context.evaluated_depsgraph_get()
    eye = cam.matrix_world.translation
    for name in case["things"]:
        group, _, part = name.partition(":")
        # The group and the groups that report under its name (each state's hinge).
        roots = [o for o in bpy.data.objects if o.name == group or o.get("spot") == group]
        own = {o.name for root in roots for o in render_rows.descendants(root, kids)}
        parts = [bpy.data.objects[o] for o in sorted(own)]
        parts = [o for o in parts if o.type in ("MESH", "FONT") and not o.hide_render]
        if part == "number":
            # Aimed at the digits; a ray through a digit's open middle meets its own barrel.
            parts = [o for o in parts if o.type == "FONT"]
        best = None
        for ob in parts:
            corners = [ob.matrix_world @ mathutils.Vector(c) for c in ob.bound_box]
            centre = sum(corners, mathutils.Vector()) / 8
            x, y, z = world_to_camera_view(scene, cam, centre)
            hit, _, _, _, first, _ = scene.ray_cast(depsgraph, eye, (centre - eye).normalized())
            first = (bpy.data.objects.get(first.name) or first).name if hit else None
            seen = first in own
            got = {"x": x, "y": 1 - y, "ahead": z > 0, "seen": seen, "first": first}
            if best is None or (seen and not best["seen"]):
                best = got
        out["%s %s" % (view, name)] = best
print("PROBE " + json.dumps(out))
"""


@unittest.skipUnless(shutil.which("blender"), "Blender is not installed")
class Sight(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.path.join(ROOT, "content", "settings.json")) as fh:
            settings = json.load(fh)
        settings["locks"]["Veskbox6Answer"] = BARREL_ANSWER
        rows = {r["picture"]: r for r in table.parse()}
        cases = {str(n): {"row": rows["rooms/view%03d" % n], "things": things} for n, things in SIGHT.items()}
        paths = []
        for data in (settings, cases):
            fd, path = tempfile.mkstemp(suffix=".json")
            with os.fdopen(fd, "w") as fh:
                json.dump(data, fh)
            cls.addClassCleanup(os.remove, path)
            paths.append(path)
        env = dict(os.environ, ROOM=ROOM, SETTINGS=paths[0], CASES=paths[1])
        run = subprocess.run(["blender", "-b", "--factory-startup", "-noaudio", "--python-expr", PROBE], env=env,
                             capture_output=True, text=True, timeout=900)
        lines = [line for line in run.stdout.splitlines() if line.startswith("PROBE ")]
        if not lines:
            raise AssertionError("the probe did not run:\n" + run.stdout[-3000:] + run.stderr[-3000:])
        cls.sight = json.loads(lines[0][6:])

    def test_each_thing_a_view_is_about_is_in_frame_and_not_hidden(self):
        for n, things in SIGHT.items():
            for name in things:
                with self.subTest(view=n, thing=name):
                    got = self.sight["%d %s" % (n, name)]
                    self.assertIsNotNone(got, "nothing of it is shown")
                    self.assertTrue(got["ahead"] and 0 < got["x"] < 1, got)
                    self.assertTrue(BANNER / CANVAS_H < got["y"] < BAR / CANVAS_H, got)
                    self.assertTrue(got["seen"], "hidden behind %s" % got["first"])


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""Tests of the house outside and the hall of the homecoming: they show in the title and the
endings and nowhere in the room's views, and each ending's state picks its own scene.
Builds the model in Blender where it is installed."""
import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blender_probe  # noqa: E402

# Builds the model once; for each picture records its digest and which of GROUPS it
# draws; then changes the outside set and the homecoming hall and takes the digests again.
PROBE = r"""
import json, os, sys
sys.path.insert(0, os.environ["ROOM"])
import bpy
import digest, render_rows, table

pictures = json.loads(os.environ["PICTURES"])
groups = json.loads(os.environ["GROUPS"])
rows = {r["picture"]: r for r in table.parse() if r["picture"] in pictures}
scene, cam = render_rows.setup({"settings": os.environ["SETTINGS"], "engine": "eevee", "samples": 8})
kids = render_rows.children_of()


def drawn(name):
    # A group is drawn when one of its meshes is.
    return any(not o.hide_render for o in render_rows.descendants(bpy.data.objects[name], kids)
               if o.type == "MESH")


def digests():
    model = digest.Model()
    out = {}
    for p in pictures:
        size = render_rows.prepare_row(scene, cam, rows[p], 0.5)
        out[p] = digest.row_digest(scene, cam, model, *size)[0]
    return out


result = {"shown": {}}
for p in pictures:
    render_rows.prepare_row(scene, cam, rows[p], 0.5)
    result["shown"][p] = sorted(g for g in groups if drawn(g))
result["base"] = digests()
# Each part moved, and its lights (which stand on their own, not in its group) brightened.
for name in ("outside", "homecoming"):
    lamps = [o for o in bpy.data.objects if o.type == "LIGHT" and o.name.startswith(name)]
    bpy.data.objects[name].location.z += 0.3
    for o in lamps:
        o.data.energy *= 1.5
    result[name] = digests()
    bpy.data.objects[name].location.z -= 0.3
    for o in lamps:
        o.data.energy /= 1.5
print("PROBE " + json.dumps(result))
"""

ENDINGS = ["shell/title_bg", "puzzles/ending1_bg", "puzzles/ending2_bg", "puzzles/ending3_bg"]
# Views that look out through the open study door or window, two of the walls, and two
# whose frames run out into the night (a light far off can still reach those).
ROOM_VIEWS = ["rooms/view101", "rooms/view021", "rooms/view001", "rooms/view025", "rooms/view002", "rooms/view113"]
GROUPS = ["hall", "homecoming_hall", "outside_study_lit", "outside_study_open", "outside_study_dark",
          "outside_hatch_shut", "outside_hatch_open", "outside_trail_window", "outside_trail_hatch"]


@unittest.skipUnless(shutil.which("blender"), "Blender is not installed")
class Outside(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.d = blender_probe.run(PROBE, PICTURES=ENDINGS + ROOM_VIEWS, GROUPS=GROUPS)

    def changed(self, key):
        return {p for p in self.d["base"] if self.d[key][p] != self.d["base"][p]}

    def test_each_picture_draws_its_own_scene(self):
        # The outside's parts not listed for a picture lie outside its frame or are hidden;
        # what is listed here is what tells the endings apart.
        for picture, shown, hidden in [
                ("shell/title_bg", {"outside_study_lit", "outside_hatch_shut"},
                 {"outside_trail_window", "outside_trail_hatch", "homecoming_hall"}),
                ("puzzles/ending1_bg", {"homecoming_hall"}, {"hall"}),
                ("puzzles/ending2_bg", {"outside_study_open", "outside_trail_window"},
                 {"outside_study_lit", "outside_study_dark", "outside_trail_hatch"}),
                ("puzzles/ending3_bg", {"outside_study_dark", "outside_hatch_open", "outside_trail_hatch"},
                 {"outside_study_lit", "outside_hatch_shut", "outside_trail_window"}),
                ("rooms/view101", {"hall"}, {"homecoming_hall"})]:
            drawn = set(self.d["shown"][picture])
            self.assertLessEqual(shown, drawn, picture)
            self.assertFalse(hidden & drawn, picture)

    def test_the_outside_stales_its_pictures_and_no_view_of_the_room(self):
        self.assertEqual(self.changed("outside"), {"shell/title_bg", "puzzles/ending2_bg", "puzzles/ending3_bg"})

    def test_the_homecoming_hall_stales_the_first_ending_alone(self):
        # View 101 looks through the open door into the hall, the study's own one.
        self.assertEqual(self.changed("homecoming"), {"puzzles/ending1_bg"})


if __name__ == "__main__":
    unittest.main()

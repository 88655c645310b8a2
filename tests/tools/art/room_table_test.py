#!/usr/bin/python3
"""Tests of the study renderer's host side: the rows made from the room's plan, the
camera and picture tables, and the hashes that decide what is re-rendered."""
import json
import os
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "art", "room"))

import driver  # noqa: E402
import table  # noqa: E402


def write(text):
    fh = tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False)
    fh.write(text)
    fh.close()
    return fh.name


class PlanRows(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rows = {r["picture"]: r for r in table.parse()}
        with open(os.path.join(ROOT, "tools", "art", "room", "views.json")) as fh:
            cls.plan = json.load(fh)

    def test_every_view_and_overlay_has_one_row(self):
        for n in range(1, 211):
            self.assertIn("rooms/view%03d" % n, self.rows)
        for n, v in self.plan["views"].items():
            for o in v["overlays"]:
                row = self.rows[table.OVERLAY_PICTURES[o["name"]]]
                self.assertEqual(row["view"], n)
                self.assertEqual(row["options"]["only"], o["object"])
                self.assertTrue(row["options"]["alpha"])

    def test_views_of_one_place_share_a_camera_and_differ_by_state(self):
        cases = [(4, 6, "dynamo"), (8, 10, "medallion"), (12, 14, "matchbox"), (16, 18, "light_bulb")]
        for with_item, without, item in cases:
            a, b = self.rows["rooms/view%03d" % with_item], self.rows["rooms/view%03d" % without]
            group = table.LOOSE[item]
            self.assertEqual(a["camera"], b["camera"])
            self.assertNotIn(group, a["state"], "view %d must show %s" % (with_item, item))
            self.assertEqual(b["state"].get(group), "-", "view %d must not show %s" % (without, item))

    def test_a_prop_is_hidden_under_its_overlay_and_shown_on_it(self):
        view = self.rows["rooms/view025"]
        self.assertEqual(view["state"]["dark_lamp"], "-")
        self.assertEqual(view["state"]["socket"], "lit")
        overlay = self.rows["rooms/kesi1"]
        self.assertNotIn("dark_lamp", overlay["state"])
        self.assertEqual(overlay["camera"], view["camera"])
        # Props of other views are not drawn here.
        self.assertEqual(view["state"]["rope"], "-")

    def test_an_open_chest_has_its_lid_up_and_its_looks_keep_it_up(self):
        # view: lid state expected (None: the lid keeps its default, shut)
        cases = {103: None, 109: "open", 110: "open", 209: "open", 210: "open"}
        for n, lid in cases.items():
            self.assertEqual(self.rows["rooms/view%03d" % n]["state"].get("chest_lid"), lid, "view %d" % n)

    def test_closer_looks_frame_the_object_their_button_names(self):
        n = next(int(k) for k, v in self.plan["views"].items() if v["camera"] == "look_clock_1")
        row = self.rows["rooms/view%03d" % n]
        self.assertEqual(row["camera"][:2], ["frame", "clock_1"])
        # Without the object in the model it falls back to the camera of the view it
        # came from, when that one is a place's camera.
        row = self.rows["rooms/view002"]
        self.assertEqual(row["camera"][:2], ["frame", "wall_clocks"])
        self.assertEqual(row["fallback"], self.rows["rooms/view001"]["camera"])


class Tables(unittest.TestCase):
    def test_camera_lines(self):
        path = write("a pose 1,2,3 4,5,6 24 | box_1=open -rope\nb frame box_1 10 20 0.5 40\n"
                     "c pose 1,2,3 4,5,6 30 -0.3\n")
        cams = table.cameras(path)
        self.assertEqual(cams["a"], (["pose", [1, 2, 3], [4, 5, 6], 24.0], {"box_1": "open", "rope": "-"}))
        self.assertEqual(cams["b"][0], ["frame", "box_1", 10.0, 20.0, 0.5, 40.0])
        # A level camera with its frame shifted down.
        self.assertEqual(cams["c"][0], ["pose", [1, 2, 3], [4, 5, 6], 30.0, -0.3])

    def test_bad_lines_name_their_file_and_line(self):
        for text in ("a pose 1,2,3\n", "a orbit box_1\n", "a pose 1,x,3 4,5,6 24\n", "a pose 1,2,3 4,5,6 24 up\n"):
            path = write("# comment\n" + text)
            with self.assertRaises(SystemExit) as e:
                table.cameras(path)
            self.assertIn("%s:2:" % path, str(e.exception))

    def test_picture_lines_take_named_cameras_and_options(self):
        cams = {"door": (["pose", [0, 0, 1], [0, 1, 1], 20.0], {"exit_door": "shut"})}
        rows = table.picture_rows(write("x/y door | exit_door=open @alpha @size=96x96\n"), cams)
        self.assertEqual(rows[0]["camera"], cams["door"][0])
        self.assertEqual(rows[0]["state"], {"exit_door": "open"})
        self.assertEqual(rows[0]["options"], {"alpha": True, "size": "96x96"})


class Hashes(unittest.TestCase):
    def test_an_answer_changes_only_the_pictures_that_show_its_clue(self):
        row = {"text": "row"}
        locks = {"Veskbox1Answer": [2, 5, 8, 1], "Veskbox2Answer": [1, 0, 1]}
        changed = dict(locks, Veskbox1Answer=[2, 5, 8, 2])
        shown = driver.clues_in({"wall_clocks": [0, 0, 10, 10, 100], "box_1": [0, 0, 1, 1, 1]})
        self.assertEqual(shown, ["Veskbox1Answer"])
        self.assertNotEqual(driver.row_hash(row, {}, shown, locks), driver.row_hash(row, {}, shown, changed))
        self.assertEqual(driver.row_hash(row, {}, [], locks), driver.row_hash(row, {}, [], changed))

    def test_row_and_settings_each_change_the_hash(self):
        row, locks = {"text": "row"}, {"Veskbox1Answer": [1]}
        base = driver.row_hash(row, {"scale": 1}, [], locks)
        for other in (driver.row_hash({"text": "row2"}, {"scale": 1}, [], locks),
                      driver.row_hash(row, {"scale": 0.5}, [], locks)):
            self.assertNotEqual(base, other)
        entry = {"hash": base, "clues": [], "render": {"scale": 1}}
        self.assertTrue(driver.is_current(entry, row, locks))
        self.assertFalse(driver.is_current(entry, {"text": "row2"}, locks))


if __name__ == "__main__":
    unittest.main()

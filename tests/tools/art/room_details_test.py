#!/usr/bin/python3
"""Tests of the closer looks: their cameras and states, the pages read one after another,
lock 7's clue round the door's socket, and (where Blender is installed) that the model has
every object a button or a closer look names, with geometry to see and tap."""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
ROOM = os.path.join(ROOT, "tools", "art", "room")
sys.path.insert(0, ROOM)

import clues  # noqa: E402
import details  # noqa: E402
import table  # noqa: E402


def load_plan():
    with open(os.path.join(ROOM, "views.json")) as fh:
        return json.load(fh)


class CloserLooks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.plan = load_plan()
        cls.rows = {r["picture"]: r for r in table.parse()}

    def row(self, n):
        return self.rows["rooms/view%03d" % n]

    def test_a_look_keeps_the_room_as_its_parent_view_shows_it(self):
        # (look view, loose item group, shown?): the dynamo is still in box 1's straw under
        # view 4 and gone under view 6; the look's own lack of buttons hides nothing.
        for n, camera, group, shown in [(164, "look_under_4", "dynamo_model", True),
                                        (165, "look_under_6", "dynamo_model", False),
                                        (166, "look_under_8", "medallion_model", True),
                                        (168, "look_under_12", "matchbox_model", True),
                                        (169, "look_under_14", "matchbox_model", False)]:
            view = self.plan["views"][str(n)]
            self.assertEqual(view["camera"], camera)
            state = self.row(n)["state"]
            self.assertEqual(group not in state, shown, "view %d: %s" % (n, group))
            self.assertEqual({k: v for k, v in self.row(view["back"])["state"].items() if k != group},
                             {k: v for k, v in state.items() if k != group})

    def test_a_look_shows_moving_parts_and_the_room_before_its_props_went(self):
        # View 58 lays the sliding ladder over its picture: the look at its rails shows it.
        self.assertEqual(self.row(58)["state"].get("ladder"), "-")
        rails = next(n for n, v in self.plan["views"].items() if v["camera"] == "look_under_58")
        self.assertNotIn("ladder", self.row(int(rails))["state"])
        # View 65 shows the owl awake under its dull-eyes prop; the sampler's look from there
        # must not give the awake owl away, and draws no prop.
        self.assertEqual(self.row(65)["state"].get("statue"), "answered")
        sampler = self.row(int(next(n for n, v in self.plan["views"].items() if v["camera"] == "look_sampler")))
        self.assertNotIn("statue", sampler["state"])
        self.assertNotIn("panels", sampler["state"])
        self.assertEqual(sampler["state"]["statue_eyes"], "-")

    def test_every_look_frames_a_named_thing_and_no_look_frames_the_page_arrow(self):
        for n in range(111, 211):
            row = self.row(n)
            camera = row["camera"]
            if self.plan["views"][str(n)]["camera"] in details.POSES:
                self.assertEqual(camera[0], "pose", n)
                continue
            self.assertEqual(camera[0], "frame", n)
            self.assertNotEqual(camera[1], "next_page", n)
            self.assertGreaterEqual(camera[4], 0.5, "view %d is framed too loosely" % n)

    def test_pages_show_their_own_page_and_an_arrow_exactly_where_a_next_page_follows(self):
        pages = {}
        for n, v in self.plan["views"].items():
            row = self.row(int(n))
            page = row["state"].get("reading")
            if page is None:
                continue
            self.assertEqual(row["camera"][1], "reading_tilt", n)
            self.assertEqual(row["options"].get("only"), "studio_set,reading")
            has_next = any(b["object"] == "next_page" for b in v["buttons"])
            self.assertEqual(has_next, page not in details.LAST_PAGES, "view %s (%s)" % (n, page))
            pages[page] = int(n)
        self.assertEqual(sorted(pages), sorted(details.PAGES))
        # Every Next leads to the following page of the same run.
        for n, v in self.plan["views"].items():
            for b in v["buttons"]:
                if b["object"] == "next_page":
                    page = self.row(int(n))["state"]["reading"]
                    run, k = page.rsplit("_", 1)
                    self.assertEqual(self.row(int(b["op"][5:]))["state"]["reading"], "%s_%d" % (run, int(k) + 1))

    def test_only_the_page_looks_leave_the_room(self):
        for n in range(111, 211):
            row = self.row(n)
            self.assertEqual(bool(row["options"].get("only")), "reading" in row["state"], n)


class LockSeven(unittest.TestCase):
    def test_the_ring_orders_the_answer_by_notches_but_does_not_show_it_in_order(self):
        for answer in ([2, 0, 3, 1, 1], [0, 1, 2, 3, 0], [3, 3, 3, 3, 3]):
            layout = clues.ring_layout(answer)
            self.assertEqual(sorted(n for _, _, n in layout), [1, 2, 3, 4, 5])
            self.assertEqual([shape for _, shape, _ in sorted(layout, key=lambda t: t[2])], answer)
        # Clockwise from the top the shapes do not simply read out the answer.
        self.assertNotEqual([n for _, _, n in clues.ring_layout([0] * 5)], [1, 2, 3, 4, 5])

    def test_the_clue_is_on_the_ring_and_the_plan_puts_the_lock_in_the_plinth(self):
        plan = load_plan()
        self.assertEqual(clues.CLUE_GROUPS["Veskbox7Answer"], ["socket_ring"])
        lock = plan["locks"]["Veskbox7Answer"]
        self.assertEqual(lock["object"], "plinth_dial")
        self.assertNotIn("door_dial", json.dumps(plan))


PROBE = r"""
import bpy, json, mathutils, math, os, sys
sys.path.insert(0, os.environ["ROOM"])
import render_rows
job = {"settings": os.environ["SETTINGS"]}
render_rows.setup(job)
out = {}
for ob in bpy.data.objects:
    meshes = [o for o in render_rows.descendants(ob) if o.type in ("MESH", "FONT")]
    out.setdefault(ob.get("spot", ""), []).append([ob.name, len(meshes)])
hands = {}
for k in range(1, 5):
    ob = bpy.data.objects["clock_%d_hand" % k]
    d = ob.matrix_world.to_3x3() @ mathutils.Vector((0, 0, 1))
    hands[k] = [d.x, d.y, d.z]
marks = {}
for name in ["barrel_%d" % n for n in range(10)] + ["barrel_tally_%d" % k for k in (1, 2, 3)]:
    ob = bpy.data.objects[name]
    front = ob.matrix_world.to_3x3() @ mathutils.Vector((0, -1, 0))
    marks[name] = {"at": list(ob.matrix_world.translation), "front": list(front)}
ring = {}
for ob in render_rows.descendants(bpy.data.objects["socket_ring"]):
    if ob.type == "MESH":
        ring.setdefault(ob.get("variant", ""), []).append(ob.name.split(".")[1])
locks = {}
for prefix in ("box_1", "box_2", "box_3", "box_4", "cabinet", "plinth_dial"):
    def extent(name):
        pts = [o.matrix_world @ mathutils.Vector(c) for o in render_rows.descendants(bpy.data.objects[name])
               if o.type == "MESH" for c in o.bound_box]
        front = bpy.data.objects[prefix].matrix_world.to_3x3() @ mathutils.Vector((1, 0, 0))
        xs = [p.dot(front) for p in pts]
        zs = [p.z for p in pts]
        return [min(xs), min(zs), max(xs), max(zs)]
    wheels = sorted(o.name for o in bpy.data.objects if o.name.startswith(prefix + "_wheel_"))
    locks[prefix] = {"pull": extent(prefix + "_pull"), "wheels": [extent(w) for w in wheels]}
print("PROBE " + json.dumps({"spots": out, "hands": hands, "marks": marks, "ring": ring, "locks": locks}))
"""


@unittest.skipUnless(shutil.which("blender"), "Blender is not installed")
class Model(unittest.TestCase):
    # The model is built from settings whose lock 1 answer differs from the shipped one, so
    # that the clocks are seen to follow the answer they are given at render time.
    ANSWER = [7, 3, 0, 9]

    @classmethod
    def setUpClass(cls):
        with open(os.path.join(ROOT, "content", "settings.json")) as fh:
            settings = json.load(fh)
        settings["locks"]["Veskbox1Answer"] = cls.ANSWER
        fd, path = tempfile.mkstemp(suffix=".json")
        with os.fdopen(fd, "w") as fh:
            json.dump(settings, fh)
        cls.addClassCleanup(os.remove, path)
        env = dict(os.environ, ROOM=ROOM, SETTINGS=path)
        run = subprocess.run(["blender", "-b", "--factory-startup", "-noaudio", "--python-expr", PROBE], env=env,
                             capture_output=True, text=True, timeout=900)
        lines = [line for line in run.stdout.splitlines() if line.startswith("PROBE ")]
        if not lines:
            raise AssertionError("the model did not build:\n" + run.stdout[-3000:] + run.stderr[-3000:])
        probe = json.loads(lines[0][6:])
        cls.spots, cls.hands, cls.marks, cls.ring = probe["spots"], probe["hands"], probe["marks"], probe["ring"]
        cls.locks = probe["locks"]
        cls.plan = load_plan()
        cls.rows = table.parse()

    def test_every_button_object_has_geometry_in_the_model(self):
        missing = sorted({b["object"] for v in self.plan["views"].values() for b in v["buttons"]
                          if not b["object"] or sum(n for _, n in self.spots.get(b["object"], [])) == 0})
        self.assertEqual(missing, [])

    def test_every_framed_group_exists_with_geometry(self):
        framed = {r["camera"][1] for r in self.rows if r["camera"][0] == "frame"}
        names = {name: n for groups in self.spots.values() for name, n in groups}
        self.assertEqual(sorted(g for g in framed if not names.get(g)), [])

    def test_each_clock_hand_points_at_its_digit_of_lock_one(self):
        # The clocks hang on the north wall, seen from the room (from -y): x is to the right.
        for k, digit in enumerate(self.ANSWER, start=1):
            x, _, z = self.hands[str(k)]
            turned = math.degrees(math.atan2(x, z)) % 360
            self.assertAlmostEqual(turned, digit * 36.0, delta=1.0, msg="clock %d" % k)

    def test_the_barrels_numbers_and_chalk_marks_face_the_room_and_read_from_the_left(self):
        # The cellar's views look at the rack from the room's side (-y), x to the right.
        for name, mark in self.marks.items():
            self.assertLess(mark["front"][1], -0.99, name)
        xs = [self.marks["barrel_%d" % n]["at"][0] for n in range(5)]
        self.assertEqual(xs, sorted(xs))
        with open(os.path.join(ROOT, "content", "settings.json")) as fh:
            answer = json.load(fh)["locks"]["Veskbox6Answer"]
        for k, digit in enumerate(answer, start=1):
            tally, barrel = self.marks["barrel_tally_%d" % k]["at"], self.marks["barrel_%d" % digit]["at"]
            self.assertAlmostEqual(tally[0], barrel[0], places=3)
            self.assertLess(tally[1], barrel[1] - 0.15, "tally %d lies on the barrel's face" % k)

    def test_lock_sevens_shapes_and_notches_show_only_once_the_medallion_is_set(self):
        # Dark: five blank discs. Lit: five discs, five shapes and 1 + 2 + 3 + 4 + 5 notches.
        self.assertEqual(sorted(self.ring["dark"]), ["cyl"] * 5)
        self.assertEqual(sorted(self.ring["lit"]), sorted(["cyl"] * 5 + ["prism"] * 5 + ["box"] * 15 + ["torus"]))

    def test_each_locks_pull_is_a_target_of_its_own_clear_of_every_wheel(self):
        # On the lock's front (x along it, z up): a fingertip's target round a wheel is about
        # one wheel pitch across, so the pull is at least a pitch wide and tall, and a pitch
        # and a fifth from every wheel's centre.
        def centre(b):
            return ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)
        for prefix, lock in self.locks.items():
            with self.subTest(lock=prefix):
                wheels = [centre(w) for w in lock["wheels"]]
                self.assertGreaterEqual(len(wheels), 3)
                pitch = min(math.dist(a, b) for i, a in enumerate(wheels) for b in wheels[i + 1:])
                pull = lock["pull"]
                self.assertGreaterEqual(pull[2] - pull[0], pitch)
                self.assertGreaterEqual(pull[3] - pull[1], pitch)
                gap = min(math.dist(centre(pull), w) for w in wheels)
                self.assertGreaterEqual(gap, 1.2 * pitch)

    def test_lock_seven_is_in_the_plinth_and_not_on_the_door(self):
        for name in self.plan["locks"]["Veskbox7Answer"]["buttons"] + ["socket_ring", "statue_head"]:
            self.assertIn(name, self.spots)
        self.assertNotIn("door_dial", self.spots)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""Tests of the scene builder's spot rules: measured boxes kept clear of the shell's
controls, grown to a fingertip, parted where they overlap; and each view taking in its
render and measured spots together or neither."""
import os
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "scenes"))

import controls  # noqa: E402
import renders  # noqa: E402
import room_art  # noqa: E402
import room_plan  # noqa: E402
import spot_fit  # noqa: E402
from spot_fit import MIN_TAP, Spot, holds, meets  # noqa: E402

CONTROLS = list(controls.SHELL.values()) + [controls.ARROWS["Back"]]
MENU = controls.SHELL["the Menu button"]
SIZE = (MIN_TAP, MIN_TAP)


def fit(*boxes, sizes=None):
    spots = [Spot("s%d" % i, b, (sizes or {}).get(i, SIZE)) for i, b in enumerate(boxes)]
    return spots, spot_fit.fit(spots, controls.CANVAS, CONTROLS)


class SpotRules(unittest.TestCase):
    def assert_playable(self, spots):
        for s in spots:
            x0, y0, x1, y1 = s.box
            self.assertGreaterEqual((x1 - x0, y1 - y0), s.size, s.name)
            self.assertTrue(holds(controls.CANVAS, s.box), s.name)
            for c in CONTROLS:
                self.assertFalse(meets(s.box, c), "%s %s meets control %s" % (s.name, s.box, c))
        for i, a in enumerate(spots):
            for b in spots[i + 1:]:
                self.assertFalse(spot_fit.overlaps(a.box, b.box), "%s %s and %s %s" % (a.name, a.box, b.name, b.box))

    def test_one_spot(self):
        cases = [
            # (what, measured box, a point the spot must still cover)
            ("a tiny object grows around its centre", (500, 800, 512, 812), (506, 806)),
            ("an object half under the Menu button keeps the part beside it", (760, 200, 1000, 300), (800, 250)),
            ("an object under the top banner keeps the part below it", (300, 100, 700, 400), (500, 300)),
            ("a small object at the canvas edge slides inside", (1070, 900, 1080, 910), (1075, 905)),
            ("a small object just above Back slides clear of it", (520, 1470, 560, 1485), (540, 1480)),
        ]
        for what, box, point in cases:
            with self.subTest(what):
                spots, problems = fit(box)
                self.assertEqual(problems, [])
                self.assert_playable(spots)
                x0, y0, x1, y1 = spots[0].box
                if what.startswith("a small object just above"):
                    self.assertLessEqual(y1, controls.ARROWS["Back"][1])
                else:
                    self.assertTrue(x0 <= point[0] <= x1 and y0 <= point[1] <= y1, spots[0].box)

    def test_an_object_wholly_under_a_control_fails(self):
        for box in [(900, 210, 1000, 290), (100, 1700, 400, 1900), (0, 0, 1080, 150)]:
            with self.subTest(box=box):
                _, problems = fit(box)
                self.assertEqual(len(problems), 1)
                self.assertIn("under the shell's controls", problems[0])

    def test_a_spot_inside_another_stays_on_it(self):
        # A box on its table, near the table's edge: grown, it still lies inside the table.
        spots, problems = fit((200, 900, 900, 1200), (205, 1150, 230, 1190))
        self.assertEqual(problems, [])
        self.assert_playable(spots)
        self.assertTrue(holds(spots[0].box, spots[1].box))
        self.assertIsNone(spot_fit.crowded(spots[0], spots))

    def test_a_spot_left_no_room_by_the_one_on_it_is_parted_from_it(self):
        # A drain grate nearly as large as the opening it lies in: the opening keeps a part
        # of its own a fingertip wide.
        spots, problems = fit((300, 800, 780, 1028), (312, 806, 768, 1022))
        self.assertEqual(problems, [])
        self.assert_playable(spots)
        self.assertIsNone(spot_fit.crowded(spots[0], spots))
        self.assertIsNone(spot_fit.crowded(spots[1], spots))

    def test_overlapping_spots_are_parted(self):
        cases = [
            ("side by side, overlapping", (200, 700, 500, 900), (420, 700, 700, 900)),
            ("a telescope before a window", (72, 444, 708, 1008), (192, 828, 384, 1248)),
            ("two objects with one box", (600, 1068, 800, 1152), (600, 1068, 800, 1152)),
            ("two tiny neighbours", (492, 756, 564, 852), (576, 756, 648, 852)),
        ]
        for what, a, b in cases:
            with self.subTest(what):
                spots, problems = fit(a, b)
                self.assertEqual(problems, [])
                self.assert_playable(spots)
                for s in spots:  # each keeps most of what it measured, or all of a small one
                    kept = spot_fit.area(spot_fit.inter(s.box, s.measured)) / spot_fit.area(s.measured)
                    self.assertGreaterEqual(kept, 0.45, "%s kept %.2f" % (s.name, kept))

    def test_neighbours_too_close_for_a_fingertip_each_fail_the_view(self):
        # Nine objects in a square, 100 pixels apart: the middle one cannot have 120.
        grid = [(400 + 100 * i, 700 + 100 * j, 440 + 100 * i, 740 + 100 * j) for j in range(3) for i in range(3)]
        _, problems = fit(*grid)
        self.assertEqual(len(problems), 1)
        self.assertIn("too close", problems[0])
        # With a smaller minimum (a lock's wheels) they fit.
        spots, problems = fit(*grid, sizes={i: (96, 96) for i in range(9)})
        self.assertEqual(problems, [])
        self.assert_playable(spots)

    def test_an_anchor_with_no_extent_gets_a_box_around_its_point(self):
        for entry in ([640, 700, 640, 700, 0], [600, 660, 680, 740, 0]):
            with self.subTest(entry=entry):
                box, anchor = room_art.measured_box(entry)
                self.assertTrue(anchor)
                spots, problems = fit(box)
                self.assertEqual(problems, [])
                x0, y0, x1, y1 = spots[0].box
                self.assertEqual(((x0 + x1) / 2, (y0 + y1) / 2), (640, 700))
        self.assertEqual(room_art.measured_box([10, 20, 150, 160, 900]), ((10, 20, 150, 160), False))


class LockRow(unittest.TestCase):
    """A lock's wheels stay one row in their order when its camera shows them crowded."""

    STEP = room_art.WHEEL_STEP

    # Measured on the views: the owl's plinth (five wheels 78-84 apart, the pull at the row's
    # right end), box 4 (three wheels ~57 apart), box 1 (four wheels 102-108 apart).
    PLINTH = [(336, 852, 384, 912), (420, 852, 456, 912), (504, 852, 540, 912), (576, 852, 624, 912),
              (660, 852, 708, 912)], (744, 852, 792, 900)
    BOX_4 = [(432, 636, 456, 684), (492, 636, 516, 684), (540, 636, 576, 684)], (600, 636, 648, 672)
    BOX_1 = [(348, 996, 420, 1080), (456, 996, 516, 1080), (564, 996, 624, 1080), (672, 996, 732, 1080)], \
        (780, 1020, 864, 1092)

    @staticmethod
    def centre(b):
        return ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)

    def fitted(self, wheels, pull):
        row, pull = room_art.lock_row(wheels, pull)
        spots = [Spot("w%d" % i, b, room_art.WHEEL_MIN) for i, b in enumerate(row)]
        spots.append(Spot("pull", pull, room_art.PULL_MIN))
        self.assertEqual(spot_fit.fit(spots, controls.CANVAS, CONTROLS), [])
        return spots

    def test_crowded_wheels_are_spread_into_an_even_row_about_their_middle(self):
        for what, (wheels, pull) in (("plinth", self.PLINTH), ("box 4", self.BOX_4)):
            with self.subTest(what):
                row, moved = room_art.lock_row(wheels, pull)
                xs = [self.centre(b)[0] for b in row]
                self.assertEqual([round(b - a) for a, b in zip(xs, xs[1:])], [self.STEP] * (len(row) - 1))
                self.assertAlmostEqual((xs[0] + xs[-1]) / 2, (self.centre(wheels[0])[0] + self.centre(wheels[-1])[0]) / 2)
                self.assertEqual({self.centre(b)[1] for b in row}, {sum(self.centre(b)[1] for b in wheels) / len(wheels)})
                # The pull stood where the spread row now reaches: it moves past the row's right end.
                self.assertGreaterEqual(moved[0], xs[-1] + room_art.WHEEL_MIN[0] / 2)
                self.assertEqual((moved[1], moved[3]), (pull[1], pull[3]))

    def test_fitted_wheels_stay_in_order_side_by_side(self):
        for what, (wheels, pull) in (("plinth", self.PLINTH), ("box 4", self.BOX_4), ("box 1", self.BOX_1)):
            with self.subTest(what):
                spots = self.fitted(wheels, pull)
                boxes = [s.box for s in spots[:-1]]
                for a, b in zip(boxes, boxes[1:]):
                    self.assertLessEqual(a[2], b[0], "wheel %s is not left of %s" % (a, b))
                    self.assertLess(abs(self.centre(a)[1] - self.centre(b)[1]), room_art.WHEEL_MIN[1] / 2)
                for s in spots:
                    self.assertFalse(any(spot_fit.overlaps(s.box, o.box) for o in spots if o is not s), s.name)

    def test_what_is_left_as_measured(self):
        switches = [(400 + 130 * (i % 3), 700 + 130 * (i // 3), 460 + 130 * (i % 3), 760 + 130 * (i // 3)) for i in range(9)]
        below = (self.BOX_4[0], (470, 760, 520, 800))
        cases = [
            ("wheels a tap apart", self.BOX_1, (self.BOX_1[0], self.BOX_1[1])),
            ("switches in three rows", (switches, (800, 1100, 860, 1160)), (switches, (800, 1100, 860, 1160))),
            ("a pull clear below the spread row", below, (None, below[1])),
        ]
        for what, (wheels, pull), (want_row, want_pull) in cases:
            with self.subTest(what):
                row, moved = room_art.lock_row(wheels, pull)
                if want_row is not None:
                    self.assertEqual(row, want_row)
                self.assertEqual(moved, want_pull)

    def test_a_row_at_the_canvas_edge_and_a_pull_on_the_left(self):
        wheels = [(10 + 40 * i, 900, 40 + 40 * i, 950) for i in range(5)]
        row, pull = room_art.lock_row(wheels, (0, 900, 30, 950))
        xs = [self.centre(b)[0] for b in row]
        self.assertGreaterEqual(xs[0] - room_art.WHEEL_MIN[0] / 2, 0)
        self.assertEqual([round(b - a) for a, b in zip(xs, xs[1:])], [self.STEP] * 4)
        # The pull sat left of the row's middle: it goes to the row's left, even off the canvas
        # edge, where the spot rules slide it back in or say the view cannot be played.
        self.assertLessEqual(pull[2], xs[0] - room_art.WHEEL_MIN[0] / 2)


class ViewDecision(unittest.TestCase):
    """A view shows its render only with its own measured spots; else its placeholder."""

    VIEW = 1

    def setUp(self):
        self.saved = renders._known, room_art._spots, dict(room_art._views)
        self.prepare()

    def prepare(self):
        # Every button of view 1 measured in a cell of its own.
        objects = list(room_art.objects_of(self.VIEW))
        self.measured = {o: [150 + 260 * (i % 3), 400 + 240 * (i // 3), 300 + 260 * (i % 3), 560 + 240 * (i // 3), 5000]
                         for i, o in enumerate(objects)}
        room_art._spots = {str(self.VIEW): dict(self.measured)}
        renders._known = {"rooms/view%03d" % self.VIEW: None}
        for name, _ in room_plan.OVERLAYS.get(self.VIEW, []):
            renders._known[renders.overlay_picture(name)] = None

    def tearDown(self):
        renders._known, room_art._spots = self.saved[0], self.saved[1]
        room_art._views.clear()
        room_art._views.update(self.saved[2])

    def decide(self):
        room_art._views.clear()
        return room_art.view(self.VIEW)

    def test_a_current_render_with_every_spot_measured_is_taken_in(self):
        art = self.decide()
        self.assertTrue(art.rendered, art.reason)
        self.assertEqual(room_art.picture(self.VIEW), "rooms/view001.webp")
        self.assertEqual(set(art.rects), set(self.measured))
        for o, box in self.measured.items():
            x, y, w, h = art.rects[o]
            cx, cy = controls.box_of(art.rects[o])[0] + w / 2, controls.box_of(art.rects[o])[1] + h / 2
            self.assertTrue(box[0] <= cx <= box[2] and box[1] <= cy <= box[3], o)

    def test_the_placeholder_stays_when_anything_is_missing(self):
        obj = next(iter(self.measured))
        overlay = renders.overlay_picture(room_plan.OVERLAYS[self.VIEW][0][0])
        cases = [
            ("stale render", lambda: renders._known.update({"rooms/view001": "rendered from an older model or row"}),
             "older model"),
            ("no render", lambda: renders._known.pop("rooms/view001"), "no render"),
            ("stale overlay", lambda: renders._known.update({overlay: "not rendered"}), "overlay"),
            ("an object not seen", lambda: room_art._spots["1"].pop(obj), obj),
            ("an object under the Menu button", lambda: room_art._spots["1"].update({obj: list(MENU) + [900]}), obj),
        ]
        for what, spoil, reason in cases:
            with self.subTest(what):
                self.prepare()
                spoil()
                art = self.decide()
                self.assertFalse(art.rendered)
                self.assertIn(reason, art.reason)
                self.assertEqual(room_art.picture(self.VIEW), "rooms/view001.png")
                self.assertIn("keep their placeholder", room_art.report()[0])


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""Tests of the captions that carry the words of the room's written things: each text is
shown on the look it names, the band keeps clear of the view's spots, and it takes no taps."""
import os
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "scenes"))

import controls  # noqa: E402
import room_plan  # noqa: E402
import writing  # noqa: E402
from common import TEXTS  # noqa: E402
from parts import items  # noqa: E402


def rect(x0, y0, x1, y1):
    return controls.rect_of((x0, y0, x1, y1))


class Captions(unittest.TestCase):
    def test_every_text_names_a_look_of_the_plan(self):
        cameras = {v["camera"] for v in room_plan.plan().values()}
        pages = {p.lower() for p in items.PAGES}
        keys = [k for k in TEXTS if k.startswith("writing_")]
        self.assertTrue(keys)
        for key in keys:
            name = key[len("writing_"):]
            self.assertTrue("look_" + name in cameras or name in pages, key)
        self.assertEqual(writing.page_key("ITEM3_3"), "writing_item3_3")
        self.assertIsNone(writing.page_key("ITEM3_1"))
        self.assertEqual(writing.text_key("look_letter"), "writing_letter")
        self.assertIsNone(writing.text_key("look_carpet"))
        self.assertIsNone(writing.text_key("north_wall"))

    def test_band_lies_as_low_as_the_spots_let_it(self):
        bottom = writing.PLAY_BOTTOM - writing.BAND_H
        corner = rect(800, 1350, 1000, 1480)    # a page's corner low on the right
        page = rect(100, 300, 1000, 1480)       # a spot over the whole play area
        cases = [
            ("no spots", [], bottom),
            ("a spot above the band", [rect(100, 300, 300, 500)], bottom),
            ("a corner in the way", [corner], 1350 - writing.BAND_H),
            ("nowhere free", [page], bottom),
        ]
        for what, spots, top in cases:
            with self.subTest(what):
                got = writing.band_top(spots)
                self.assertAlmostEqual(got, top, delta=writing.STEP)
                self.assertGreaterEqual(got, writing.PLAY_TOP)

    def test_caption_is_a_band_that_takes_no_taps(self):
        c = writing.caption(57, "look_letter", [])
        self.assertEqual(c["name"], "V057_Writing")
        self.assertFalse(c["image"]["raycast"])
        self.assertNotIn("button", c)
        text = c["children"][0]
        self.assertEqual(text["label"]["text"], TEXTS["writing_letter"]["en"])
        self.assertEqual(text["components"][0]["fields"]["JapaneseText"], TEXTS["writing_letter"]["ja"])
        x0, y0, x1, y1 = controls.box_of(c["pos"] + c["size"])
        self.assertGreaterEqual(y0, writing.PLAY_TOP)
        self.assertLessEqual(y1, writing.PLAY_BOTTOM)
        self.assertIsNone(writing.caption(75, "look_carpet", []))

    def test_page_captions_lie_between_close_and_the_page_turns_clear_of_spots(self):
        laid = items.layout()
        shown = 0
        for name in items.PAGES:
            page = items.page_object(0, name, laid[name])
            bands = [c for c in page["children"] if c["name"].endswith("_Writing")]
            if writing.page_key(name) is None:
                self.assertEqual(bands, [], name)
                continue
            shown += 1
            self.assertEqual(len(bands), 1, name)
            size = (items.PAGE_W, items.PAGE_H)
            box = writing.box_of(bands[0]["pos"] + bands[0]["size"], *size)
            self.assertGreaterEqual(box[1], items.CAPTION_TOP, name)
            self.assertLessEqual(box[3], items.CAPTION_BOTTOM, name)
            for _, _, rect, _ in laid[name]["spots"]:
                self.assertFalse(writing.meets(box, writing.box_of(rect, *size)), name)
        self.assertGreater(shown, 0)


if __name__ == "__main__":
    unittest.main()

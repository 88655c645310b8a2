#!/usr/bin/python3
"""Tests of the scene builder's inputs from the renderer: a broken or misshapen spots.json,
rendered.json or settings.json stops the build with one line naming the file and what is
wrong, never a traceback; sound files and a spots.json not made yet are read."""
import json
import os
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "scenes"))

import renders  # noqa: E402
import room_art  # noqa: E402


class BrokenInputs(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.dir.name, "input.json")

    def tearDown(self):
        self.dir.cleanup()

    def write(self, text):
        with open(self.path, "wb") as f:
            f.write(text.encode("utf-8") if isinstance(text, str) else text)

    def refused(self, read, text, words):
        self.write(text)
        with self.assertRaises(SystemExit) as stop:
            read(self.path)
        message = str(stop.exception.code)
        self.assertIn("input.json: ", message)
        self.assertIn(words, message)
        self.assertNotIn("\n", message)

    def test_broken_spots_are_refused_with_where(self):
        cases = [
            ('{"1": {"Lever": [1, 2, 3', "broken JSON at line 1, column 25"),
            (b'\xff\xfe{}', "cannot be read"),
            ('[1, 2]', "found list"),
            ('{"1": [1, 2, 3, 4, 5]}', "view 1: expected an object of spots"),
            ('{"1": {"Lever": [1, 2, 3, 4]}}', "view 1, Lever: expected [x0, y0, x1, y1, pixels], found [1, 2, 3, 4]"),
            ('{"1": {"Lever": [1, 2, "3", 4, 5]}}', "view 1, Lever: expected"),
            ('{"1": {"Lever": [1, 2, 3, 4, true]}}', "view 1, Lever: expected"),
            ('{"1": {"Lever": [1, 2, NaN, 4, 5]}}', "view 1, Lever: expected"),
            ('{"1": {"Lever": null}}', "view 1, Lever: expected"),
        ]
        for text, words in cases:
            with self.subTest(text=text):
                self.refused(room_art.read_spots, text, words)

    def test_broken_render_records_and_settings_are_refused(self):
        for text, words in [('{"rooms/view001": {"hash": ', "broken JSON"),
                            ('["rooms/view001"]', 'expected {"PICTURE": {...}}'),
                            ('{"rooms/view001": "abc"}', "found str for rooms/view001"),
                            ('{"rooms/view001": {"clues": "Veskbox1Answer"}}', 'rooms/view001: expected "clues"'),
                            ('{"rooms/view001": {"clues": [1]}}', 'rooms/view001: expected "clues"')]:
            with self.subTest(records=text):
                self.refused(renders.read_records, text, words)
        for text, words in [('{"locks": ', "broken JSON"), ('{}', 'no "locks"'), ('{"locks": [1]}', 'no "locks"'),
                            ('[]', 'no "locks"')]:
            with self.subTest(settings=text):
                self.refused(renders.read_locks, text, words)
        with self.assertRaises(SystemExit) as stop:
            renders.read_locks(os.path.join(self.dir.name, "none.json"))
        self.assertIn("none.json: no such file", str(stop.exception.code))

    def test_a_records_status(self):
        locks = {"Veskbox1Answer": [1, 2, 3, 4]}
        row = {"picture": "rooms/view001", "text": "view001 ..."}
        entry = {"render": {"q": 1}, "clues": ["Veskbox1Answer"]}
        entry["hash"] = renders._driver().row_hash(row, entry["render"], entry["clues"], locks)
        cases = [
            (entry, True, None),
            (entry, False, "not rendered"),
            (None, True, "rendered but not recorded"),
            (dict(entry, clues=["Veskbox9Answer"]), True, "a lock the settings no longer have"),
            (dict(entry, hash="0"), True, "older model or row"),
            ({}, True, "older model or row"),
        ]
        for record, rendered, why in cases:
            with self.subTest(record=record, rendered=rendered):
                got = renders.status(row, record, locks, rendered)
                if why is None:
                    self.assertIsNone(got)
                else:
                    self.assertIn(why, got)

    def test_sound_inputs_and_missing_records_are_read(self):
        missing = os.path.join(self.dir.name, "none.json")
        self.assertEqual(room_art.read_spots(missing), {})
        self.assertEqual(renders.read_records(missing), {})
        spots = {"1": {"Lever": [1, 2, 30, 40, 500], "Anchor": [5, 5, 5, 5, 0]}}
        self.write(json.dumps(spots))
        self.assertEqual(room_art.read_spots(self.path), spots)
        self.write('{"locks": {"Veskbox1Answer": [1, 2, 3, 4]}}')
        self.assertEqual(renders.read_locks(self.path), {"Veskbox1Answer": [1, 2, 3, 4]})
        # The committed files pass as they stand.
        self.assertIsInstance(room_art.read_spots(room_art.SPOTS), dict)
        self.assertIsInstance(renders.read_records(os.path.join(renders.ROOM, "rendered.json")), dict)


if __name__ == "__main__":
    unittest.main()

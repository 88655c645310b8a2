#!/usr/bin/python3
"""Tests of the content tool's check of the hint table's record: the committed table
matches the committed content, and a changed, missing or unrecorded source is told with
the command that rewrites the table."""
import io
import json
import os
import shutil
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import content  # noqa: E402  (tools/content.py)

COMMITTED = os.path.join(ROOT, "content")


class HintTableRecord(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="hint-table-")
        self.addCleanup(shutil.rmtree, self.root)
        self.dir = os.path.join(self.root, "content")
        os.makedirs(os.path.join(self.dir, "scenes"), exist_ok=True)
        for name in ("hint_steps.json", "settings.json", "scenes/veskroom1.json"):
            shutil.copyfile(os.path.join(COMMITTED, name), os.path.join(self.dir, name))

    def path(self, name):
        return os.path.join(self.dir, name)

    def test_committed_table_matches_committed_content(self):
        self.assertEqual(content.hint_table_differences(COMMITTED), [])
        with open(os.path.join(COMMITTED, "hint_steps.json")) as f:
            recorded = json.load(f)["sources"]
        self.assertEqual(sorted(recorded), ["scenes/veskroom1.json", "settings.json"])

    def test_a_changed_source_names_the_file(self):
        def one_byte_more(name):
            with open(self.path(name), "ab") as f:
                f.write(b" ")

        cases = [
            ("a scene one byte longer", lambda: one_byte_more("scenes/veskroom1.json"), ["scenes/veskroom1.json"]),
            ("settings one byte longer", lambda: one_byte_more("settings.json"), ["settings.json"]),
            ("the scene removed", lambda: os.remove(self.path("scenes/veskroom1.json")), ["scenes/veskroom1.json"]),
        ]
        for what, change, named in cases:
            with self.subTest(what):
                self.setUp()
                self.assertEqual(content.hint_table_differences(self.dir), [])
                change()
                found = content.hint_table_differences(self.dir)
                self.assertEqual(len(found), len(named), found)
                for line, name in zip(found, named):
                    self.assertIn("content/" + name, line)

    def test_a_table_without_a_record_or_unreadable_is_stale(self):
        with open(self.path("hint_steps.json")) as f:
            table = json.load(f)
        del table["sources"]
        cases = [
            ("no record", json.dumps(table), "records no content files"),
            ("not JSON", '{"flags": [1', "not a hint table"),
            ("not an object", "[1, 2]", "not a hint table"),
            ("missing", None, "missing"),
        ]
        for what, text, said in cases:
            with self.subTest(what):
                if text is None:
                    os.remove(self.path("hint_steps.json"))
                else:
                    with open(self.path("hint_steps.json"), "w") as f:
                        f.write(text)
                found = content.hint_table_differences(self.dir)
                self.assertEqual(len(found), 1, found)
                self.assertIn(said, found[0])

    def test_check_fails_naming_the_command_that_rewrites_the_table(self):
        original = content.ROOT
        self.addCleanup(setattr, content, "ROOT", original)
        content.ROOT = self.root
        with open(self.path("scenes/veskroom1.json"), "ab") as f:
            f.write(b"\n")
        out = io.StringIO()
        with redirect_stdout(out):
            code = content.main(["--check", "hint-table"])
        self.assertEqual(code, 1)
        self.assertIn("completability_check --write-hints content/hint_steps.json", out.getvalue())


if __name__ == "__main__":
    unittest.main()

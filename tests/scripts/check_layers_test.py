"""The include-layer check on small trees: which includes it reports, and its exit status."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layers.py"

# (file, the line that includes, what the check reports of it; None when it is fine)
CASES = [
    ("engine/scene.cpp", '#include "game/state/flags.h"', "engine/scene.cpp:2: includes game/state/flags.h (game/state is above engine)"),
    ("platform/sdl/audio.cpp", '#include "engine/engine.h"', "platform/sdl/audio.cpp:2: includes engine/engine.h (engine is above platform)"),
    ("game/items/pickups.cpp", '#include "game/rooms/views.h"', "game/items/pickups.cpp:2: includes game/rooms/views.h (game/rooms is above game/items)"),
    ("bench/frame_bench.cpp", '#include "tools/checker/room.h"', "bench/frame_bench.cpp:2: includes tools/checker/room.h (tools is beside bench)"),
    ("game/rooms/moves.cpp", '#include "game/items/actions_table.h"', None),
    ("game/state/flags.cpp", '#include "game/state/flags.h"', None),
    ("app/main.cpp", '#include "platform/sdl/sdl_platform.h"', None),
    ("engine/png.cpp", '#include <game/state/flags.h>', None),
    ("engine/notes.cpp", '// #include "game/state/flags.h"', None),
    ("engine/fine.cpp", '#include "nlohmann/json.hpp"', None),
]


def run(root):
    return subprocess.run([sys.executable, str(SCRIPT), "--root", str(root)], capture_output=True, text=True)


class IncludeLayers(unittest.TestCase):
    def test_reports_each_include_that_runs_up_or_beside(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            for path, include, _ in CASES:
                file = root / path
                file.parent.mkdir(parents=True, exist_ok=True)
                file.write_text(f"// {path}\n{include}\n")
            result = run(root)
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertEqual(result.stdout.splitlines(), sorted(found for _, _, found in CASES if found))

    def test_a_tree_without_such_includes_passes(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            for path, include, found in CASES:
                if found is None:
                    file = root / path
                    file.parent.mkdir(parents=True, exist_ok=True)
                    file.write_text(f"// {path}\n{include}\n")
            result = run(root)
            self.assertEqual(result.returncode, 0, result.stdout)

    def test_a_missing_root_is_an_error(self):
        result = run(pathlib.Path("/nonexistent/tree"))
        self.assertEqual(result.returncode, 2)
        self.assertIn("no folder", result.stderr)


if __name__ == "__main__":
    unittest.main()

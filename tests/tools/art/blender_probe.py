"""Runs a probe script in Blender for the model tests and hands back what it printed on its PROBE line."""
import json
import os
import subprocess

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
ROOM = os.path.join(ROOT, "tools", "art", "room")
SETTINGS = os.path.join(ROOT, "content", "settings.json")


def run(script, **env):
    """SCRIPT runs in a fresh Blender with ROOM, SETTINGS and ENV (values as JSON where not
    text) in its environment; it prints one line "PROBE " + JSON, which is returned."""
    full = dict(os.environ, ROOM=ROOM, SETTINGS=SETTINGS)
    full.update({k: v if isinstance(v, str) else json.dumps(v) for k, v in env.items()})
    done = subprocess.run(["blender", "-b", "--factory-startup", "-noaudio", "--python-expr", script], env=full,
                          capture_output=True, text=True, timeout=900)
    lines = [line for line in done.stdout.splitlines() if line.startswith("PROBE ")]
    if not lines:
        raise AssertionError("the probe failed:\n" + done.stdout[-3000:] + done.stderr[-3000:])
    return json.loads(lines[0][6:])

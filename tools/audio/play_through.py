#!/usr/bin/python3
"""Plays each scene's music through the window build with SDL's disk audio driver (which
writes what the mixer sends to the speakers into a file) and prints what came out beside
what the scene's clip holds: a listening test for a machine without speakers.

    /usr/bin/python3 tools/audio/play_through.py [BUILD_DIR]   (default: build)
"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np

from samples import RATE, db, read_ogg, rms

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SECONDS = 4.0


def music_of(scene):
    """The clip and starting volume of the scene's looping music source."""
    with open(os.path.join(ROOT, "content", "scenes", scene + ".json")) as f:
        data = json.load(f)
    found = []

    def walk(j):
        if isinstance(j, dict):
            if j.get("loop") and "clip" in j and not j.get("ambient"):
                found.append((j["clip"], j.get("volume", 1.0)))
            for v in j.values():
                walk(v)
        elif isinstance(j, list):
            for v in j:
                walk(v)
    walk(data)
    return found[0]


def record(binary, scene, seconds):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.raw")
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=out, SDL_VIDEODRIVER="offscreen")
        script = "frames 2\nwait %.1f\n" % seconds
        subprocess.run([binary, "--data-dir", tmp, "--start-scene", scene, "--script", "-"], input=script.encode(),
                       env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        pcm = np.fromfile(out, dtype="<i2").astype(np.float64) / 32768
    return pcm.reshape(-1, 2)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    binary = os.path.join(build, "app", "escape-room")
    print("%-12s %-26s %6s %12s %12s %10s" % ("scene", "clip", "volume", "heard dB", "expected dB", "peak dB"))
    for scene in ("vesktitle", "veskroom1", "veskending1", "veskending2", "veskending3"):
        clip, volume = music_of(scene)
        heard = record(binary, scene, SECONDS)
        body = heard[int(0.5 * RATE):]  # past the first frames, before which nothing plays
        source = read_ogg(os.path.join(ROOT, "content", clip))[:body.shape[0]]
        print("%-12s %-26s %6.2f %12.1f %12.1f %10.1f" % (scene, clip, volume, db(rms(body)), db(rms(source) * volume),
                                                           db(np.abs(body).max())))


if __name__ == "__main__":
    main()

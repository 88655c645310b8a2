#!/usr/bin/python3
"""Plays each scene's music through the window build with SDL's disk audio driver (which
writes what the mixer sends to the speakers into a file) and prints what came out beside
what the scene's clip holds: a listening test for a machine without speakers.

    /usr/bin/python3 tools/audio/play_through.py [--across-seam] [BUILD_DIR]   (default: build)

With --across-seam each piece plays on past its first repeat (real time: about 2.5 minutes
for all five), and the figures say how the mixer's output runs across the loop point.
"""
import argparse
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


def across_seam(binary, scene, clip):
    """The mixer's output around the first repeat: levels either side, the largest step
    near it against the largest in the first pass, and how far the second pass strays from
    the first (0 when the mixer loops sample-exactly)."""
    length = read_ogg(os.path.join(ROOT, "content", clip)).shape[0]
    heard = record(binary, scene, length / RATE + 3.0)
    start = int(np.argmax(np.abs(heard).max(axis=1) > 1e-4))
    seam, w = start + length, int(0.05 * RATE)
    steps = np.abs(np.diff(heard, axis=0)).max(axis=1)
    first, second = heard[start + RATE:start + 2 * RATE], heard[seam + RATE:seam + 2 * RATE]
    return (db(rms(heard[seam - w:seam])), db(rms(heard[seam:seam + w])), steps[seam - 220:seam + 220].max(),
            steps[start:seam - 1000].max(), np.abs(first - second).max())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--across-seam", action="store_true")
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build"))
    args = parser.parse_args()
    binary = os.path.join(args.build, "app", "escape-room")
    scenes = ("vesktitle", "veskroom1", "veskending1", "veskending2", "veskending3")
    print("%-12s %-26s %6s %12s %12s %10s" % ("scene", "clip", "volume", "heard dB", "expected dB", "peak dB"))
    for scene in scenes:
        clip, volume = music_of(scene)
        heard = record(binary, scene, SECONDS)
        body = heard[int(0.5 * RATE):]  # past the first frames, before which nothing plays
        source = read_ogg(os.path.join(ROOT, "content", clip))[:body.shape[0]]
        print("%-12s %-26s %6.2f %12.1f %12.1f %10.1f" % (scene, clip, volume, db(rms(body)), db(rms(source) * volume),
                                                           db(np.abs(body).max())))
    if not args.across_seam:
        return
    print("\n%-12s %14s %14s %14s %14s %16s" % ("scene", "before dB", "after dB", "step at seam", "largest step",
                                               "pass 2 - pass 1"))
    for scene in scenes:
        print("%-12s %14.1f %14.1f %14.4f %14.4f %16.5f" % ((scene,) + across_seam(binary, scene, music_of(scene)[0])))


if __name__ == "__main__":
    main()

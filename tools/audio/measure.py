#!/usr/bin/python3
"""Prints what each sound file measures, for ears that cannot listen: length, peak,
loudness, and for the loops how their seam compares with their body.

    /usr/bin/python3 tools/audio/measure.py [FILE.ogg ...]   (default: content/audio/*.ogg)
"""
import glob
import os
import sys

import numpy as np

from samples import RATE, db, loudness, read_ogg, rms, seam

# Files that the game plays over and over.
LOOPS = {"music_title.ogg", "music_room.ogg", "music_ending1.ogg", "music_ending2.ogg", "music_ending3.ogg",
         "se20.ogg"}


def report(paths, loops=LOOPS, out=sys.stdout):
    out.write("%-20s %7s %5s %8s %9s %8s  %s\n" % ("file", "seconds", "ch", "peak dB", "loud dB", "KiB", "seam"))
    for path in paths:
        x = read_ogg(path)
        name = os.path.basename(path)
        line = "%-20s %7.2f %5d %8.1f %9.1f %8.1f" % (
            name, x.shape[0] / RATE, 1 if x.ndim == 1 else x.shape[1], db(np.abs(x).max()),
            db(rms(x) if name.startswith("music") else loudness(x)), os.path.getsize(path) / 1024)
        if name in loops:
            s = seam(x)
            line += "  jump %.4f (largest step %.4f); RMS of end %.2f, start %.2f x body" % (
                s["jump"], s["step"], s["end_ratio"], s["start_ratio"])
        out.write(line + "\n")


if __name__ == "__main__":
    files = sys.argv[1:] or sorted(glob.glob(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                          "content", "audio", "*.ogg")))
    report(files)

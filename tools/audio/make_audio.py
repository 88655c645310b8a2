#!/usr/bin/python3
"""Regenerates every sound of the game into content/audio/: the five music loops (composed
as MIDI, rendered with FluidSynth) and the 28 effects (synthesised), all as OGG Vorbis, then
prints what each file measures.

    /usr/bin/python3 tools/audio/make_audio.py [--only music|effects] [--out DIR]
"""
import argparse
import glob
import os
import sys

import effects
import measure
import music
import render
from samples import normalise, rms, write_ogg

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "audio")
MUSIC_LEVEL = -20  # dBFS RMS over the whole loop: under the effects, which answer taps
MUSIC_QUALITY = 3
EFFECT_QUALITY = 3
EFFECT_DRIVE = 6  # dB a knock may be pushed into the limiter to sound as loud as a chime


def make_music(out):
    for name in music.PIECES:
        loop, _ = render.loop(name)
        write_ogg(os.path.join(out, "music_%s.ogg" % name), normalise(loop, MUSIC_LEVEL, measure=rms), MUSIC_QUALITY)


def make_effects(out):
    for number, _, level, _ in effects.EFFECTS:
        write_ogg(os.path.join(out, "se%02d.ogg" % number), normalise(effects.effect(number), level, drive_db=EFFECT_DRIVE), EFFECT_QUALITY)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", choices=["music", "effects"])
    parser.add_argument("--out", default=OUT)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    # Earlier placeholders in another format would be left behind unused.
    for old in glob.glob(os.path.join(args.out, "*.wav")):
        os.remove(old)
    if args.only != "effects":
        make_music(args.out)
    if args.only != "music":
        make_effects(args.out)
    measure.report(sorted(glob.glob(os.path.join(args.out, "*.ogg"))), loops=measure.LOOPS, out=sys.stdout)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Placeholder sound effects and music: short synthesized tones as 16-bit mono WAV.

Writes content/audio/se00.wav .. se27.wav (one distinct tone pair each) and
content/audio/bgm.wav (a quiet looping phrase). Python standard library only.
"""
import math
import os
import struct
import wave

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "audio")
RATE = 22050


def tone(freqs, seconds, volume=0.4):
    n = int(RATE * seconds)
    frames = []
    for i in range(n):
        t = i / RATE
        f = freqs[min(len(freqs) - 1, int(len(freqs) * i / n))]
        env = min(1.0, i / 200) * (1 - i / n)
        frames.append(int(32767 * volume * env * math.sin(2 * math.pi * f * t)))
    return frames


def write(name, frames):
    os.makedirs(OUT, exist_ok=True)
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", v) for v in frames))


def main():
    for n in range(28):
        base = 330 * 2 ** (n / 12)
        write("se%02d.wav" % n, tone([base, base * 1.5], 0.18 + 0.01 * (n % 5)))
    melody = [262, 330, 392, 330, 294, 349, 440, 349]
    frames = []
    for f in melody:
        frames += tone([f], 0.5, 0.15)
    write("bgm.wav", frames)


if __name__ == "__main__":
    main()

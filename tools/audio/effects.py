"""The 28 sound effects: a few synthesis primitives, and one table row per effect number
saying which event it sounds for and how it is built. Every random choice comes from a
generator seeded by the effect's number, so a run gives the same samples every time."""
import numpy as np

from samples import RATE


def seconds(n):
    return np.arange(int(n * RATE)) / RATE


def envelope(length, attack, decay):
    """Rises over `attack` seconds, then falls exponentially (by 60 dB over `decay` seconds)."""
    t = seconds(length)
    rise = np.clip(t / max(attack, 1e-4), 0, 1)
    return rise * 10 ** (-3 * np.maximum(t - attack, 0) / decay)


def band(x, low, high):
    """Keeps frequencies between `low` and `high` Hz (soft 1/8-octave edges)."""
    n = x.shape[0]
    f = np.fft.rfftfreq(n, 1 / RATE)
    edge_low = np.clip((np.log2(np.maximum(f, 1) / low) + 0.125) / 0.25, 0, 1)
    edge_high = np.clip((np.log2(high / np.maximum(f, 1)) + 0.125) / 0.25, 0, 1)
    return np.fft.irfft(np.fft.rfft(x) * edge_low * edge_high, n)


def place(total, *parts):
    """Mixes (offset in seconds, samples) pairs into one clip of `total` seconds."""
    out = np.zeros(int(total * RATE))
    for offset, x in parts:
        start = int(offset * RATE)
        end = min(out.shape[0], start + x.shape[0])
        out[start:end] += x[:end - start]
    return out


def layer(*xs):
    """Sums clips of different lengths, all starting together."""
    out = np.zeros(max(x.shape[0] for x in xs))
    for x in xs:
        out[:x.shape[0]] += x
    return out


def bell(freq, length, decay, partials=((1, 1.0), (2.76, 0.35), (5.4, 0.15), (8.9, 0.06)), attack=0.002):
    """Struck metal: inharmonic partials, the higher ones dying sooner."""
    t = seconds(length)
    out = np.zeros_like(t)
    for ratio, gain in partials:
        out += gain * np.sin(2 * np.pi * freq * ratio * t) * 10 ** (-3 * t / (decay / ratio ** 0.5))
    return out * np.clip(t / attack, 0, 1)


def tone(freq, length, attack, decay, harmonics=(1.0, 0.3, 0.1), glide=0.0):
    """A soft pitched tone; `glide` bends the pitch by that many octaves over its length."""
    t = seconds(length)
    f = freq * 2 ** (glide * t / length)
    phase = 2 * np.pi * np.cumsum(f) / RATE
    out = sum(g * np.sin((k + 1) * phase) for k, g in enumerate(harmonics))
    return out * envelope(length, attack, decay)


def click(rng, low, high, length=0.012, decay=0.004):
    return band(rng.standard_normal(int(length * RATE)), low, high) * envelope(length, 0.0003, decay)


def body(excitation, modes, rng=None):
    """Excitation through a resonant body: a sum of decaying sines (frequency, decay s, gain)."""
    longest = max(d for _, d, _ in modes)
    t = seconds(longest)
    ir = sum(g * np.sin(2 * np.pi * f * t) * 10 ** (-3 * t / d) for f, d, g in modes)
    return np.convolve(excitation, ir)[:excitation.shape[0] + t.shape[0]]


WOOD = ((180, 0.08, 1.0), (410, 0.05, 0.6), (730, 0.03, 0.4), (1240, 0.02, 0.25))
METAL = ((520, 0.35, 1.0), (1310, 0.25, 0.5), (2270, 0.18, 0.35), (3650, 0.12, 0.2))
HEAVY_WOOD = ((85, 0.25, 1.0), (160, 0.15, 0.7), (290, 0.08, 0.4), (520, 0.05, 0.2))


def knock(rng, modes, level=1.0):
    return level * body(click(rng, 200, 6000, 0.006, 0.002), modes)


def thud(freq, length, drop=0.5):
    """A low hit whose pitch falls by `drop` octaves: something heavy landing."""
    return tone(freq, length, 0.002, length * 0.6, harmonics=(1.0, 0.25), glide=-drop)


def creak(rng, length, rate_from, rate_to, modes, jitter=0.15):
    """Friction: a train of tiny slips whose rate moves from `rate_from` to `rate_to` per
    second, each rung through the body (a hinge or a lid)."""
    excitation = np.zeros(int(length * RATE))
    t, pos = 0.0, 0
    while pos < excitation.shape[0]:
        rate = rate_from + (rate_to - rate_from) * t / length
        excitation[pos] = rng.uniform(0.5, 1.0)
        t += (1 + rng.uniform(-jitter, jitter)) / rate
        pos = int(t * RATE)
    shape = np.sin(np.pi * np.clip(seconds(length) / length, 0, 1)) ** 0.7
    return body(excitation * shape, modes)


def slide(rng, length, low, high):
    """A drawer running on its runners: rumbling filtered noise that swells and stops."""
    t = seconds(length)
    noise = band(rng.standard_normal(t.shape[0]), low, high)
    rumble = band(rng.standard_normal(t.shape[0]), 40, 180) * 1.5
    shape = np.sin(np.pi * t / length) ** 0.6
    return (noise + rumble) * shape


def buzz(freq, length, roughness=0.35, low=60, high=2400):
    """A rough square-ish tone with a wobble, kept between `low` and `high` Hz: the universal "no"."""
    t = seconds(length)
    phase = 2 * np.pi * freq * t
    wave = np.tanh(3 * np.sin(phase)) + roughness * np.sin(2.01 * phase)
    wobble = 1 - 0.3 * (0.5 + 0.5 * np.sin(2 * np.pi * 18 * t))
    return band(wave * wobble, low, high) * envelope(length, 0.01, length * 1.4) * np.clip((length - t) / 0.03, 0, 1)


def ratchet(rng, count, gap, modes, low=1500, high=9000):
    return place(count * gap + 0.3, *[(i * gap, layer(knock(rng, modes, 0.6 + 0.4 * (i % 2)), click(rng, low, high) * 0.5))
                                      for i in range(count)])


def arpeggio(freqs, gap, length, decay, voice=bell):
    return place(gap * len(freqs) + length, *[(i * gap, voice(f, length, decay)) for i, f in enumerate(freqs)])


def hum(freq, length):
    t = seconds(length)
    x = sum(g * np.sin(2 * np.pi * freq * k * t) for k, g in ((1, 1.0), (2, 0.5), (3, 0.3), (5, 0.1)))
    return x * np.clip(t / 0.05, 0, 1) * np.clip((length - t) / 0.15, 0, 1)


def water(rng, length):
    """A trickle of water, exactly periodic over `length` seconds so that it loops without a
    seam: noise made in the frequency domain (random phases over a whole number of cycles),
    and bubbles placed around a circle of that length."""
    n = int(length * RATE)
    f = np.fft.rfftfreq(n, 1 / RATE)
    shape = np.exp(-0.5 * (np.log2(np.maximum(f, 1) / 900) / 1.1) ** 2)
    stream = np.fft.irfft(shape * np.exp(2j * np.pi * rng.random(f.shape[0])), n)
    stream /= np.abs(stream).max()
    t = np.arange(n) / RATE
    # Slow swells of whole cycles per loop, so they too join up.
    stream *= 0.75 + 0.25 * np.sin(2 * np.pi * 3 * t / length) * np.sin(2 * np.pi * 7 * t / length + 1)
    bubbles = np.zeros(n)
    for _ in range(int(length * 9)):
        start, size = int(rng.uniform(0, n)), rng.uniform(0.02, 0.06)
        freq = rng.uniform(500, 1600)
        b = tone(freq, size, 0.001, size * 0.7, harmonics=(1.0,), glide=rng.uniform(0.3, 0.8)) * rng.uniform(0.2, 0.6)
        idx = (start + np.arange(b.shape[0])) % n
        np.add.at(bubbles, idx, b)
    return 0.6 * stream + bubbles


def fanfare(notes, gap, length):
    """A short brass-like rise: each note a bright tone with a little bell on top."""
    return place(gap * len(notes) + length, *[(i * gap, tone(f, length, 0.02, length * 0.8,
                                                              harmonics=(1.0, 0.6, 0.4, 0.25, 0.12)) +
                                               0.4 * bell(f * 2, length, length * 0.7)) for i, f in enumerate(notes)])


def note(name):
    """Frequency of a note such as "C5" or "F#4"."""
    names = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}
    return 440 * 2 ** ((names[name[:-1]] + 12 * (int(name[-1]) + 1) - 69) / 12)


def notes(text):
    return [note(n) for n in text.split()]


# number, event, loudness in dBFS (the loudest 0.4 s), and how it is built from its seeded
# generator. Clicks and ticks sit lower than the events they answer; the water is a background.
EFFECTS = [
    (0, "progress saved: two soft rising notes", -16,
     lambda r: arpeggio(notes("E5 B5"), 0.09, 0.5, 0.35, voice=lambda f, l, d: tone(f, l, 0.004, d))),
    (1, "an item obtained: a quick bright sparkle", -16,
     lambda r: arpeggio(notes("C6 E6 G6 C7"), 0.045, 0.45, 0.3)),
    (2, "a game starts: a rising chime with a soft swell", -16,
     lambda r: layer(arpeggio(notes("C5 G5 C6 E6 G6"), 0.08, 1.2, 0.9), 0.3 * slide(r, 0.9, 2000, 8000))),
    (3, "a lock button: the tick of a dial", -22,
     lambda r: place(0.08, (0, click(r, 2500, 9000, 0.01, 0.003)), (0.004, knock(r, METAL, 0.25)))),
    (4, "success: a clear major chime", -16,
     lambda r: arpeggio(notes("G5 B5 D6 G6"), 0.06, 1.0, 0.8)),
    (5, "a wrong answer: a short low buzz, twice, with its body in the overtones so that a phone's small speaker still plays it", -16,
     lambda r: place(0.5, (0, buzz(110, 0.16, 0.8, low=480, high=4000)), (0.2, buzz(98, 0.24, 0.8, low=440, high=4000)))),
    (6, "item 10 used: a latch springs and something shimmers", -16,
     lambda r: place(1.0, (0, ratchet(r, 3, 0.05, METAL)), (0.18, 0.5 * arpeggio(notes("D6 A6 D7"), 0.05, 0.6, 0.5)))),
    (7, "a lid or panel rattles in its frame", -16,
     lambda r: ratchet(r, 5, 0.055, WOOD, 600, 4000)),
    (8, "a user-interface button: a soft click", -24,
     lambda r: place(0.06, (0, band(click(r, 800, 5000, 0.02, 0.006), 800, 5000)), (0, 0.4 * tone(1400, 0.04, 0.001, 0.02)))),
    (9, "a box opens: a short creak, then the lid settles", -16,
     lambda r: place(0.7, (0, 0.6 * creak(r, 0.35, 70, 140, WOOD)), (0.38, knock(r, WOOD)))),
    (10, "an item fitted into place: a firm clack", -16,
     lambda r: place(0.5, (0, knock(r, HEAVY_WOOD)), (0.03, 0.5 * knock(r, METAL, 0.6)))),
    (11, "a drawer slides out", -16,
     lambda r: place(0.8, (0, 0.6 * slide(r, 0.55, 300, 3000)), (0.55, knock(r, WOOD, 0.8)))),
    (12, "the sluice lever: pulled down against a spring, then a clank", -16,
     lambda r: place(1.0, (0, 0.4 * creak(r, 0.4, 30, 90, METAL)), (0.42, knock(r, METAL)), (0.42, 0.6 * thud(90, 0.4)))),
    (13, "the statue answers: a low hum rising into a bell", -16,
     lambda r: place(1.6, (0, 0.5 * tone(110, 1.2, 0.3, 1.2, harmonics=(1, 0.5, 0.3), glide=1.0)), (0.8, bell(note("E5"), 0.8, 0.7)))),
    (14, "nothing happens: a dull tap", -20,
     lambda r: place(0.25, (0, knock(r, HEAVY_WOOD, 0.7)))),
    (15, "ending one: a warm fanfare", -16,
     lambda r: fanfare(notes("C4 G4 C5 E5"), 0.16, 1.4)),
    (16, "already done: a hollow knock", -19,
     lambda r: place(0.4, (0, knock(r, WOOD)), (0.12, 0.7 * knock(r, WOOD)))),
    (17, "the alcove's panels slide back, knocking into place one after another", -16,
     lambda r: place(2.0, (0, 0.8 * slide(r, 1.8, 60, 600)), *[(0.3 + 0.35 * i, knock(r, WOOD, 0.7)) for i in range(5)])),
    (18, "the trapdoor (and the third ending): a heavy creak and a slam", -16,
     lambda r: place(1.6, (0, 0.7 * creak(r, 0.8, 40, 120, HEAVY_WOOD)), (0.85, layer(thud(60, 0.7, 0.3), knock(r, HEAVY_WOOD))))),
    (19, "the ladder comes down: rungs clatter one after another", -16,
     lambda r: place(2.0, (0, 0.6 * slide(r, 1.5, 200, 1500)), (0.2, ratchet(r, 6, 0.2, WOOD)), (1.5, thud(80, 0.4)))),
    (20, "the cistern drains down the channel (loops)", -26, lambda r: water(r, 4.0)),
    (21, "the telegraph machine refuses: a stuttering electric buzz", -16,
     lambda r: place(0.6, (0, buzz(60, 0.12, 0.8)), (0.16, buzz(60, 0.12, 0.8)), (0.32, buzz(55, 0.2, 0.8)))),
    (22, "the telegraph machine runs: a whirr winds up and its bell rings", -16,
     lambda r: place(1.6, (0, 0.6 * tone(80, 1.0, 0.2, 2.0, harmonics=(1, 0.6, 0.4, 0.2), glide=1.5)), (0.9, bell(note("A5"), 0.7, 0.6)))),
    (23, "the telegraph machine: a switch clicks and a low hum", -16,
     lambda r: place(0.8, (0, click(r, 1500, 8000, 0.015, 0.004)), (0.02, 0.4 * hum(100, 0.7)))),
    (24, "already done: two soft taps", -20,
     lambda r: place(0.35, (0, knock(r, WOOD, 0.8)), (0.09, 0.6 * knock(r, WOOD, 0.8)))),
    (25, "the cupboard door swings open", -16,
     lambda r: place(1.2, (0, 0.8 * creak(r, 0.9, 50, 160, WOOD)), (0.92, 0.5 * knock(r, WOOD)))),
    (26, "a key turns in a lock", -16,
     lambda r: place(0.6, (0, 0.5 * slide(r, 0.12, 1500, 6000)), (0.15, knock(r, METAL, 0.7)), (0.3, ratchet(r, 2, 0.06, METAL)))),
    (27, "a chest lid lifts", -16,
     lambda r: place(1.1, (0, 0.7 * creak(r, 0.7, 45, 110, HEAVY_WOOD)), (0.72, 0.6 * knock(r, HEAVY_WOOD)))),
]


LOOPS = {20}  # played over and over by the room (`MIZU1`)


def effect(number):
    """The samples of one effect, mono, at any level (the caller sets the loudness)."""
    row = EFFECTS[number]
    assert row[0] == number
    x = row[3](np.random.default_rng(1000 + number))
    if number not in LOOPS:
        # A short fade out so that a clip cut by its own length never ends in a click.
        tail = min(x.shape[0], int(0.01 * RATE))
        x[-tail:] *= np.linspace(1, 0, tail)
    return x

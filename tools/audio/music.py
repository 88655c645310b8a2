"""The five music pieces as data (key, tempo, chords, instruments, parts) and the composer
that turns one into a MIDI file of three identical passes."""
import random

import mido

TICKS = 480  # per beat

# General MIDI programs (0-based) used below.
PROGRAMS = {"piano": 0, "epiano": 4, "celesta": 8, "music_box": 10, "vibraphone": 11, "harp": 46,
            "strings": 48, "slow_strings": 49, "choir": 52, "cello": 42, "contrabass": 43,
            "pizzicato": 45, "horn": 60, "flute": 73, "oboe": 68, "warm_pad": 89, "fretless": 35,
            "timpani": 47, "glockenspiel": 9}

# Chord qualities as semitones over the root.
QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
             "maj7": (0, 4, 7, 11), "sus4": (0, 5, 7), "sus2": (0, 2, 7), "dim": (0, 3, 6),
             "add9": (0, 4, 7, 14), "m9": (0, 3, 7, 10, 14)}
NOTE = {"C": 0, "Db": 1, "D": 2, "Eb": 3, "E": 4, "F": 5, "Gb": 6, "G": 7, "Ab": 8, "A": 9, "Bb": 10, "B": 11}
SCALES = {"major": (0, 2, 4, 5, 7, 9, 11), "minor": (0, 2, 3, 5, 7, 8, 10), "dorian": (0, 2, 3, 5, 7, 9, 10),
          "harmonic": (0, 2, 3, 5, 7, 8, 11), "phrygian": (0, 1, 3, 5, 7, 8, 10)}

# A pass lasts a whole number of milliseconds and of 64-sample synthesis blocks (a multiple
# of 640 ms at 44.1 kHz), so each pass's notes fall on the same sample offsets as the last.
# tempo: microseconds per beat. parts: (role, instrument, velocity, low, high).
PIECES = {
    # The title: the old house in snow on Christmas Eve; slow strings, a celesta like a music box.
    "title": {"tempo": 800000, "beats": 4, "key": "A", "scale": "minor", "seed": 11,
              "chords": ["Am", "F", "C", "G", "Am", "F", "Dm7", "E"],
              "parts": [("pad", "slow_strings", 52, 45, 69), ("arpeggio", "celesta", 46, 64, 88),
                        ("melody", "harp", 58, 60, 81), ("bass", "contrabass", 56, 33, 45)]},
    # The study at night: a clockmaker's music box over a warm pad, sparse enough to think past.
    "room": {"tempo": 800000, "beats": 4, "key": "D", "scale": "dorian", "seed": 23,
             "chords": ["Dm9", "Gsus2", "Dm9", "Bbmaj7", "Gm7", "C", "Am7", "Dm",
                        "Bbmaj7", "F", "Gm7", "Asus4", "Dm9", "Gsus2", "Bbmaj7", "Asus4"],
             "parts": [("pad", "warm_pad", 44, 50, 72), ("chords", "epiano", 38, 55, 74),
                       ("sparse", "music_box", 50, 69, 91), ("bass", "fretless", 50, 38, 50)]},
    # Ending 1: the study door opens on the lit hall, the house is yours; horn, strings, harp.
    "ending1": {"tempo": 600000, "beats": 4, "key": "C", "scale": "major", "seed": 31,
                "chords": ["C", "G", "Am", "F", "C", "G", "F", "G"],
                "parts": [("pad", "strings", 60, 48, 72), ("arpeggio", "harp", 52, 55, 84),
                          ("melody", "horn", 72, 55, 76), ("bass", "pizzicato", 60, 36, 48)]},
    # Ending 2: out of the window into the snow, the puzzle unsolved; piano and cello, bittersweet.
    "ending2": {"tempo": 800000, "beats": 4, "key": "F", "scale": "major", "seed": 47,
                "chords": ["Fmaj7", "Am7", "Bbmaj7", "C", "Dm7", "Am7", "Bbmaj7", "Csus4"],
                "parts": [("pad", "slow_strings", 40, 48, 70), ("arpeggio", "piano", 44, 53, 79),
                          ("melody", "cello", 62, 48, 67), ("bass", "contrabass", 44, 29, 41)]},
    # Ending 3: up the cellar stairs into the cold garden, empty-handed; choir, vibraphone, a drone.
    "ending3": {"tempo": 800000, "beats": 4, "key": "E", "scale": "phrygian", "seed": 59,
                "chords": ["Em", "F", "Em", "Dm", "Em", "F", "G", "F"],
                "parts": [("pad", "choir", 48, 52, 71), ("arpeggio", "vibraphone", 44, 64, 86),
                          ("melody", "flute", 54, 64, 84), ("drone", "contrabass", 50, 28, 40)]},
}


def chord_notes(name):
    root = name[0] + (name[1] if len(name) > 1 and name[1] == "b" else "")
    return NOTE[root], QUALITIES[name[len(root):]]


def fit(pitch_class, low, high):
    """The lowest pitch of this class inside [low, high] (or the nearest one above low)."""
    p = low + (pitch_class - low) % 12
    return p if p <= high else p - 12


def chord_in_range(name, low, high):
    root, quality = chord_notes(name)
    base = fit(root, low, high)
    return [base + i for i in quality if base + i <= high] or [base]


class Track:
    """Notes of one part as (start tick, length in ticks, pitch, velocity)."""

    def __init__(self):
        self.notes = []

    def note(self, start, length, pitch, velocity):
        self.notes.append((start, length, pitch, max(1, min(127, velocity))))


def part_pad(track, piece, bar, start, bar_ticks, velocity, low, high, rng):
    for p in chord_in_range(piece["chords"][bar], low, high):
        track.note(start, bar_ticks, p, velocity)


def part_chords(track, piece, bar, start, bar_ticks, velocity, low, high, rng):
    """Soft chords struck on the first beat and answered off the third."""
    notes = chord_in_range(piece["chords"][bar], low, high)
    for offset, length, v in ((0, TICKS * 2, velocity), (TICKS * 5 // 2, TICKS * 3 // 2, velocity - 8)):
        for i, p in enumerate(notes):
            track.note(start + offset + i * 12, length - i * 12, p, v - i * 2)


def part_arpeggio(track, piece, bar, start, bar_ticks, velocity, low, high, rng):
    notes = chord_in_range(piece["chords"][bar], low, high)
    notes = notes + [n + 12 for n in notes if n + 12 <= high]
    order = notes + notes[-2:0:-1]
    step = TICKS // 2
    for i in range(bar_ticks // step):
        accent = 8 if i % 4 == 0 else 0
        track.note(start + i * step, step * 2, order[i % len(order)], velocity + accent + rng.randint(-4, 4))


def part_sparse(track, piece, bar, start, bar_ticks, velocity, low, high, rng):
    """A few high notes a bar, chord tones at random places: a music box in an empty room."""
    notes = chord_in_range(piece["chords"][bar], low, high)
    for beat in sorted(rng.sample(range(piece["beats"] * 2), 3)):
        track.note(start + beat * TICKS // 2, TICKS * 2, rng.choice(notes), velocity + rng.randint(-6, 6))


def part_bass(track, piece, bar, start, bar_ticks, velocity, low, high, rng):
    root, quality = chord_notes(piece["chords"][bar])
    base = fit(root, low, high)
    track.note(start, bar_ticks // 2, base, velocity)
    fifth = base + 7 if base + 7 <= high else base - 5
    track.note(start + bar_ticks // 2, bar_ticks // 2, fifth, velocity - 6)


def part_drone(track, piece, bar, start, bar_ticks, velocity, low, high, rng):
    track.note(start, bar_ticks, fit(NOTE[piece["key"]], low, high), velocity)


def melody_bars(piece, low, high, rng):
    """A tune of two-bar phrases: notes walk the scale by small steps, start each bar on a
    chord tone, and the second half repeats the first half's rhythm."""
    key = NOTE[piece["key"]]
    scale = sorted(p for p in range(low, high + 1) if (p - key) % 12 in SCALES[piece["scale"]])
    rhythms = [[2, 1, 1], [1, 1, 2], [3, 1], [1, 1, 1, 1], [2, 2], [1.5, 0.5, 2]]
    bars = len(piece["chords"])
    chosen = [rng.choice(rhythms) for _ in range(bars // 2)]
    chosen += chosen
    pos = len(scale) // 2
    out = []
    for bar in range(bars):
        root, quality = chord_notes(piece["chords"][bar])
        tones = {(root + i) % 12 for i in quality}
        candidates = [i for i, p in enumerate(scale) if p % 12 in tones]
        pos = min(candidates, key=lambda i: abs(i - pos))
        notes, beat = [], 0.0
        for k, length in enumerate(chosen[bar]):
            if k:
                pos = max(0, min(len(scale) - 1, pos + rng.choice([-2, -1, -1, 1, 1, 2])))
            notes.append((beat, length, scale[pos]))
            beat += length
        out.append(notes)
    return out


def part_melody(track, piece, bar, start, bar_ticks, velocity, low, high, rng, tune):
    for beat, length, pitch in tune[bar]:
        track.note(start + int(beat * TICKS), int(length * TICKS) - 20, pitch, velocity + rng.randint(-5, 5))


ROLES = {"pad": part_pad, "chords": part_chords, "arpeggio": part_arpeggio, "sparse": part_sparse,
         "bass": part_bass, "drone": part_drone, "melody": part_melody}


def pass_ticks(piece):
    return len(piece["chords"]) * piece["beats"] * TICKS


def pass_seconds(piece):
    return pass_ticks(piece) * piece["tempo"] / TICKS / 1e6


def compose(name, passes=3):
    """A MIDI file holding `passes` identical passes of the piece, one track per part."""
    piece = PIECES[name]
    bar_ticks = piece["beats"] * TICKS
    rng = random.Random(piece["seed"])
    tracks = []
    for role, instrument, velocity, low, high in piece["parts"]:
        track = Track()
        tune = melody_bars(piece, low, high, rng) if role == "melody" else None
        # Each pass is composed from the same generator state, so all passes are identical.
        state = rng.getstate()
        for p in range(passes):
            rng.setstate(state)
            for bar in range(len(piece["chords"])):
                start = p * pass_ticks(piece) + bar * bar_ticks
                args = (track, piece, bar, start, bar_ticks, velocity, low, high, rng)
                ROLES[role](*args, tune) if tune else ROLES[role](*args)
        tracks.append((instrument, track))

    midi = mido.MidiFile(type=1, ticks_per_beat=TICKS)
    head = mido.MidiTrack([mido.MetaMessage("set_tempo", tempo=piece["tempo"], time=0),
                           mido.MetaMessage("time_signature", numerator=piece["beats"], denominator=4, time=0)])
    head.append(mido.MetaMessage("end_of_track", time=passes * pass_ticks(piece)))
    midi.tracks.append(head)
    for channel, (instrument, track) in enumerate(tracks):
        events = []
        for start, length, pitch, velocity in track.notes:
            events.append((start, 1, pitch, velocity))
            events.append((start + max(1, length), 0, pitch, 0))
        events.sort(key=lambda e: (e[0], e[1], e[2]))  # note-offs before note-ons on one tick
        mt = mido.MidiTrack([mido.Message("program_change", channel=channel, program=PROGRAMS[instrument], time=0),
                             mido.Message("control_change", channel=channel, control=91, value=70, time=0)])
        now = 0
        for tick, on, pitch, velocity in events:
            kind = "note_on" if on else "note_off"
            mt.append(mido.Message(kind, channel=channel, note=pitch, velocity=velocity, time=tick - now))
            now = tick
        midi.tracks.append(mt)
    return midi

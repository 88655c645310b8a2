"""Renders a composed piece with FluidSynth and cuts one seamless loop out of it."""
import os
import subprocess
import tempfile

import numpy as np

import music
from samples import RATE, read_wav

SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
JOIN = 0.05  # seconds over which the loop's start is blended into what follows its end

# The synthesiser's own chorus and reverb are off: their delay lines are modulated by
# free-running oscillators, so two passes of the same notes would come out different.
# The room is added afterwards by a fixed impulse response, the same at every pass.
SYNTH = ["-o", "synth.chorus.active=0", "-o", "synth.reverb.active=0"]
REVERB_SECONDS = 2.6
REVERB_SEED = 5


def impulse_response(decay, wet):
    """A stereo hall: a few early reflections, then noise whose highs die out faster than
    its lows (bright at first, dark in the tail). `decay`: seconds to fall by 60 dB."""
    rng = np.random.default_rng(REVERB_SEED)
    n = int(REVERB_SECONDS * RATE)
    t = np.arange(n) / RATE
    ir = np.zeros((n, 2))
    for delay, gain in ((0.011, 0.5), (0.019, 0.42), (0.027, 0.36), (0.041, 0.3), (0.053, 0.25), (0.067, 0.2)):
        for ch, spread in enumerate((1.0, 1.07)):
            ir[int(delay * spread * RATE), ch] += gain * rng.choice([-1, 1])
    onset = np.clip((t - 0.02) / 0.06, 0, 1)
    for ch in range(2):
        white = rng.standard_normal(n)
        spectrum = np.fft.rfft(white)
        freq = np.fft.rfftfreq(n, 1 / RATE)
        low = np.fft.irfft(spectrum * (freq < 2500), n)
        high = np.fft.irfft(spectrum * (freq >= 2500), n)
        ir[:, ch] += 0.09 * onset * (low * 10 ** (-3 * t / decay) + high * 10 ** (-3 * t / (decay * 0.45)))
    return ir * wet


def with_reverb(dry, decay=2.0, wet=0.35):
    """Linear convolution of the whole render, by FFT; the tail keeps running after the end."""
    ir = impulse_response(decay, wet)
    size = 1 << int(np.ceil(np.log2(dry.shape[0] + ir.shape[0])))
    out = np.empty((dry.shape[0] + ir.shape[0] - 1, 2))
    for ch in range(2):
        out[:, ch] = np.fft.irfft(np.fft.rfft(dry[:, ch], size) * np.fft.rfft(ir[:, ch], size), size)[:out.shape[0]]
    return dry + out[:dry.shape[0]]


def synthesise(midi_path, wav_path):
    if not os.path.exists(SOUND_FONT):
        raise SystemExit("sound font %s missing: apt-get install fluid-soundfont-gm" % SOUND_FONT)
    subprocess.run(["fluidsynth", "-q", "-n", "-i", "-g", "0.5", "-r", str(RATE), "-O", "float", "-T", "wav",
                    *SYNTH, "-F", wav_path, SOUND_FONT, midi_path], check=True, stdout=subprocess.DEVNULL)
    return read_wav(wav_path)


def loop(name):
    """The middle of three passes: its start already carries the reverb tail of the pass
    before, and its end runs on into the third pass's start. The first `JOIN` seconds are
    blended from the third pass's start (what naturally follows the loop's last sample) into
    the middle pass's own, so the seam is continuous to the sample."""
    piece = music.PIECES[name]
    length = int(round(music.pass_seconds(piece) * RATE))
    with tempfile.TemporaryDirectory() as tmp:
        midi_path, wav_path = os.path.join(tmp, name + ".mid"), os.path.join(tmp, name + ".wav")
        music.compose(name).save(midi_path)
        x = with_reverb(synthesise(midi_path, wav_path))
    if x.shape[0] < 3 * length:
        x = np.concatenate([x, np.zeros((3 * length - x.shape[0], x.shape[1]))])
    middle = x[length:2 * length].copy()
    follow = x[2 * length:2 * length + int(JOIN * RATE)]
    fade = 0.5 - 0.5 * np.cos(np.linspace(0, np.pi, follow.shape[0]))[:, None]
    middle[:follow.shape[0]] = follow * (1 - fade) + middle[:follow.shape[0]] * fade
    return middle, x

"""Sample-level helpers shared by the composer and the effect synthesiser: WAV and OGG files, loudness, gain."""
import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100
PEAK_LIMIT = 10 ** (-1.0 / 20)  # -1 dBFS: headroom for the Vorbis encoder's overshoot


def db(x):
    return 20 * np.log10(max(float(x), 1e-12))


def rms(x):
    return float(np.sqrt(np.mean(np.square(x, dtype=np.float64)))) if x.size else 0.0


def loudness(x, window=0.4):
    """The RMS of the loudest `window` seconds (all of it when shorter): a short effect and
    a long one that sound equally loud score alike, where the plain RMS would punish the
    one with a long quiet tail."""
    mono = x if x.ndim == 1 else x.mean(axis=1)
    n = int(window * RATE)
    if mono.size <= n:
        return rms(mono)
    power = np.cumsum(np.concatenate([[0.0], np.square(mono, dtype=np.float64)]))
    return float(np.sqrt((power[n:] - power[:-n]).max() / n))


def normalise(x, target_db, peak=PEAK_LIMIT, measure=loudness, drive_db=0.0):
    """Scales `x` to the target loudness. Where that would push a peak above `peak`, the
    gain stops at most `drive_db` above the gain that just fits the peak, and the few
    samples over it are rounded off by a soft limiter (a knock's first millisecond is far
    louder than the knock sounds)."""
    gain = 10 ** (target_db / 20) / max(measure(x), 1e-12)
    fits = peak / max(float(np.abs(x).max()), 1e-12)
    gain = min(gain, fits * 10 ** (drive_db / 20))
    y = x * gain
    if gain > fits:
        knee = 0.5 * peak
        over = np.abs(y) > knee
        y[over] = np.sign(y[over]) * (knee + (peak - knee) * np.tanh((np.abs(y[over]) - knee) / (peak - knee)))
    return y


def write_wav(path, x):
    """16-bit PCM; `x` is (n,) for mono or (n, 2) for stereo, in -1..1."""
    pcm = np.round(np.clip(x, -1, 1) * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1 if x.ndim == 1 else x.shape[1])
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    """Reads 16-bit PCM or 32-bit float WAV into float64, (n,) or (n, channels)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("%s: not a WAV file" % path)
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], int.from_bytes(data[pos + 4:pos + 8], "little")
        body = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt = (int.from_bytes(body[0:2], "little"), int.from_bytes(body[2:4], "little"),
                   int.from_bytes(body[14:16], "little"))
        elif tag == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None:
        raise ValueError("%s: no format or data chunk" % path)
    code, channels, bits = fmt
    if code == 3 or (code == 0xFFFE and bits == 32):
        x = np.frombuffer(samples, "<f4").astype(np.float64)
    elif bits == 16:
        x = np.frombuffer(samples, "<i2").astype(np.float64) / 32768
    else:
        raise ValueError("%s: %d-bit samples (format %d) not read" % (path, bits, code))
    return x if channels == 1 else x.reshape(-1, channels)


def write_ogg(path, x, quality):
    """Encodes with a fixed stream serial so that the same samples give the same file."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, x)
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", "1", "-o", path, wav], check=True)


def read_ogg(path):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "out.wav")
        subprocess.run(["oggdec", "-Q", "-o", wav, path], check=True)
        return read_wav(wav)


def seam(x, window=0.05):
    """How a loop sounds where its end runs into its start: the jump between the last and
    the first sample against the largest sample-to-sample step inside the clip (above 1 is
    a click), and the RMS of the last and of the first `window` seconds against the RMS of
    the whole clip (near 0 is a gap)."""
    n = int(window * RATE)
    jump = float(np.abs(x[0] - x[-1]).max())
    step = float(np.abs(np.diff(x, axis=0)).max())
    body = max(rms(x), 1e-12)
    return {"jump": jump, "step": step, "jump_ratio": jump / max(step, 1e-12),
            "end_ratio": rms(x[-n:]) / body, "start_ratio": rms(x[:n]) / body}


"""Small synthesis kit for the game's sounds: oscillators, noise, envelopes, filters and WAV I/O.

Pure standard library, so that anyone can remake the sounds with python3, sox and nothing else.
Signals are plain lists of floats in [-1, 1]; every random source takes an explicit seed so that a
remake gives the same files.
"""

import math
import random
import struct
import wave

TAU = 2.0 * math.pi


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def samples(seconds, sr):
    return int(round(seconds * sr))


def silence(n):
    return [0.0] * n


# ---- oscillators -----------------------------------------------------------------------------
def _phase_steps(freq, n, sr):
    """Per-sample phase increments (cycles) for a constant or time-varying frequency."""
    if callable(freq):
        return [freq(i / sr) / sr for i in range(n)]
    return None


def osc(kind, freq, seconds, sr, phase=0.0):
    """kind: sine, saw, square, triangle. freq: Hz, or a function of time in seconds."""
    n = samples(seconds, sr)
    steps = _phase_steps(freq, n, sr)
    step = 0.0 if steps else freq / sr
    out = [0.0] * n
    p = phase
    for i in range(n):
        if kind == "sine":
            v = math.sin(TAU * p)
        elif kind == "saw":
            v = 2.0 * p - 1.0
        elif kind == "square":
            v = 1.0 if p < 0.5 else -1.0
        else:  # triangle
            v = 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
        out[i] = v
        p += steps[i] if steps else step
        p -= math.floor(p)
    return out


def noise(seconds, sr, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(samples(seconds, sr))]


def crackle(seconds, sr, seed, density):
    """Sparse random impulses (density per second), for debris and fire crackle."""
    rng = random.Random(seed)
    n = samples(seconds, sr)
    out = [0.0] * n
    p = density / sr
    for i in range(n):
        if rng.random() < p:
            out[i] = rng.uniform(-1.0, 1.0)
    return out


# ---- envelopes and gain ----------------------------------------------------------------------
def env_exp(n, sr, decay, attack=0.002):
    """Short linear attack, then exponential decay with time constant `decay` seconds."""
    a = max(1, int(attack * sr))
    out = [0.0] * n
    for i in range(n):
        t = i / sr
        out[i] = (i / a if i < a else 1.0) * math.exp(-max(0.0, t - attack) / decay)
    return out


def env_adsr(n, sr, attack, decay, sustain, release):
    """Attack, decay to sustain, and a release over the last `release` seconds of the note."""
    a, d, r = int(attack * sr), int(decay * sr), int(release * sr)
    out = [0.0] * n
    for i in range(n):
        if i < a:
            v = i / max(1, a)
        elif i < a + d:
            v = 1.0 - (1.0 - sustain) * (i - a) / max(1, d)
        else:
            v = sustain
        if i >= n - r:
            v *= (n - i) / max(1, r)
        out[i] = v
    return out


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def scale(a, g):
    return [x * g for x in a]


def mix_into(dst, src, at=0, gain=1.0):
    """Adds src into dst starting at sample `at`, growing dst when src runs past its end."""
    end = at + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[at + i] += v * gain
    return dst


def mix(*parts):
    out = []
    for p, g in parts:
        mix_into(out, p, 0, g)
    return out


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def fade(a, sr, fade_in=0.0, fade_out=0.0):
    n = len(a)
    fi, fo = int(fade_in * sr), int(fade_out * sr)
    out = list(a)
    for i in range(min(fi, n)):
        out[i] *= i / fi
    for i in range(min(fo, n)):
        out[n - 1 - i] *= i / fo
    return out


def normalize(a, peak=0.89):
    m = max((abs(x) for x in a), default=0.0)
    return scale(a, peak / m) if m > 0 else list(a)


def soft_clip(a, drive=1.0):
    return [math.tanh(x * drive) for x in a]


# ---- filters ---------------------------------------------------------------------------------
def lowpass(a, cutoff, sr):
    """One-pole low-pass; cutoff in Hz, or a function of time for sweeps."""
    out = [0.0] * len(a)
    y = 0.0
    const = not callable(cutoff)
    k = 1.0 - math.exp(-TAU * cutoff / sr) if const else 0.0
    for i, x in enumerate(a):
        if not const:
            k = 1.0 - math.exp(-TAU * max(1.0, cutoff(i / sr)) / sr)
        y += k * (x - y)
        out[i] = y
    return out


def highpass(a, cutoff, sr):
    lp = lowpass(a, cutoff, sr)
    return [x - y for x, y in zip(a, lp)]


def lowpass2(a, cutoff, sr):
    """Two one-pole stages: a steeper roll-off for noise beds."""
    return lowpass(lowpass(a, cutoff, sr), cutoff, sr)


def bandpass(a, low, high, sr):
    return lowpass(highpass(a, low, sr), high, sr)


def resonator(a, freq, q, sr):
    """Two-pole resonant band-pass (constant skirt gain), for rings and tonal noise."""
    w = TAU * freq / sr
    alpha = math.sin(w) / (2.0 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1.0 + alpha, -2.0 * math.cos(w), 1.0 - alpha
    b0, b2, a1, a2 = b0 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(a)
    for i, x in enumerate(a):
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out[i] = y
    return out


# ---- loops -----------------------------------------------------------------------------------
def make_loop(a, loop_len, overlap):
    """Cuts a seamless loop of loop_len samples out of a longer render: the material past the end
    is cross-faded (equal power) over the first `overlap` samples, so the last sample of the loop
    flows into its first."""
    overlap = min(overlap, len(a) - loop_len)
    assert overlap > 0, "render longer than the loop"
    out = a[:loop_len]
    for i in range(overlap):
        w = i / overlap
        out[i] = a[i] * math.sqrt(w) + a[loop_len + i] * math.sqrt(1.0 - w)
    return out


def fold_tail(a, loop_len):
    """Adds whatever rings past the loop's end (reverb, release tails) back onto its start."""
    out = a[:loop_len] + [0.0] * max(0, loop_len - len(a))
    for i in range(loop_len, len(a)):
        out[i % loop_len] += a[i]
    return out


# ---- files -----------------------------------------------------------------------------------
def write_wav(path, a, sr):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, x)) * 32767)) for x in a))


def read_wav(path):
    with wave.open(str(path), "rb") as w:
        ch, width, sr, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        raw = w.readframes(n)
    assert width == 2, "16-bit WAV expected"
    vals = struct.unpack("<%dh" % (len(raw) // 2), raw)
    mono = [sum(vals[i:i + ch]) / (ch * 32768.0) for i in range(0, len(vals), ch)]
    return mono, sr

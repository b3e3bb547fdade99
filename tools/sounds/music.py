"""The menu and launch-site music: a 64 s loop in A minor at 120 beats per minute.

Four 8-bar sections over the progression Am F C G Am F Dm E: an opening with pad, bass and
arpeggio; the full beat; the beat with a lead melody; and a lighter section with a snare fill that
leads back into the opening, so the loop never seems to restart. Every note is rendered once per
pitch and length and then placed; release tails that run past the end fold back onto the start.
"""

import math

from dsp import (TAU, env_adsr, env_exp, fold_tail, lowpass, highpass, midi_hz, mix_into, mul, noise, normalize,
                 osc, samples, soft_clip)

SR = 32000
BPM = 120
BEAT = 60.0 / BPM
BAR = 4 * BEAT
BARS = 32

# (bass root, pad voicing) per bar of the 8-bar progression.
PROGRESSION = [
    (45, (57, 60, 64)),  # Am
    (41, (57, 60, 65)),  # F  (A C F, kept close to the Am voicing)
    (48, (55, 60, 64)),  # C
    (43, (55, 59, 62)),  # G
    (45, (57, 60, 64)),  # Am
    (41, (57, 60, 65)),  # F
    (38, (57, 62, 65)),  # Dm
    (40, (56, 59, 64)),  # E  (the raised seventh pulls back to Am)
]

# Lead melody over the 8 bars: (midi note or None for a rest, length in beats).
MELODY = [
    [(69, 1), (72, 1), (76, 1.5), (74, 0.5)],
    [(72, 3), (69, 1)],
    [(67, 1), (72, 1), (76, 1), (79, 1)],
    [(77, 1), (76, 0.5), (74, 0.5), (74, 2)],
    [(76, 1), (81, 1), (79, 1), (76, 1)],
    [(77, 1), (76, 1), (72, 2)],
    [(74, 1), (77, 1), (81, 1), (77, 1)],
    [(76, 2), (74, 0.5), (71, 0.5), (68, 1)],
]

_cache = {}


def _cached(key, render):
    if key not in _cache:
        _cache[key] = render()
    return _cache[key]


def pad(voicing, seconds):
    def render():
        n = samples(seconds, SR)
        out = [0.0] * n
        for note in voicing:
            f = midi_hz(note)
            for detune in (-0.006, 0.0, 0.0055):
                saw = osc("saw", f * (1 + detune), seconds, SR, phase=abs(detune) * 40 % 1)
                mix_into(out, saw, 0, 0.11)
        out = lowpass(lowpass(out, 1500, SR), 2200, SR)
        return mul(out, env_adsr(n, SR, 0.35, 0.3, 0.8, 0.45))

    return _cached(("pad", voicing, seconds), render)


def bass(note, seconds):
    def render():
        n = samples(seconds, SR)
        f = midi_hz(note)
        s = [a * 0.6 + b * 0.4 for a, b in zip(osc("saw", f, seconds, SR), osc("square", f * 0.5, seconds, SR))]
        s = lowpass(s, lambda t: 300 + 900 * math.exp(-t * 14), SR)
        return mul(s, env_adsr(n, SR, 0.004, 0.08, 0.7, 0.03))

    return _cached(("bass", note, seconds), render)


def pluck(note, seconds):
    def render():
        n = samples(seconds, SR)
        f = midi_hz(note)
        s = [a * 0.5 + b * 0.5 for a, b in zip(osc("square", f, seconds, SR), osc("triangle", f * 2, seconds, SR))]
        s = lowpass(s, lambda t: 600 + 3500 * math.exp(-t * 20), SR)
        return mul(s, env_exp(n, SR, 0.09, 0.002))

    return _cached(("pluck", note, seconds), render)


def lead(note, seconds):
    def render():
        n = samples(seconds, SR)
        f = midi_hz(note)
        vib = lambda t: f * (1 + 0.006 * math.sin(TAU * 5.2 * t) * min(1.0, t / 0.25))
        s = [a * 0.55 + b * 0.45 for a, b in zip(osc("saw", vib, seconds, SR), osc("square", lambda t: vib(t) * 1.003, seconds, SR))]
        s = lowpass(lowpass(s, 2600, SR), 3800, SR)
        return mul(s, env_adsr(n, SR, 0.02, 0.15, 0.7, 0.08))

    return _cached(("lead", note, seconds), render)


def kick():
    def render():
        d = 0.4
        n = samples(d, SR)
        body = osc("sine", lambda t: 48 + 110 * math.exp(-t * 28), d, SR)
        click = highpass(noise(0.01, SR, 901), 2000, SR)
        out = mul(body, env_exp(n, SR, 0.12, 0.001))
        mix_into(out, mul(click, env_exp(len(click), SR, 0.002, 0.0002)), 0, 0.3)
        return soft_clip(out, 1.4)

    return _cached(("kick",), render)


def snare():
    def render():
        d = 0.25
        n = samples(d, SR)
        tone = mul(osc("sine", lambda t: 190 + 40 * math.exp(-t * 40), d, SR), env_exp(n, SR, 0.04, 0.001))
        rattle = mul(lowpass(highpass(noise(d, SR, 902), 1200, SR), 7000, SR), env_exp(n, SR, 0.07, 0.001))
        return [a * 0.6 + b * 0.9 for a, b in zip(tone, rattle)]

    return _cached(("snare",), render)


def hat(open_hat):
    def render():
        d = 0.3 if open_hat else 0.06
        n = samples(d, SR)
        s = highpass(highpass(noise(d, SR, 903 + open_hat), 6000, SR), 6000, SR)
        return mul(s, env_exp(n, SR, 0.09 if open_hat else 0.015, 0.0005))

    return _cached(("hat", open_hat), render)


def render():
    total = samples(BARS * BAR, SR)
    song = [0.0] * total

    def at(bar, beat):
        return samples(bar * BAR + beat * BEAT, SR)

    for bar in range(BARS):
        section, step = divmod(bar, 8)
        root, voicing = PROGRESSION[step]
        full_beat = section in (1, 2)

        mix_into(song, pad(voicing, BAR + 0.45), at(bar, 0), 0.55 if section != 3 else 0.65)

        # Bass: half notes in the opening, driving eighths with an octave jump under the beat.
        if section in (0, 3):
            for b in (0, 2):
                mix_into(song, bass(root, 2 * BEAT * 0.95), at(bar, b), 0.5)
        else:
            for e in range(8):
                note = root + (12 if e in (3, 7) else 0)
                mix_into(song, bass(note, BEAT * 0.5 * 0.9), at(bar, e * 0.5), 0.5)

        # Arpeggio: sixteenths over the chord, an octave up; lighter outside the full beat.
        tones = [voicing[0] + 12, voicing[1] + 12, voicing[2] + 12, voicing[1] + 12]
        arp_gain = 0.16 if full_beat else 0.11
        for s in range(16):
            if section == 0 and step < 2 and s % 2:  # the loop opens sparser and fills in
                continue
            mix_into(song, pluck(tones[s % 4] + (12 if s in (12, 14) else 0), BEAT * 0.25 * 1.6), at(bar, s * 0.25), arp_gain)

        # Drums.
        if full_beat:
            for b in (0, 2, 2.5):
                mix_into(song, kick(), at(bar, b), 0.8)
            for b in (1, 3):
                mix_into(song, snare(), at(bar, b), 0.45)
            for e in range(8):
                mix_into(song, hat(e % 2 == 1 and e == 7), at(bar, e * 0.5), 0.16 if e % 2 else 0.1)
        elif section == 3:
            mix_into(song, kick(), at(bar, 0), 0.7)
            mix_into(song, kick(), at(bar, 2), 0.6)
            for e in range(8):
                mix_into(song, hat(False), at(bar, e * 0.5), 0.08)
            if step == 7:  # fill into the top of the loop
                for s in range(8):
                    mix_into(song, snare(), at(bar, 2 + s * 0.25), 0.15 + 0.04 * s)
        else:
            for e in range(8):
                if e % 2:
                    mix_into(song, hat(False), at(bar, e * 0.5), 0.08)
            if step >= 4:
                mix_into(song, kick(), at(bar, 0), 0.55)

        # Lead melody in the third section.
        if section == 2:
            beat = 0.0
            for note, beats in MELODY[step]:
                if note is not None:
                    mix_into(song, lead(note, beats * BEAT * 0.92), at(bar, beat), 0.22)
                beat += beats

    song = fold_tail(song, total)
    song = soft_clip(normalize(song, 0.95), 1.1)
    return normalize(song, 0.89), SR, total

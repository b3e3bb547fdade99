"""Recipes of the game's effect sounds. Each returns (samples, sample_rate, sox_effects); sox_effects
are applied after synthesis (reverb and the like) and must be empty for loops, whose seams are made
here."""

import math

from dsp import (TAU, bandpass, concat, crackle, env_adsr, env_exp, fade, highpass, lowpass, lowpass2,
                 make_loop, midi_hz, mix, mul, noise, normalize, osc, resonator, samples, scale, silence,
                 soft_clip)

SR = 22050


# ---- menu and button sounds ------------------------------------------------------------------
def click():
    # A crisp plastic tick: a 2 kHz ping that dies in a few milliseconds over a tiny noise snap.
    n = samples(0.06, SR)
    ping = mul(osc("sine", 2100, 0.06, SR), env_exp(n, SR, 0.008, 0.0005))
    snap = mul(bandpass(noise(0.06, SR, 11), 2500, 7000, SR), env_exp(n, SR, 0.003, 0.0003))
    return normalize(mix((ping, 0.8), (snap, 0.6)), 0.7), SR, []


def back():
    # Two soft falling blips: "going back".
    def blip(f0, f1, d):
        n = samples(d, SR)
        s = osc("triangle", lambda t: f0 + (f1 - f0) * t / d, d, SR)
        return mul(s, env_exp(n, SR, d / 3, 0.002))

    out = concat(blip(880, 700, 0.07), silence(samples(0.015, SR)), blip(620, 480, 0.1))
    return normalize(out, 0.6), SR, []


def buy_success():
    # Coin chime: B5 then E6 with a bright inharmonic shimmer, then a sparkle of high partials.
    def bell(note, d, delay):
        n = samples(d, SR)
        f = midi_hz(note)
        tone = mix((osc("sine", f, d, SR), 1.0), (osc("sine", f * 2.01, d, SR), 0.35),
                   (osc("sine", f * 3.98, d, SR), 0.12))
        return concat(silence(samples(delay, SR)), mul(tone, env_exp(n, SR, d / 4, 0.002)))

    sparkle = mul(resonator(noise(0.5, SR, 3), 6000, 6, SR), env_exp(samples(0.5, SR), SR, 0.12, 0.05))
    out = mix((bell(83, 0.25, 0.0), 0.6), (bell(88, 0.6, 0.08), 0.7), (concat(silence(samples(0.08, SR)), sparkle), 0.6))
    return normalize(out, 0.8), SR, ["reverb", "25", "50", "40"]


def error():
    # Two low buzzes: a refusal that cannot be mistaken for a success.
    def buzz(d):
        n = samples(d, SR)
        s = mix((osc("square", 150, d, SR), 0.5), (osc("square", 157, d, SR), 0.5))
        return mul(lowpass(s, 1800, SR), env_adsr(n, SR, 0.005, 0.03, 0.8, 0.02))

    out = concat(buzz(0.12), silence(samples(0.05, SR)), buzz(0.16))
    return normalize(out, 0.6), SR, []


def equip():
    # A latch snapping shut: low thump, metal clack and a short metallic ring.
    d = 0.35
    n = samples(d, SR)
    thump = mul(osc("sine", lambda t: 160 - 90 * min(1.0, t / 0.05), d, SR), env_exp(n, SR, 0.03))
    clack = mul(bandpass(noise(d, SR, 5), 1200, 6000, SR), env_exp(n, SR, 0.01, 0.0005))
    ring_src = mul(noise(d, SR, 6), env_exp(n, SR, 0.004, 0.0005))
    ring = mix((resonator(ring_src, 1870, 40, SR), 1.0), (resonator(ring_src, 3130, 50, SR), 0.7),
               (resonator(ring_src, 4420, 60, SR), 0.4))
    second = concat(silence(samples(0.045, SR)), scale(clack, 0.6))
    out = mix((thump, 0.8), (clack, 0.7), (second, 1.0), (normalize(ring), 0.35))
    return normalize(out[:n], 0.8), SR, []


def launch_prep():
    # "System armed": a servo whine rising under three ascending radio beeps and a lock-on chirp.
    d = 1.3
    n = samples(d, SR)
    whine = mul(osc("saw", lambda t: 180 + 520 * (t / d) ** 1.5, d, SR), env_adsr(n, SR, 0.2, 0.0, 1.0, 0.3))
    whine = lowpass(whine, 1400, SR)
    out = scale(whine, 0.35)
    for k, note in enumerate([76, 79, 83]):
        beep_d = 0.09
        beep = mul(osc("square", midi_hz(note), beep_d, SR), env_adsr(samples(beep_d, SR), SR, 0.003, 0.0, 1.0, 0.02))
        out = mix((out, 1.0), (concat(silence(samples(0.12 + 0.22 * k, SR)), lowpass(beep, 4000, SR)), 0.35))
    chirp_d = 0.3
    chirp = mul(osc("sine", lambda t: 1400 + 1800 * t / chirp_d, chirp_d, SR), env_adsr(samples(chirp_d, SR), SR, 0.01, 0.1, 0.6, 0.1))
    out = mix((out, 1.0), (concat(silence(samples(0.85, SR)), chirp), 0.4))
    return normalize(out[:n], 0.8), SR, ["reverb", "20", "50", "30"]


def tab_equipment():
    # Wrench taps: two short metallic knocks.
    def knock(f, seed):
        d = 0.18
        n = samples(d, SR)
        src = mul(noise(d, SR, seed), env_exp(n, SR, 0.002, 0.0003))
        ring = mix((resonator(src, f, 30, SR), 1.0), (resonator(src, f * 2.76, 40, SR), 0.5))
        return normalize(ring)

    out = mix((knock(1300, 21), 0.6), (concat(silence(samples(0.07, SR)), knock(1650, 22)), 0.7))
    return normalize(out, 0.7), SR, []


def tab_logistics():
    # A crate set down: a soft wooden thud followed by a low confirmation tone.
    d = 0.4
    n = samples(d, SR)
    thud = mul(lowpass2(noise(d, SR, 31), 600, SR), env_exp(n, SR, 0.025, 0.001))
    body = mul(osc("sine", lambda t: 140 - 40 * min(1.0, t / 0.1), d, SR), env_exp(n, SR, 0.06))
    tone = concat(silence(samples(0.09, SR)), mul(osc("triangle", midi_hz(67), 0.22, SR), env_exp(samples(0.22, SR), SR, 0.06)))
    out = mix((normalize(thud), 0.7), (body, 0.6), (tone, 0.35))
    return normalize(out[:n], 0.75), SR, []


def tab_challenge():
    # Bright rising triad, a little victorious: C6, E6, G6.
    out = []
    for k, note in enumerate([84, 88, 91]):
        d = 0.16 if k < 2 else 0.3
        tone = mix((osc("square", midi_hz(note), d, SR), 0.3), (osc("sine", midi_hz(note), d, SR), 0.7))
        tone = mul(lowpass(tone, 5000, SR), env_exp(samples(d, SR), SR, d / 3))
        out = mix((out, 1.0), (concat(silence(samples(0.06 * k, SR)), tone), 0.6))
    return normalize(out, 0.7), SR, ["reverb", "15", "50", "30"]


def tab_operation():
    # A radar ping with its faint echo: the operations room.
    d = 0.6
    n = samples(d, SR)
    ping = mul(osc("sine", 1480, d, SR), env_exp(n, SR, 0.12, 0.002))
    ping = mix((ping, 1.0), (mul(osc("sine", 2960, d, SR), env_exp(n, SR, 0.05, 0.002)), 0.2))
    echo = concat(silence(samples(0.18, SR)), scale(ping, 0.3))
    return normalize(mix((ping, 1.0), (echo[:n], 1.0)), 0.7), SR, []


# ---- loops played by the drones and the mission ----------------------------------------------
def engine_propeller():
    # Two-blade propeller: a buzzy 110 Hz fundamental chopped at the blade rate, over airflow.
    # The flight code bends the pitch, so the loop holds a whole number of every period.
    loop = 2.0
    total = loop + 0.25
    f = 110.0  # 220 cycles per loop
    saw = mix((osc("saw", f, total, SR), 0.6), (osc("square", f * 2, total, SR), 0.2))
    chop = osc("sine", 27.5, total, SR)  # 55 cycles per loop
    buzz = [s * (0.65 + 0.35 * c) for s, c in zip(saw, chop)]
    buzz = lowpass2(buzz, 1500, SR)
    air = bandpass(noise(total, SR, 41), 300, 3000, SR)
    air = [a * (0.7 + 0.3 * c) for a, c in zip(air, chop)]
    out = mix((buzz, 1.0), (normalize(air), 0.25))
    return normalize(make_loop(out, samples(loop, SR), samples(0.25, SR)), 0.7), SR, []


def engine_jet():
    # Small turbojet: broadband roar, a turbine whine and a low rumble.
    loop = 3.0
    total = loop + 0.4
    roar = lowpass(highpass(noise(total, SR, 51), 400, SR), 5000, SR)
    rumble = lowpass2(noise(total, SR, 52), 160, SR)
    whine = mix((osc("sine", 2400, total, SR), 1.0), (osc("sine", 4800, total, SR), 0.3))
    wobble = osc("sine", 1.0 / 3.0 * 2, total, SR)  # two slow swells per loop
    roar = [r * (0.85 + 0.15 * w) for r, w in zip(roar, wobble)]
    out = mix((normalize(roar), 0.7), (normalize(rumble), 0.6), (whine, 0.06))
    return normalize(make_loop(out, samples(loop, SR), samples(0.4, SR)), 0.75), SR, []


def booster():
    # Solid-fuel booster: a loud, low roar with a harsh crackle on top.
    loop = 2.0
    total = loop + 0.3
    roar = lowpass2(noise(total, SR, 61), 900, SR)
    hiss = highpass(noise(total, SR, 62), 3000, SR)
    crack = lowpass(crackle(total, SR, 63, 900), 6000, SR)
    rumble = lowpass2(noise(total, SR, 64), 90, SR)
    out = mix((normalize(roar), 0.8), (normalize(hiss), 0.15), (normalize(crack), 0.35), (normalize(rumble), 0.7))
    out = soft_clip(out, 1.5)
    return normalize(make_loop(out, samples(loop, SR), samples(0.3, SR)), 0.85), SR, []


def warning_beep():
    # Missile alarm: two alternating tones, 0.25 s each, in step with the siren's blink.
    out = []
    for note in (84, 80):
        d = 0.25
        on = 0.19
        tone = mix((osc("square", midi_hz(note), on, SR), 0.5), (osc("sine", midi_hz(note), on, SR), 0.5))
        tone = mul(lowpass(tone, 5000, SR), env_adsr(samples(on, SR), SR, 0.004, 0.0, 1.0, 0.015))
        out += tone + silence(samples(d, SR) - len(tone))
    return normalize(out, 0.6), SR, []


def rewind():
    # Tape spooling backwards: a warbling high chirp stream over a hiss, looped while time runs back.
    loop = 1.0
    total = loop + 0.15
    pitch = lambda t: 900 + 500 * math.sin(TAU * 4 * t) + 300 * math.sin(TAU * 11 * t)
    tone = osc("saw", pitch, total, SR)
    tone = lowpass(tone, 3500, SR)
    gate = [0.6 + 0.4 * math.sin(TAU * 16 * i / SR) for i in range(len(tone))]
    tone = mul(tone, gate)
    hiss = bandpass(noise(total, SR, 71), 2000, 8000, SR)
    out = mix((normalize(tone), 0.6), (normalize(hiss), 0.25))
    return normalize(make_loop(out, samples(loop, SR), samples(0.15, SR)), 0.6), SR, []


# ---- impacts ---------------------------------------------------------------------------------
def missile_hit(variant):
    # A missile striking the airframe: sharp crack, metal ring, a short fireball and debris.
    seed = 100 + variant * 10
    d = 1.1 + 0.15 * variant
    n = samples(d, SR)
    crack = mul(highpass(noise(d, SR, seed), 1500, SR), env_exp(n, SR, 0.012 + 0.004 * variant, 0.0005))
    ball = mul(lowpass2(noise(d, SR, seed + 1), 1200 - 200 * variant, SR), env_exp(n, SR, 0.18 + 0.05 * variant, 0.004))
    boom = mul(osc("sine", lambda t: (95 - 10 * variant) * math.exp(-t * 6) + 38, d, SR), env_exp(n, SR, 0.2, 0.002))
    ring_src = mul(noise(d, SR, seed + 2), env_exp(n, SR, 0.003, 0.0003))
    ring = mix((resonator(ring_src, 930 + 260 * variant, 25, SR), 1.0), (resonator(ring_src, 2470 + 310 * variant, 35, SR), 0.6))
    debris = mul(lowpass(crackle(d, SR, seed + 3, 300), 5000, SR), env_exp(n, SR, 0.3, 0.05))
    out = mix((crack, 0.6), (normalize(ball), 0.9), (boom, 0.8), (normalize(ring), 0.25), (normalize(debris), 0.3))
    out = soft_clip(normalize(out), 1.8)
    return normalize(fade(out, SR, 0, 0.1), 0.9), SR, ["reverb", "35", "50", "60"]


def crash_explosion(variant):
    # The drone blowing up: a deep boom sweeping down, a long rolling fireball, falling debris.
    seed = 200 + variant * 10
    d = 2.6 + 0.3 * variant
    n = samples(d, SR)
    blast = mul(lowpass(noise(d, SR, seed), lambda t: 3500 * math.exp(-t * 3) + 250, SR), env_exp(n, SR, 0.45 + 0.1 * variant, 0.003))
    boom = mul(osc("sine", lambda t: (75 - 8 * variant) * math.exp(-t * 3) + 30, d, SR), env_exp(n, SR, 0.5, 0.003))
    roll = mul(lowpass2(noise(d, SR, seed + 1), 220, SR), env_adsr(n, SR, 0.05, 0.4, 0.6, d * 0.7))
    debris = mul(lowpass(crackle(d, SR, seed + 2, 120 + 40 * variant), 4000, SR), env_exp(n, SR, 0.8, 0.2))
    crack = mul(highpass(noise(d, SR, seed + 3), 2000, SR), env_exp(n, SR, 0.02, 0.0005))
    out = mix((normalize(blast), 1.0), (boom, 0.9), (normalize(roll), 0.6), (normalize(debris), 0.35), (crack, 0.5))
    out = soft_clip(normalize(out), 2.0)
    return normalize(fade(out, SR, 0, 0.4), 0.92), SR, ["reverb", "50", "50", "80"]


# ---- fanfare ---------------------------------------------------------------------------------
def promotion_fanfare():
    # Brass fanfare in C: a pickup, a rising call and a held major chord over a timpani roll.
    sr = 32000
    beat = 0.24

    def brass(note, d):
        n = samples(d, sr)
        f = midi_hz(note)
        vib = lambda t: f * (1 + 0.004 * math.sin(TAU * 5.5 * t) * min(1.0, t / 0.3))
        s = mix((osc("saw", vib, d, sr), 0.6), (osc("saw", lambda t: vib(t) * 1.004, d, sr), 0.4))
        s = lowpass(s, lambda t: 900 + 2600 * min(1.0, t / 0.06) * math.exp(-t * 1.5), sr)
        return mul(s, env_adsr(n, sr, 0.02, 0.1, 0.75, min(0.15, d / 3)))

    melody = [(67, 0.5), (67, 0.5), (67, 0.5), (72, 1.5), (76, 1.0), (79, 2.0), (76, 1.0), (84, 5.0)]
    out = []
    t = 0.0
    for note, beats in melody:
        mix_at = samples(t, sr)
        tone = brass(note, beats * beat * 0.95)
        out = mix((out, 1.0), (silence(mix_at) + tone, 0.5))
        t += beats * beat
    chord_at = samples(t - 5.0 * beat, sr)
    for note in (60, 64, 67):
        out = mix((out, 1.0), (silence(chord_at) + brass(note, 5.0 * beat), 0.3))
    # timpani: low tuned thumps rolling into the final chord
    for k in range(12):
        at = t - 6.0 * beat + k * beat * 0.25
        d = 0.5 if k < 11 else 1.4
        hit = mul(osc("sine", lambda tt: midi_hz(36) * (1 + 0.3 * math.exp(-tt * 30)), d, sr), env_exp(samples(d, sr), sr, d / 3))
        thud = mul(lowpass(noise(d, sr, 300 + k), 500, sr), env_exp(samples(d, sr), sr, 0.03))
        g = 0.15 + 0.03 * k
        out = mix((out, 1.0), (silence(samples(at, sr)) + mix((hit, 1.0), (thud, 0.5)), g))
    return normalize(fade(out, sr, 0, 0.3), 0.85), sr, ["reverb", "40", "50", "70"]


ALL = {
    "ui/click": click,
    "ui/back": back,
    "ui/buy_success": buy_success,
    "ui/error": error,
    "ui/equip": equip,
    "ui/launch_prep": launch_prep,
    "ui/tab_equipment": tab_equipment,
    "ui/tab_logistics": tab_logistics,
    "ui/tab_challenge": tab_challenge,
    "ui/tab_operation": tab_operation,
    "ui/promotion_fanfare": promotion_fanfare,
    "drone/engine_propeller": engine_propeller,
    "drone/engine_jet": engine_jet,
    "drone/booster": booster,
    "mission/warning_beep": warning_beep,
    "mission/rewind": rewind,
}
for _v in range(3):
    ALL["drone/missile_hit_%d" % (_v + 1)] = (lambda v: lambda: missile_hit(v))(_v)
    ALL["drone/crash_explosion_%d" % (_v + 1)] = (lambda v: lambda: crash_explosion(v))(_v)

#!/usr/bin/env python3
"""Makes the commander's radio voice lines and the tutorial voice-overs with espeak-ng's Persian
voice, passed through a radio chain (band-pass, drive, compression, a little static and a squelch
click at each end) so that they sound like orders over a field radio. Output: Ogg Vorbis, mono,
under assets/audio/voices/.

    python3 tools/voices/make_voices.py              # every line
    python3 tools/voices/make_voices.py tutorial_prep # only the named lines
    python3 tools/voices/make_voices.py --out DIR intro_briefing   # into another folder

The intro film's briefing is not a game asset: the film's tool makes it into a folder of its own.

Needs espeak-ng (voice "fa") and sox. Texts are Persian in logical order; espeak-ng reads them as
they are typed.
"""

import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "audio" / "voices"
QUALITY = "0"  # voice through a radio band: the lowest Vorbis quality loses nothing audible

# name: (text, words per minute, pitch 0..99)
LINES = {
    # The commander after a destroyed target or a won mission.
    "commander_success_1": ("هدف منهدم شد! عالی بود.", 155, 38),
    "commander_success_2": ("اصابت مستقیم! آفرین خلبان.", 160, 40),
    "commander_success_3": ("مأموریت انجام شد، برگرد پایگاه.", 150, 36),
    # The commander when the drone is lost.
    "commander_fail_1": ("پهپاد از دست رفت!", 150, 34),
    "commander_fail_2": ("ارتباط قطع شد! تکرار می‌کنم، ارتباط قطع شد.", 165, 36),
    "commander_fail_3": ("پهپاد سرنگون شد، دوباره تلاش کن.", 150, 32),
    # The commander on a hit the drone survives.
    "commander_damage_1": ("مورد اصابت قرار گرفتیم!", 170, 44),
    "commander_damage_2": ("آسیب دیدیم، مراقب موشک‌ها باش!", 170, 42),
    "commander_damage_3": ("بدنه آسیب دید! مانور بده!", 175, 46),
    # The five tutorial prompts, spoken while their text is typed.
    "tutorial_prep": ("برای آماده‌سازی پهپاد روی صفحه کلیک کن.", 145, 40),
    "tutorial_boost": ("انگشت رو روی صفحه نگه دار و قبل از خالی شدن مخزن بوستر ول کن!", 150, 40),
    "tutorial_steer_x": ("برای حرکت به چپ و راست، انگشت رو به صورت افقی بکش.", 145, 40),
    "tutorial_steer_y": ("برای اوج گرفتن و سقوط، انگشت رو به بالا و پایین بکش.", 145, 40),
    "tutorial_final_target": ("به اهدافی که با رنگ قرمز مشخص شده، حالا باید پهپاد رو اصابت بده.", 145, 40),
    # The commander's briefing over the intro film (tools/intro_film/make_intro_film.sh).
    "intro_briefing": ("اینجا مرکز فرماندهی. پهپاد روی سکوی پرتاب آماده است. از میان موشک‌های دشمن عبور کن و هدف را نابود کن!", 150, 36),
}

RATE = 16000


def run(*args):  # sox runs with -R: repeatable noise and dither
    subprocess.run([str(a) for a in args], check=True)


def make(name, tmp, out=OUT):
    text, wpm, pitch = LINES[name]
    dry = tmp / "dry.wav"
    run("espeak-ng", "-v", "fa", "-s", wpm, "-p", pitch, "-a", 160, "-w", dry, text)
    voice = tmp / "voice.wav"
    # Radio: narrow band, driven into soft saturation and squeezed, as a handset mic does.
    run("sox", "-R", dry, "-r", RATE, "-c", 1, voice,
        "silence", "1", "0.01", "-50d", "reverse", "silence", "1", "0.01", "-50d", "reverse",
        "gain", "-10", "highpass", "-2", 420, "lowpass", "-2", 3000, "overdrive", 12, 40,
        "compand", "0.01,0.2", "-60,-60,-30,-12,0,-6", "-4", "-70", "0.02",
        "gain", "-6", "sinc", "350-3300",
        "pad", "0.12", "0.18", "norm", "-3")
    length = float(subprocess.run(["soxi", "-D", voice], check=True, capture_output=True, text=True).stdout)
    static = tmp / "static.wav"
    run("sox", "-R", "-n", "-r", RATE, "-c", 1, static, "synth", length, "pinknoise",
        "highpass", 500, "lowpass", 3500, "vol", 0.035)
    # Squelch: a short burst of hiss as the key is pressed and released.
    squelch = tmp / "squelch.wav"
    run("sox", "-R", "-n", "-r", RATE, "-c", 1, squelch, "synth", 0.06, "whitenoise", "bandpass", 2200, 1500,
        "vol", 0.25, "fade", "t", 0.005, 0.06, 0.03)
    tail = tmp / "tail.wav"
    run("sox", "-R", squelch, tail, "pad", max(0.0, length - 0.07), 0)
    radio = tmp / "radio.wav"
    run("sox", "-R", "-m", voice, static, squelch, tail, radio, "norm", "-1")
    dst = out / (name + ".ogg")
    dst.parent.mkdir(parents=True, exist_ok=True)
    run("sox", "-R", radio, "-C", QUALITY, dst)
    return dst


def main(args):
    out = OUT
    if args[:1] == ["--out"] and len(args) >= 2:
        out, args = Path(args[1]), args[2:]
    names = args
    wanted = names or [n for n in LINES if n != "intro_briefing"]
    unknown = [n for n in wanted if n not in LINES]
    if unknown:
        sys.exit("unknown line(s): %s\nknown: %s" % (", ".join(unknown), ", ".join(LINES)))
    with tempfile.TemporaryDirectory() as t:
        for name in wanted:
            dst = make(name, Path(t), out)
            print("%-24s %6.1f kB" % (name, dst.stat().st_size / 1024.0))


if __name__ == "__main__":
    main(sys.argv[1:])

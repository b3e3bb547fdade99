#!/usr/bin/env python3
"""Makes the game's effect sounds and its music loop, and writes them as Ogg Vorbis files under
assets/audio/ (mono, modest quality: they are heard through a phone speaker).

    python3 tools/sounds/make_sounds.py            # everything
    python3 tools/sounds/make_sounds.py ui/click   # only the named sounds

Needs python3 and sox (with its Ogg Vorbis format). The output is deterministic: every noise
source is seeded.
"""

import os
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import effects  # noqa: E402
import music  # noqa: E402
from dsp import read_wav, write_wav  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "audio"
EFFECT_QUALITY = "1"
MUSIC_QUALITY = "2"


def sox(*args):
    subprocess.run(["sox", "-R", *map(str, args)], check=True)  # -R: repeatable dither and noise


def encode(wav, name, quality):
    dst = OUT / (name + ".ogg")
    dst.parent.mkdir(parents=True, exist_ok=True)
    sox(wav, "-C", quality, dst)
    return dst


def make_effect(name, tmp):
    data, sr, fx = effects.ALL[name]()
    dry = tmp / "dry.wav"
    write_wav(dry, data, sr)
    if fx:
        # Room for the reverb to ring out, then back to a common peak level.
        wet = tmp / "wet.wav"
        sox(dry, wet, "pad", "0", "0.6", "gain", "-4", *fx, "norm", "-2", "reverse", "silence", "1", "0.01", "-65d", "reverse")
        dry = wet
    return encode(dry, name, EFFECT_QUALITY)


def make_music(tmp):
    song, sr, total = music.render()
    # Reverb over two copies back to back; the second copy is kept, so the room's tail at its
    # start is the one its own end would leave and the loop stays seamless.
    twice = tmp / "twice.wav"
    write_wav(twice, song + song, sr)
    wet = tmp / "wet.wav"
    sox(twice, wet, "gain", "-4", "reverb", "30", "50", "70", "12", "0", "0", "norm", "-1")
    data, _ = read_wav(wet)
    loop = tmp / "loop.wav"
    write_wav(loop, data[total:2 * total], sr)
    return encode(loop, "music/menu_loop", MUSIC_QUALITY)


def main(names):
    wanted = names or list(effects.ALL) + ["music/menu_loop"]
    unknown = [n for n in wanted if n not in effects.ALL and n != "music/menu_loop"]
    if unknown:
        sys.exit("unknown sound(s): %s\nknown: %s" % (", ".join(unknown), ", ".join(list(effects.ALL) + ["music/menu_loop"])))
    with tempfile.TemporaryDirectory() as t:
        tmp = Path(t)
        for name in wanted:
            dst = make_music(tmp) if name == "music/menu_loop" else make_effect(name, tmp)
            print("%-28s %6.1f kB" % (name, dst.stat().st_size / 1024.0))


if __name__ == "__main__":
    main(sys.argv[1:])

#!/usr/bin/env python3
"""Makes the web page's copy of the assets folder, smaller where a phone loses nothing by it.

  stage_assets.py ASSETS PACKED_DIR PAGE_DIR

PACKED_DIR receives the tree that is packed into pahpad.data (mounted at /assets), PAGE_DIR the
files served beside the page. The committed assets stay as they are (the desktop reads them
unchanged); only this copy differs:

  - opaque colour pictures over 100 kB (the painted ground textures) become JPEG, and the text
    files that name them name the .jpg; pictures with alpha and grey ones (height maps, whose
    levels are data) are copied as they are
  - music over 200 kB is encoded again as mono Vorbis at a phone speaker's bitrate
  - films are not packed: they are served beside the page (PAGE_DIR/<path under assets>), fetched
    when they play, and films.json gives the page each one's address, size and length; a film
    over 1 MB is encoded again at a bitrate that still reads on a phone's screen

Each made file is remade only when its source is newer. Needs ffmpeg and ffprobe.
"""
import json
import os
import shutil
import struct
import subprocess
import sys

JPEG_OVER = 100_000
JPEG_QUALITY = "3"  # ffmpeg's mjpeg scale: 2 best .. 31 worst; 3 keeps the ground's grain
MUSIC_OVER = 200_000
MUSIC_BITRATE = "32k"
FILM_EXTENSIONS = (".mp4", ".webm")
FILM_OVER = 1_000_000
FILM_ENCODING = ["-c:v", "libx264", "-preset", "slow", "-crf", "32", "-maxrate", "160k", "-bufsize", "320k",
                 "-profile:v", "main", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "32k", "-ac", "1",
                 "-movflags", "+faststart", "-threads", "2"]
TEXT_EXTENSIONS = (".yaml", ".mat")


def png_is_opaque_colour(path):
    """True for a PNG of colour type 2 (RGB) without a transparency chunk."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return False
    colour_type = data[25]
    if colour_type != 2:
        return False
    pos = 8
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"tRNS":
            return False
        if kind == b"IDAT":
            return True
        pos += 12 + length
    return True


def newer(src, dst):
    return not os.path.exists(dst) or os.path.getmtime(src) > os.path.getmtime(dst)


def encode(src, options, dst):
    """ffmpeg into a file of its own first: a run cut short leaves no newer half-made file."""
    stem, ext = os.path.splitext(dst)
    part = stem + ".part" + ext
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", src, *options, part], check=True,
                   stdin=subprocess.DEVNULL)
    os.replace(part, dst)


def film_info(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                          "stream=width,height:format=duration", "-of", "json", path],
                         check=True, capture_output=True, text=True).stdout
    info = json.loads(out)
    stream = info["streams"][0]
    return stream["width"], stream["height"], float(info["format"].get("duration", 0))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    assets, packed, page = (os.path.abspath(a) for a in sys.argv[1:])
    renamed = {}   # path under assets -> the packed copy's path
    films = {}
    wanted = set()  # packed files this run made or kept
    texts = []
    for folder, _, names in os.walk(assets):
        for name in sorted(names):
            src = os.path.join(folder, name)
            rel = os.path.relpath(src, assets).replace(os.sep, "/")
            lower = name.lower()
            if lower.endswith(FILM_EXTENSIONS):
                dst = os.path.join(page, rel)
                os.makedirs(os.path.dirname(dst), exist_ok=True)
                if newer(src, dst):
                    if os.path.getsize(src) > FILM_OVER and lower.endswith(".mp4"):
                        encode(src, FILM_ENCODING, dst)
                    else:
                        shutil.copy2(src, dst)
                width, height, length = film_info(dst)
                films["/assets/" + rel] = {"url": rel, "width": width, "height": height, "duration": length}
                continue
            out_rel = rel
            if lower.endswith(".png") and os.path.getsize(src) > JPEG_OVER and png_is_opaque_colour(src):
                out_rel = rel[:-4] + ".jpg"
                renamed[rel] = out_rel
            dst = os.path.join(packed, out_rel)
            wanted.add(dst)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if lower.endswith(TEXT_EXTENSIONS):
                texts.append((src, dst))
                continue
            if not newer(src, dst):
                continue
            if out_rel != rel:
                encode(src, ["-q:v", JPEG_QUALITY], dst)
            elif lower.endswith(".ogg") and os.path.getsize(src) > MUSIC_OVER:
                encode(src, ["-map_metadata", "-1", "-c:a", "libvorbis", "-b:a", MUSIC_BITRATE, "-ac", "1"], dst)
            else:
                shutil.copy2(src, dst)
    # Text files are rewritten every time: a picture that changes kind changes the names in them.
    for src, dst in texts:
        with open(src, encoding="utf-8") as f:
            text = f.read()
        for old, new in renamed.items():
            text = text.replace(old, new)
        if not os.path.exists(dst) or open(dst, encoding="utf-8").read() != text:
            with open(dst, "w", encoding="utf-8") as f:
                f.write(text)
    # Files that left the assets folder leave the packed copy too.
    for folder, _, names in os.walk(packed):
        for name in names:
            path = os.path.join(folder, name)
            if path not in wanted:
                os.remove(path)
    with open(os.path.join(page, "films.json"), "w", encoding="utf-8") as f:
        json.dump(films, f, indent=1, sort_keys=True)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the web page's app icons from the game's logo: the mark and the Persian wordmark of the
loading screen (tools/loading/make_loading_art.py) centred on the page's dark ground, as square
PNGs at the sizes an installed web app asks for (192 and 512 px).

usage: tools/web_icons/make_web_icons.py OUTPUT_DIR   (writes icon-192.png and icon-512.png)
Needs rsvg-convert (librsvg2-bin). Nothing is downloaded.
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "loading"))
sys.dont_write_bytecode = True  # the build leaves nothing in the source tree
from make_loading_art import logo_svg  # noqa: E402

SIZES = (192, 512)
GROUND = ("#1b2a3d", "#10161c")  # the loading screen's sky, top to bottom, as the page's theme
LOGO_W, LOGO_H = 640, 400
# The logo spans this share of the icon's width: the middle 80 % is what a launcher's round mask
# keeps, and the logo's corners are empty.
LOGO_SHARE = 0.86


def icon_svg(size):
    logo = logo_svg(LOGO_W, LOGO_H)
    inner = re.sub(r"^<svg [^>]*>", "", logo.strip()).rsplit("</svg>", 1)[0]
    w = size * LOGO_SHARE
    h = w * LOGO_H / LOGO_W
    x, y = (size - w) / 2, (size - h) / 2
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">
  <defs>
    <linearGradient id="ground" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{GROUND[0]}"/>
      <stop offset="1" stop-color="{GROUND[1]}"/>
    </linearGradient>
  </defs>
  <rect width="{size}" height="{size}" fill="url(#ground)"/>
  <svg x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" viewBox="0 0 {LOGO_W} {LOGO_H}">{inner}</svg>
</svg>"""


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
            f.write(icon_svg(size))
            path = f.name
        try:
            target = os.path.join(out, f"icon-{size}.png")
            subprocess.run(["rsvg-convert", "-f", "png", "-o", target + ".part", path], check=True)
            os.replace(target + ".part", target)
        finally:
            os.unlink(path)


if __name__ == "__main__":
    main()

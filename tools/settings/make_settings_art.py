#!/usr/bin/env python3
"""Draws the settings panel's button and switch pictures as SVG and renders them to PNG with
rsvg-convert. Each button picture is a rounded frame meant to be sliced (its .sprite.yaml keeps
the corners unstretched), so one small picture serves every button size.

  button_normal.png    a dark frame with a thin gold rim: a level that is not chosen
  button_selected.png  a gold frame: the chosen level, and the settings button while it is open

usage: tools/settings/make_settings_art.py [OUTPUT_DIR]   (default: assets/sprites/settings)
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SIZE = 96
BORDER = 32  # pixels kept unstretched on each side when sliced


def frame_svg(fill, rim, rim_width):
    inset = rim_width / 2 + 1
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
  <defs>
    <linearGradient id="shade" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#ffffff" stop-opacity="0.10"/>
      <stop offset="1" stop-color="#000000" stop-opacity="0.12"/>
    </linearGradient>
  </defs>
  <rect x="{inset}" y="{inset}" width="{SIZE - 2 * inset}" height="{SIZE - 2 * inset}" rx="24" ry="24"
        fill="{fill}" stroke="{rim}" stroke-width="{rim_width}"/>
  <rect x="{inset}" y="{inset}" width="{SIZE - 2 * inset}" height="{SIZE - 2 * inset}" rx="24" ry="24"
        fill="url(#shade)"/>
</svg>"""


def render(svg, out):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg)
        path = f.name
    try:
        subprocess.run(["rsvg-convert", "-f", "png", "-o", out, path], check=True)
    finally:
        os.unlink(path)
    with open(out + ".sprite.yaml", "w", encoding="utf-8") as meta:
        meta.write(f"# Made by tools/settings/make_settings_art.py: corners kept when sliced.\n")
        meta.write(f"border: [{BORDER}, {BORDER}, {BORDER}, {BORDER}]\n")
    print("wrote", os.path.relpath(out, ROOT))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "sprites", "settings")
    os.makedirs(out, exist_ok=True)
    render(frame_svg("#1d2127", "#cfae72", 4), os.path.join(out, "button_normal.png"))
    render(frame_svg("#a8803f", "#f3dca4", 5), os.path.join(out, "button_selected.png"))


if __name__ == "__main__":
    main()

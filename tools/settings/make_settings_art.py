#!/usr/bin/env python3
"""Draws the settings panel's button and switch pictures as SVG and renders them to PNG with
rsvg-convert. Each button picture is a rounded frame meant to be sliced (its .sprite.yaml keeps
the corners unstretched), so one small picture serves every button size.

  button_normal.png    a dark frame with a thin gold rim: a level that is not chosen
  button_selected.png  a gold frame: the chosen level, and the settings button while it is open
  switch_off.png       a dark track with its knob at the left: sound or vibration off
  switch_on.png        a gold track with its knob at the right, drawn over the off picture when on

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


SWITCH_W, SWITCH_H = 340, 180  # twice the switch's size on the 1080-wide canvas


def switch_svg(on):
    r = SWITCH_H / 2
    track, rim = ("#a8803f", "#f3dca4") if on else ("#1d2127", "#6b6455")
    knob_x = SWITCH_W - r if on else r
    knob = "#fbf3df" if on else "#8d8778"
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{SWITCH_W}" height="{SWITCH_H}" viewBox="0 0 {SWITCH_W} {SWITCH_H}">
  <defs>
    <radialGradient id="knob" cx="0.4" cy="0.35" r="0.7">
      <stop offset="0" stop-color="#ffffff" stop-opacity="0.55"/>
      <stop offset="1" stop-color="#000000" stop-opacity="0.10"/>
    </radialGradient>
  </defs>
  <rect x="6" y="6" width="{SWITCH_W - 12}" height="{SWITCH_H - 12}" rx="{r - 6}" ry="{r - 6}"
        fill="{track}" stroke="{rim}" stroke-width="8"/>
  <circle cx="{knob_x}" cy="{r + 4}" r="{r - 22}" fill="#000000" fill-opacity="0.30"/>
  <circle cx="{knob_x}" cy="{r}" r="{r - 24}" fill="{knob}"/>
  <circle cx="{knob_x}" cy="{r}" r="{r - 24}" fill="url(#knob)"/>
</svg>"""


def render(svg, out, border=BORDER):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg)
        path = f.name
    try:
        subprocess.run(["rsvg-convert", "-f", "png", "-o", out, path], check=True)
    finally:
        os.unlink(path)
    if border:
        with open(out + ".sprite.yaml", "w", encoding="utf-8") as meta:
            meta.write(f"# Made by tools/settings/make_settings_art.py: corners kept when sliced.\n")
            meta.write(f"border: [{border}, {border}, {border}, {border}]\n")
    print("wrote", os.path.relpath(out, ROOT))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "sprites", "settings")
    os.makedirs(out, exist_ok=True)
    render(frame_svg("#1d2127", "#cfae72", 4), os.path.join(out, "button_normal.png"))
    render(frame_svg("#a8803f", "#f3dca4", 5), os.path.join(out, "button_selected.png"))
    # Drawn whole at the switch's proportions, so not sliced.
    render(switch_svg(False), os.path.join(out, "switch_off.png"), border=0)
    render(switch_svg(True), os.path.join(out, "switch_on.png"), border=0)


if __name__ == "__main__":
    main()

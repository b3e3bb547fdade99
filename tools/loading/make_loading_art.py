#!/usr/bin/env python3
"""Draws the loading screen's pictures as SVG and renders them to PNG with rsvg-convert.

  background.png  a dusk sky over a ridge line with a launcher rail, for a portrait phone; drawn
                  small (360 x 640) because it is stretched over the screen and holds no detail
  logo.png        the game's mark (a delta-wing drone seen from above inside a targeting ring)
                  over the Persian wordmark, shaped by Pango with the game's own DejaVu Sans Bold
  bar_track.png   the progress bar's empty track: a slate pill with a gold rim, light enough to
                  read over the dark ground below the ridge
  bar_fill.png    the bar's filled part: a gold pill inside the track's rim
                  (both are sliced: each has a .sprite.yaml that keeps its round ends unstretched)

usage: tools/loading/make_loading_art.py [OUTPUT_DIR]   (default: assets/sprites/loading)
Needs rsvg-convert (librsvg2-bin). Nothing is downloaded.
"""
import math
import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
WORDMARK = "\u067e\u0647\u067e\u0627\u062f"  # the game's name, logical order; Pango shapes it


# The gold of the logo and the bar, top to bottom.
GOLD = """<linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#f3dca4"/>
      <stop offset="1" stop-color="#c99a4c"/>
    </linearGradient>"""


def background_svg(w=360, h=640):
    # Ridge line: a few overlapping sine terms, fixed so the picture is the same on every run.
    pts = []
    for i in range(0, 61):
        x = w * i / 60
        y = h * 0.74 - 28 * math.sin(i * 0.23) - 14 * math.sin(i * 0.71 + 1.3) - 6 * math.sin(i * 1.9)
        pts.append(f"{x:.1f},{y:.1f}")
    ridge = " ".join(pts)
    near = []
    for i in range(0, 61):
        x = w * i / 60
        y = h * 0.82 - 12 * math.sin(i * 0.31 + 2.0) - 8 * math.sin(i * 0.97)
        near.append(f"{x:.1f},{y:.1f}")
    near = " ".join(near)
    stars = []
    rng = random.Random(7)  # fixed: the same picture on every run
    for i in range(40):
        x = rng.uniform(0, w)
        y = rng.uniform(0, h * 0.45)
        r = 0.6 + (i % 3) * 0.35
        stars.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.2f}" fill="#ffffff" opacity="{0.25 + (i % 4) * 0.12:.2f}"/>')
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#0b1320"/>
      <stop offset="0.45" stop-color="#1b2a3d"/>
      <stop offset="0.72" stop-color="#6b4a3a"/>
      <stop offset="0.80" stop-color="#c27a45"/>
    </linearGradient>
    <radialGradient id="glow" cx="0.5" cy="0.76" r="0.55">
      <stop offset="0" stop-color="#f0a35c" stop-opacity="0.55"/>
      <stop offset="1" stop-color="#f0a35c" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <rect width="{w}" height="{h}" fill="url(#sky)"/>
  <rect width="{w}" height="{h}" fill="url(#glow)"/>
  {''.join(stars)}
  <polygon points="0,{h} {ridge} {w},{h}" fill="#2a2320"/>
  <polygon points="0,{h} {near} {w},{h}" fill="#15120f"/>
  <g fill="#0c0a08">
    <rect x="{w*0.18:.1f}" y="{h*0.80:.1f}" width="6" height="{h*0.08:.1f}"/>
    <polygon points="{w*0.12:.1f},{h*0.83:.1f} {w*0.40:.1f},{h*0.76:.1f} {w*0.41:.1f},{h*0.77:.1f} {w*0.13:.1f},{h*0.845:.1f}"/>
  </g>
  <rect y="{h*0.86:.1f}" width="{w}" height="{h*0.14:.1f}" fill="#0d0b09"/>
</svg>"""


def logo_svg(w=640, h=400):
    cx, cy = w / 2, 132
    ring = 108
    ticks = []
    for a in range(0, 360, 90):
        r = math.radians(a)
        x0, y0 = cx + math.cos(r) * (ring - 18), cy + math.sin(r) * (ring - 18)
        x1, y1 = cx + math.cos(r) * (ring + 14), cy + math.sin(r) * (ring + 14)
        ticks.append(f'<line x1="{x0:.1f}" y1="{y0:.1f}" x2="{x1:.1f}" y2="{y1:.1f}"/>')
    # The drone: a delta wing pointing up, with a notched tail and a canopy stripe.
    s = 1.0
    wing = [(0, -78), (70, 40), (22, 26), (0, 46), (-22, 26), (-70, 40)]
    wing = " ".join(f"{cx + x * s:.1f},{cy + y * s:.1f}" for x, y in wing)
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
  <defs>
    {GOLD}
    <filter id="shadow" x="-20%" y="-20%" width="140%" height="140%">
      <feGaussianBlur in="SourceAlpha" stdDeviation="5"/>
      <feOffset dy="4"/>
      <feComponentTransfer><feFuncA type="linear" slope="0.6"/></feComponentTransfer>
      <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
    </filter>
  </defs>
  <g filter="url(#shadow)">
    <circle cx="{cx}" cy="{cy}" r="{ring}" fill="none" stroke="url(#gold)" stroke-width="9"/>
    <g stroke="url(#gold)" stroke-width="9" stroke-linecap="round">{''.join(ticks)}</g>
    <polygon points="{wing}" fill="url(#gold)"/>
    <polygon points="{cx:.1f},{cy-52:.1f} {cx+9:.1f},{cy-10:.1f} {cx:.1f},{cy+6:.1f} {cx-9:.1f},{cy-10:.1f}" fill="#1b2a3d"/>
    <text x="{cx}" y="{h - 34}" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold"
          font-size="118" fill="url(#gold)">{WORDMARK}</text>
  </g>
</svg>"""


BAR_W, BAR_H = 64, 28  # the bar is 28 units tall on the 1080-wide canvas; the middle stretches
BAR_BORDER = BAR_H // 2  # round ends kept whole when sliced


def bar_svg(fill):
    r = BAR_H / 2
    if fill:
        # Inside the track's rim, so the rim still frames the bar where it is full.
        inset = 4
        body = f"""<rect x="{inset}" y="{inset}" width="{BAR_W - 2 * inset}" height="{BAR_H - 2 * inset}"
        rx="{r - inset}" ry="{r - inset}" fill="url(#gold)"/>
  <rect x="{inset + 3}" y="{inset + 2}" width="{BAR_W - 2 * inset - 6}" height="{(BAR_H - 2 * inset) / 2 - 2:.1f}"
        rx="{(BAR_H - 2 * inset) / 4:.1f}" fill="#ffffff" fill-opacity="0.28"/>"""
    else:
        body = f"""<rect x="1.5" y="1.5" width="{BAR_W - 3}" height="{BAR_H - 3}" rx="{r - 1.5}" ry="{r - 1.5}"
        fill="#3b4350" fill-opacity="0.92" stroke="#cfae72" stroke-opacity="0.85" stroke-width="3"/>"""
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{BAR_W}" height="{BAR_H}" viewBox="0 0 {BAR_W} {BAR_H}">
  <defs>
    {GOLD}
  </defs>
  {body}
</svg>"""


def render(svg, out, border=0):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg)
        path = f.name
    try:
        subprocess.run(["rsvg-convert", "-f", "png", "-o", out, path], check=True)
    finally:
        os.unlink(path)
    if border:
        with open(out + ".sprite.yaml", "w", encoding="utf-8") as meta:
            meta.write("# Made by tools/loading/make_loading_art.py: round ends kept when sliced.\n")
            meta.write(f"border: [{border}, {border}, {border}, {border}]\n")
    print("wrote", os.path.relpath(out, ROOT))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "sprites", "loading")
    os.makedirs(out, exist_ok=True)
    render(background_svg(), os.path.join(out, "background.png"))
    render(logo_svg(), os.path.join(out, "logo.png"))
    render(bar_svg(False), os.path.join(out, "bar_track.png"), border=BAR_BORDER)
    render(bar_svg(True), os.path.join(out, "bar_fill.png"), border=BAR_BORDER)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the menu's pictures as SVG and renders them to PNG with rsvg-convert.

    python3 tools/sprites/make_sprites.py        -> assets/Resources/Menu/Sprites/...

Rank badges: one per rank, in two sizes (Ranks/RankSmall<i>.png, 96 px, for the top bar;
Ranks/RankLarge<i>.png, 512 px, for the rank browser and the promotion, shown up to 520 units
tall on a 1080-wide screen). Each rank rises in
grandeur over the one below: metal (bronze, silver, gold, then a white-gold), chevrons, then
stars, a laurel wreath, wings and rays. The small size drops the fine strokes that would blur.
Every badge keeps clear of its picture's edges (at least 5 of the 100 units on every side: the
wreath closes under the shield's tip, the wings and the rays end inside), so none is cut off
where it is shown; a test of the ranks scene checks each picture's border.

Menu controls: the three looks of a challenge's claim button, the energy bolt and one lit segment
of the energy bar, and the soft spark of the promotion's fireworks (white: each emitter tints
it). Buttons are 9-slice pictures (a .sprite.yaml beside each gives the border).

The SVG sources are written next to the pictures' folder under tools/sprites/svg/ so that a change
can be read as text; the script is repeatable (same input, same files).
"""
import math
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "Resources", "Menu", "Sprites")
SVG_DIR = os.path.join(ROOT, "tools", "sprites", "svg")

# Metals per rank: (dark, mid, light).
BRONZE = ("#5a3414", "#a8662c", "#e7b07a")
SILVER = ("#4a5560", "#9aa7b3", "#eef3f7")
GOLD = ("#6b4a08", "#d4a017", "#fff0a6")
PLATINUM = ("#5b5f73", "#d8dcef", "#ffffff")
# Per rank: metal, chevrons, stars, wreath, wings, rays, field colour.
RANKS = [
    (BRONZE, 1, 0, False, False, False, "#22303c"),
    (BRONZE, 2, 0, False, False, False, "#22303c"),
    (SILVER, 3, 0, False, False, False, "#1f3346"),
    (SILVER, 2, 1, False, False, False, "#1c3a55"),
    (GOLD, 1, 2, True, False, False, "#173d63"),
    (GOLD, 0, 3, True, True, False, "#4a1420"),
    (PLATINUM, 0, 3, True, True, True, "#3b0f4f"),
]


def gradient(gid, metal):
    dark, mid, light = metal
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="0.45" stop-color="{mid}"/>'
            f'<stop offset="1" stop-color="{dark}"/></linearGradient>')


def star(cx, cy, r, fill, stroke, sw):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.42
        pts.append(f"{cx + rr * math.cos(a):.2f},{cy + rr * math.sin(a):.2f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"/>'


def chevron(y, w, h, fill, stroke, sw):
    # A V opening upwards, centred on x = 50.
    t = h * 0.55
    d = (f"M{50 - w / 2:.2f},{y:.2f} L50,{y + h:.2f} L{50 + w / 2:.2f},{y:.2f} "
         f"L{50 + w / 2:.2f},{y + t:.2f} L50,{y + h + t:.2f} L{50 - w / 2:.2f},{y + t:.2f} Z")
    return f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"/>'


# The ornamented ranks (wreath and up) carry their shield higher, so that the wreath's branches
# close under its tip; the wings spring from its shoulders where they are.
LIFT = 4


def leaf(bx, by, dx, dy, length, width, fill, stroke, sw=0.8):
    # A pointed leaf (or feather) from its base (bx, by) along the unit direction (dx, dy).
    nx, ny = -dy, dx
    tx, ty = bx + dx * length, by + dy * length
    mx, my = bx + dx * length * 0.5, by + dy * length * 0.5
    d = (f"M{bx:.2f},{by:.2f} Q{mx + nx * width:.2f},{my + ny * width:.2f} {tx:.2f},{ty:.2f} "
         f"Q{mx - nx * width:.2f},{my - ny * width:.2f} {bx:.2f},{by:.2f} Z")
    return f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"/>'


def laurel(side, metal, fine, a1):
    # A branch hugging the shield, from under its tip up the side to the angle a1 (degrees round
    # (50, 50), 180 at the middle of the side): a stem on that arc, leaves in pairs along it (one
    # tipped outwards, one inwards), a leaf at its end.
    dark, mid, light = metal
    r = 37
    a0 = 100
    pairs = (7 if fine else 4) if a1 > 200 else (6 if fine else 3)
    length, width = (10, 3.3) if fine else (12, 4.2)

    def at(deg):
        a = math.radians(deg)
        return 50 + side * -r * math.cos(a), 50 + r * math.sin(a)

    def towards_end(deg):
        # The stem's direction at deg, running up the branch.
        a = math.radians(deg)
        return side * math.sin(a), math.cos(a)

    x0, y0 = at(a0)
    x1, y1 = at(a1)
    sweep = 1 if side < 0 else 0
    out = [f'<path d="M{x0:.2f},{y0:.2f} A{r},{r} 0 0 {sweep} {x1:.2f},{y1:.2f}" fill="none" stroke="{dark}" '
           f'stroke-width="{1.4 if fine else 2.2}" stroke-linecap="round"/>']
    for k in range(pairs):
        deg = a0 + 4 + k * (a1 - a0 - 12) / (pairs - 1)
        bx, by = at(deg)
        tx, ty = towards_end(deg)
        # Outwards is away from the circle's centre.
        ox, oy = (bx - 50) / r, (by - 50) / r
        for lean in (0.55, -0.45):
            dx, dy = tx + ox * lean, ty + oy * lean
            n = math.hypot(dx, dy)
            out.append(leaf(bx, by, dx / n, dy / n, length, width, mid, dark))
    tx, ty = towards_end(a1)
    out.append(leaf(x1, y1, tx, ty, length, width, mid, dark))
    return "".join(out)


def wings(metal, fine, cy):
    # A fan of feathers on either side, spread out and up from behind the shield's shoulders.
    dark, mid, light = metal
    out = []
    feathers = [(6, 19), (22, 21), (38, 23), (54, 24)] if fine else [(10, 19), (32, 22), (54, 24)]
    for side in (-1, 1):
        bx, by = 50 + side * 24, cy - 14
        for deg, length in feathers:
            a = math.radians(deg)
            out.append(leaf(bx, by, side * math.cos(a), -math.sin(a), length, 4.6 if fine else 5.5,
                            "url(#metal)", dark, 1.2))
    return "".join(out)


def rays(metal, fine):
    # A sunburst behind everything, round the picture's centre.
    dark, mid, light = metal
    n = 24 if fine else 12
    out = []
    for k in range(n):
        a = 2 * math.pi * k / n
        a2 = a + math.pi / n * 0.55
        r0, r1 = 28, 43
        p = [(50 + r0 * math.cos(a), 50 + r0 * math.sin(a)), (50 + r1 * math.cos((a + a2) / 2), 50 + r1 * math.sin((a + a2) / 2)),
             (50 + r0 * math.cos(a2 + 0.12), 50 + r0 * math.sin(a2 + 0.12))]
        out.append('<polygon points="' + " ".join(f"{x:.2f},{y:.2f}" for x, y in p) + f'" fill="{light}" opacity="0.55"/>')
    return "".join(out)


def badge_svg(rank, fine):
    metal, chevrons, stars, wreath, wing, ray, field = RANKS[rank]
    dark, mid, light = metal
    sw = 1.2 if fine else 2.0
    lift = LIFT if wreath else 0
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">',
             "<defs>", gradient("metal", metal),
             f'<radialGradient id="field" cx="0.5" cy="0.35" r="0.7"><stop offset="0" stop-color="{field}" stop-opacity="1"/>'
             f'<stop offset="1" stop-color="#05080c"/></radialGradient>', "</defs>"]
    if ray:
        parts.append(rays(metal, fine))
    if wing:
        parts.append(wings(metal, fine, 50 - lift))
    if lift:
        parts.append(f'<g transform="translate(0 {-lift})">')
    # The shield: a rounded heater shape with a metal rim, bigger for the higher ranks (up to the
    # size that leaves the wreath room inside the margin).
    s = min(0.78 + 0.03 * rank, 0.90)
    def sx(x): return 50 + (x - 50) * s
    def sy(y): return 50 + (y - 50) * s
    shield = (f"M{sx(18):.2f},{sy(14):.2f} L{sx(82):.2f},{sy(14):.2f} L{sx(82):.2f},{sy(50):.2f} "
              f"Q{sx(82):.2f},{sy(78):.2f} {sx(50):.2f},{sy(92):.2f} Q{sx(18):.2f},{sy(78):.2f} {sx(18):.2f},{sy(50):.2f} Z")
    parts.append(f'<path d="{shield}" fill="url(#metal)" stroke="{dark}" stroke-width="{sw}"/>')
    inner_s = s * 0.84
    def ix(x): return 50 + (x - 50) * inner_s
    def iy(y): return 51 + (y - 50) * inner_s
    inner = (f"M{ix(18):.2f},{iy(14):.2f} L{ix(82):.2f},{iy(14):.2f} L{ix(82):.2f},{iy(50):.2f} "
             f"Q{ix(82):.2f},{iy(78):.2f} {ix(50):.2f},{iy(92):.2f} Q{ix(18):.2f},{iy(78):.2f} {ix(18):.2f},{iy(50):.2f} Z")
    parts.append(f'<path d="{inner}" fill="url(#field)"/>')
    # Stars across the top of the field, chevrons below.
    if stars:
        r = 9 if stars == 1 else (8 if stars == 2 else 7.5)
        xs = {1: [50], 2: [40, 60], 3: [34, 50, 66]}[stars]
        for i, x in enumerate(xs):
            y = 34 if stars < 3 or i == 1 else 38
            parts.append(star(x, y - (3 if stars == 3 and i == 1 else 0), r, "url(#metal)", dark, sw * 0.8))
    top = 52 if stars else 30
    gap = 13 if chevrons > 2 else 15
    for k in range(chevrons):
        parts.append(chevron(top + k * gap, 40, 11, "url(#metal)", dark, sw))
    if not chevrons and stars:
        # The highest ranks carry a bar under their stars.
        parts.append(f'<rect x="32" y="56" width="36" height="7" rx="2" fill="url(#metal)" stroke="{dark}" stroke-width="{sw}"/>')
        if ray:
            parts.append(f'<rect x="36" y="67" width="28" height="5" rx="2" fill="url(#metal)" stroke="{dark}" stroke-width="{sw}"/>')
    if fine:
        # A thin highlight along the rim's top.
        parts.append(f'<path d="M{sx(22):.2f},{sy(17):.2f} L{sx(78):.2f},{sy(17):.2f}" stroke="{light}" stroke-width="1" opacity="0.8"/>')
    if lift:
        parts.append("</g>")
    if wreath:
        # Up the sides; under wings, the lower half only.
        a1 = 190 if wing else 208
        parts.append(laurel(-1, metal, fine, a1))
        parts.append(laurel(1, metal, fine, a1))
    parts.append("</svg>")
    return "".join(parts)


def button_svg(w, h, top, bottom, edge, mark=None):
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" width="{w}" height="{h}">',
             f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
             f'<stop offset="1" stop-color="{bottom}"/></linearGradient></defs>',
             f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="22" fill="url(#g)" stroke="{edge}" stroke-width="4"/>',
             f'<rect x="10" y="8" width="{w - 20}" height="{h * 0.32:.1f}" rx="14" fill="#ffffff" opacity="0.10"/>']
    if mark:
        parts.append(mark)
    parts.append("</svg>")
    return "".join(parts)


def bolt_svg():
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">'
            '<defs><linearGradient id="b" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff6a0"/>'
            '<stop offset="1" stop-color="#f2a900"/></linearGradient></defs>'
            '<path d="M38,3 L12,36 L29,36 L23,61 L52,25 L34,25 Z" fill="url(#b)" stroke="#7a4a00" stroke-width="3" '
            'stroke-linejoin="round"/></svg>')


def segment_svg():
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 48">'
            '<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#b8ff7a"/>'
            '<stop offset="0.5" stop-color="#4fd13a"/><stop offset="1" stop-color="#1f7a1a"/></linearGradient></defs>'
            '<rect x="1" y="1" width="22" height="46" rx="5" fill="url(#s)" stroke="#0f3d0c" stroke-width="2"/>'
            '<rect x="4" y="4" width="16" height="10" rx="3" fill="#ffffff" opacity="0.25"/></svg>')


def spark_svg():
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">'
            '<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="1"/>'
            '<stop offset="0.25" stop-color="#ffffff" stop-opacity="0.9"/>'
            '<stop offset="0.6" stop-color="#ffffff" stop-opacity="0.3"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs>'
            '<circle cx="32" cy="32" r="32" fill="url(#g)"/></svg>')


# ---- the button and panel kit -------------------------------------------------------------------
# Buttons are drawn in greys and tinted by their image's colour (the scene's and the code's colours
# stay theirs); every picture keeps a transparent margin for its soft shadow. 9-sliced: a
# .sprite.yaml beside each gives the corners.
KIT_SIZE = 128
KIT_BORDER = 44


def kit_button_svg(look):
    """normal: raised (a lip under it, a gloss on top, a soft shadow); pressed: sunk (no lip, the
    face lower and darker, the shadow tight); disabled: flat, dimmed, with a dashed rim."""
    n = KIT_SIZE
    shadow_dy, lip = {"normal": (7, 9), "pressed": (3, 0), "disabled": (0, 0)}[look]
    top, bottom = {"normal": ("#ffffff", "#c9c9c9"), "pressed": ("#a9a9a9", "#cdcdcd"),
                   "disabled": ("#9a9a9a", "#8a8a8a")}[look]
    face_y = 6 + (6 if look == "pressed" else 0)
    face_h = n - 20 - lip - (6 if look == "pressed" else 0)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {n} {n}" width="{n}" height="{n}">',
             '<defs>'
             f'<linearGradient id="f" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
             f'<stop offset="1" stop-color="{bottom}"/></linearGradient>'
             '<filter id="s" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="3.5"/></filter>'
             '</defs>']
    if look != "disabled":
        parts.append(f'<rect x="6" y="{face_y + shadow_dy}" width="{n - 12}" height="{face_h + lip}" rx="26" '
                     f'fill="#000000" opacity="0.45" filter="url(#s)"/>')
    if lip:
        parts.append(f'<rect x="6" y="{face_y}" width="{n - 12}" height="{face_h + lip}" rx="26" fill="#6a6a6a"/>')
    rim = ' stroke-dasharray="10 7"' if look == "disabled" else ""
    parts.append(f'<rect x="7.5" y="{face_y + 1.5}" width="{n - 15}" height="{face_h - 3}" rx="24" fill="url(#f)" '
                 f'stroke="#5c5c5c" stroke-width="3"{rim}/>')
    if look == "normal":
        parts.append(f'<rect x="16" y="{face_y + 6}" width="{n - 32}" height="{face_h * 0.36:.1f}" rx="16" '
                     'fill="#ffffff" opacity="0.35"/>')
    if look == "pressed":
        parts.append(f'<rect x="10" y="{face_y + 3}" width="{n - 20}" height="10" rx="5" fill="#000000" opacity="0.18"/>')
    parts.append("</svg>")
    return "".join(parts)


def kit_panel_svg(kind):
    """A panel's frame, in its own colours (shown untinted): a slate face under a lighter rim and a
    thin steel line inside it, a soft shadow round it. `card` is the lighter face of a list's row."""
    n = KIT_SIZE
    face_top, face_bottom, rim = {"panel": ("#2c3442", "#1b2029", "#56637a"),
                                  "card": ("#364152", "#252d3a", "#6c7c96")}[kind]
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {n} {n}" width="{n}" height="{n}">'
            '<defs>'
            f'<linearGradient id="f" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{face_top}"/>'
            f'<stop offset="1" stop-color="{face_bottom}"/></linearGradient>'
            '<filter id="s" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="3"/></filter>'
            '</defs>'
            f'<rect x="5" y="8" width="{n - 10}" height="{n - 12}" rx="24" fill="#000000" opacity="0.5" filter="url(#s)"/>'
            f'<rect x="5.5" y="5.5" width="{n - 11}" height="{n - 13}" rx="22" fill="url(#f)" stroke="{rim}" stroke-width="3"/>'
            f'<rect x="12" y="12" width="{n - 24}" height="{n - 27}" rx="16" fill="none" stroke="#ffffff" '
            'stroke-opacity="0.07" stroke-width="2"/>'
            f'<rect x="12" y="9" width="{n - 24}" height="3" rx="1.5" fill="#ffffff" opacity="0.12"/>'
            '</svg>')


def kit_pip_svg(lit):
    """One level pip of an upgrade: lit (amber, glowing) or unlit (a dark socket)."""
    if lit:
        return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48">'
                '<defs><linearGradient id="p" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffe08a"/>'
                '<stop offset="1" stop-color="#f08c16"/></linearGradient></defs>'
                '<rect x="4" y="4" width="40" height="40" rx="10" fill="url(#p)" stroke="#6b3a05" stroke-width="4"/>'
                '<rect x="10" y="9" width="28" height="10" rx="5" fill="#ffffff" opacity="0.45"/></svg>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48">'
            '<rect x="4" y="4" width="40" height="40" rx="10" fill="#10141a" stroke="#4a5466" stroke-width="4"/>'
            '<rect x="10" y="30" width="28" height="6" rx="3" fill="#ffffff" opacity="0.06"/></svg>')


def write_border(name, border, out=OUT):
    with open(os.path.join(out, name + ".sprite.yaml"), "w") as f:
        f.write("# Made by tools/sprites/make_sprites.py: corners kept when sliced.\n")
        f.write(f"border: [{border}, {border}, {border}, {border}]\n")


# ---- icons ---------------------------------------------------------------------------------------
# One style for every icon: bold shapes in two tones with a top light, a dark ink rim of the same
# weight, on a 128 grid with 8 units clear on every side.
INK = "#161a22"


def icon_svg(body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 128 128" width="128" height="128">'
            f'<defs>{defs}</defs>{body}</svg>')


def grad(gid, top, bottom):
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')


def stroke(width=7):
    return f'stroke="{INK}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"'


def gear_path():
    """A gear of eight teeth round the centre of the grid."""
    points = []
    for i in range(32):
        a = math.radians(i * 360 / 32 - 90 + 360 / 64)
        r = 54 if (i % 4) in (0, 1) else 40
        points.append(f"{64 + r * math.cos(a):.1f},{64 + r * math.sin(a):.1f}")
    return ["M", " L".join(points), " Z"]


ICONS = {
    "Coin": icon_svg(
        f'<circle cx="64" cy="66" r="50" fill="url(#g)" {stroke()}/>'
        '<circle cx="64" cy="66" r="36" fill="none" stroke="#b9780f" stroke-width="6"/>'
        '<path d="M64 42 L70 58 L87 59 L74 70 L78 87 L64 78 L50 87 L54 70 L41 59 L58 58 Z" fill="#b9780f"/>'
        '<path d="M30 50 A40 40 0 0 1 70 24" fill="none" stroke="#ffffff" stroke-width="6" opacity="0.6" '
        'stroke-linecap="round"/>', grad("g", "#ffe69a", "#e3a21f")),
    "Diamond": icon_svg(
        f'<path d="M34 20 H94 L118 50 L64 114 L10 50 Z" fill="url(#g)" {stroke()}/>'
        '<path d="M10 50 H118 M34 20 L48 50 L64 114 L80 50 L94 20 M48 50 L64 20 L80 50" fill="none" '
        'stroke="#2a7fa8" stroke-width="4" stroke-linejoin="round"/>'
        '<path d="M38 26 L46 44" stroke="#ffffff" stroke-width="6" opacity="0.7" stroke-linecap="round"/>',
        grad("g", "#c8f4ff", "#3cb6e8")),
    "Energy": icon_svg(
        f'<path d="M76 8 L26 70 H58 L48 120 L104 52 H70 Z" fill="url(#g)" {stroke()}/>'
        '<path d="M70 22 L42 60" stroke="#ffffff" stroke-width="6" opacity="0.55" stroke-linecap="round"/>',
        grad("g", "#fff6a0", "#f2a900")),
    "Lock": icon_svg(
        f'<path d="M40 58 V42 A24 24 0 0 1 88 42 V58" fill="none" stroke="{INK}" stroke-width="20"/>'
        '<path d="M40 58 V42 A24 24 0 0 1 88 42 V58" fill="none" stroke="#c7ccd6" stroke-width="8"/>'
        f'<rect x="22" y="56" width="84" height="62" rx="14" fill="url(#g)" {stroke()}/>'
        f'<path d="M64 76 V96" {stroke(10)}/>', grad("g", "#ffd66b", "#d99514")),
    "Nitro": icon_svg(
        f'<path d="M64 8 C74 34 100 48 100 80 C100 104 84 120 64 120 C44 120 28 104 28 80 C28 60 40 50 44 34 '
        f'C52 48 54 56 60 60 C62 42 58 26 64 8 Z" fill="url(#g)" {stroke()}/>'
        f'<path d="M64 64 C72 78 82 86 82 98 C82 108 74 114 64 114 C54 114 46 108 46 98 C46 86 56 80 64 64 Z" '
        f'fill="#fff1a8" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>', grad("g", "#ff9a3c", "#e0341c")),
    "Shield": icon_svg(
        f'<path d="M64 8 L112 26 V60 C112 90 92 110 64 122 C36 110 16 90 16 60 V26 Z" fill="url(#g)" {stroke()}/>'
        '<path d="M64 24 L96 36 V60 C96 82 83 97 64 106 Z" fill="#ffffff" opacity="0.28"/>',
        grad("g", "#7fe0ff", "#1f77c9")),
    "Missile": icon_svg(
        f'<g transform="rotate(45 64 64)">'
        f'<path d="M52 34 L34 56 V70 L52 62 Z M76 34 L94 56 V70 L76 62 Z" fill="#d64a2c" {stroke(5)}/>'
        f'<path d="M52 104 L40 120 H88 L76 104 Z" fill="#d64a2c" {stroke(5)}/>'
        f'<path d="M64 4 C78 16 80 30 80 40 V106 H48 V40 C48 30 50 16 64 4 Z" fill="url(#g)" {stroke()}/>'
        '<path d="M50 30 H78" stroke="#d64a2c" stroke-width="8"/></g>', grad("g", "#f4f6fa", "#9aa3b2")),
    "Settings": icon_svg(
        f'<path d="{"".join(gear_path())}" fill="url(#g)" {stroke(6)}/>'
        f'<circle cx="64" cy="64" r="17" fill="#2a303c" {stroke(5)}/>', grad("g", "#eef1f6", "#9aa3b2")),
    "Play": icon_svg(
        f'<path d="M40 18 L108 64 L40 110 Z" fill="url(#g)" {stroke(8)}/>'
        '<path d="M48 34 L84 58" stroke="#ffffff" stroke-width="6" opacity="0.55" stroke-linecap="round"/>',
        grad("g", "#b8ff8a", "#35b82a")),
    "Close": icon_svg(
        f'<path d="M34 34 L94 94 M94 34 L34 94" {stroke(28)}/>'
        '<path d="M34 34 L94 94 M94 34 L34 94" stroke="#f2f4f8" stroke-width="14" stroke-linecap="round"/>'),
    "Back": icon_svg(
        f'<path d="M84 18 L36 64 L84 110" fill="none" {stroke(30)}/>'
        '<path d="M84 18 L36 64 L84 110" fill="none" stroke="#f2f4f8" stroke-width="16" stroke-linecap="round" '
        'stroke-linejoin="round"/>'),
    "Video": icon_svg(
        f'<rect x="10" y="30" width="78" height="68" rx="14" fill="url(#g)" {stroke()}/>'
        f'<path d="M88 56 L118 38 V90 L88 72 Z" fill="url(#g)" {stroke()}/>'
        '<path d="M40 48 L62 64 L40 80 Z" fill="#ffffff"/>', grad("g", "#ff8a8a", "#d0262e")),
    "Timer": icon_svg(
        f'<rect x="52" y="6" width="24" height="14" rx="4" fill="#9aa3b2" {stroke(5)}/>'
        f'<circle cx="64" cy="72" r="46" fill="url(#g)" {stroke()}/>'
        '<circle cx="64" cy="72" r="34" fill="#ffffff"/>'
        f'<path d="M64 72 V48 M64 72 L80 82" {stroke(8)}/>', grad("g", "#8fd0ff", "#2f78c8")),
}


# ---- the sponsor card (the rewarded video's stand-in, drawn by the engine) ------------------------
SPONSOR_OUT = os.path.join(ROOT, "assets", "sprites", "sponsor")


def sponsor_frame_svg():
    """The card: a deep blue face under a gold double rim, a soft glow at the top."""
    n = KIT_SIZE
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {n} {n}" width="{n}" height="{n}">'
            '<defs>' + grad("f", "#22355a", "#0f1a30") +
            '<radialGradient id="l" cx="0.5" cy="0" r="0.8"><stop offset="0" stop-color="#6fa8ff" stop-opacity="0.35"/>'
            '<stop offset="1" stop-color="#6fa8ff" stop-opacity="0"/></radialGradient></defs>'
            f'<rect x="4" y="4" width="{n - 8}" height="{n - 8}" rx="26" fill="url(#f)" stroke="#e0b85a" stroke-width="5"/>'
            f'<rect x="4" y="4" width="{n - 8}" height="{n - 8}" rx="26" fill="url(#l)"/>'
            f'<rect x="13" y="13" width="{n - 26}" height="{n - 26}" rx="18" fill="none" stroke="#e0b85a" '
            'stroke-opacity="0.45" stroke-width="2"/></svg>')


def sponsor_ring_svg():
    """The countdown's dial: a dark disc inside a gold ring with ticks."""
    ticks = "".join(
        f'<line x1="{128 + 104 * math.cos(math.radians(a)):.1f}" y1="{128 + 104 * math.sin(math.radians(a)):.1f}" '
        f'x2="{128 + 116 * math.cos(math.radians(a)):.1f}" y2="{128 + 116 * math.sin(math.radians(a)):.1f}" '
        'stroke="#e0b85a" stroke-width="5" stroke-linecap="round"/>' for a in range(0, 360, 30))
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256" width="256" height="256">'
            '<defs>' + grad("d", "#1b2a48", "#0a1224") + grad("r", "#ffe08a", "#b8860b") + '</defs>'
            '<circle cx="128" cy="128" r="124" fill="url(#r)"/>'
            '<circle cx="128" cy="128" r="112" fill="url(#d)"/>' + ticks + '</svg>')


def sponsor_bar_svg(fill):
    """The progress bar's track (dark, inset) or its fill (green, with a light on top); 9-sliced."""
    if fill:
        return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 32" width="64" height="32">'
                '<defs>' + grad("g", "#9cf27a", "#2f9e3a") + '</defs>'
                '<rect x="2" y="2" width="60" height="28" rx="14" fill="url(#g)"/>'
                '<rect x="8" y="5" width="48" height="8" rx="4" fill="#ffffff" opacity="0.4"/></svg>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 32" width="64" height="32">'
            '<rect x="1" y="1" width="62" height="30" rx="15" fill="#070b14" stroke="#43557a" stroke-width="2"/></svg>')


def render(name, svg, size, out=OUT, svg_dir=SVG_DIR):
    path = os.path.join(out, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    src = os.path.join(svg_dir, os.path.splitext(name)[0] + ".svg")
    os.makedirs(os.path.dirname(src), exist_ok=True)
    with open(src, "w") as f:
        f.write(svg + "\n")
    w, h = size
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", path, src], check=True)
    print("wrote", os.path.relpath(path, ROOT))


def main():
    for rank in range(len(RANKS)):
        render(f"Ranks/RankSmall{rank}.png", badge_svg(rank, fine=False), (96, 96))
        render(f"Ranks/RankLarge{rank}.png", badge_svg(rank, fine=True), (512, 512))
    # The marks sit at the left end, clear of the centred label.
    check = ('<path d="M16,56 L28,68 L48,44" fill="none" stroke="#9be29b" stroke-width="7" '
             'stroke-linecap="round" stroke-linejoin="round"/>')
    # In progress, not disabled: a steel-blue face with a running clock, unlike the kit's flat
    # disabled look.
    clock = ('<circle cx="29" cy="56" r="15" fill="none" stroke="#cfe6ff" stroke-width="5"/>'
             '<path d="M29,56 V47 M29,56 L36,60" stroke="#cfe6ff" stroke-width="4" stroke-linecap="round"/>')
    render("ClaimIncomplete.png", button_svg(300, 110, "#3f6f96", "#254560", "#142838", clock), (300, 110))
    render("ClaimReady.png", button_svg(300, 110, "#5fd35a", "#1f8a2a", "#0e4a14"), (300, 110))
    render("Claimed.png", button_svg(300, 110, "#2a3a2c", "#1a241b", "#0e150f", check), (300, 110))
    render("EnergyBolt.png", bolt_svg(), (64, 64))
    render("EnergySegment.png", segment_svg(), (24, 48))
    render("Spark.png", spark_svg(), (64, 64))
    for look in ("normal", "pressed", "disabled"):
        name = f"Kit/Button{look.capitalize()}.png"
        render(name, kit_button_svg(look), (KIT_SIZE, KIT_SIZE))
        write_border(name, KIT_BORDER)
    for kind in ("panel", "card"):
        name = f"Kit/{kind.capitalize()}.png"
        render(name, kit_panel_svg(kind), (KIT_SIZE, KIT_SIZE))
        write_border(name, KIT_BORDER)
    render("Kit/PipLit.png", kit_pip_svg(True), (48, 48))
    render("Kit/PipUnlit.png", kit_pip_svg(False), (48, 48))
    for icon, svg in ICONS.items():
        render(f"Icons/{icon}.png", svg, (128, 128))
    # The sponsor card's pictures live with the engine's own under assets/sprites/.
    svg = os.path.join(SVG_DIR, "Sponsor")
    render("Frame.png", sponsor_frame_svg(), (KIT_SIZE, KIT_SIZE), SPONSOR_OUT, svg)
    write_border("Frame.png", KIT_BORDER, SPONSOR_OUT)
    render("Ring.png", sponsor_ring_svg(), (256, 256), SPONSOR_OUT, svg)
    for part, fill in (("Track", False), ("Fill", True)):
        render(f"{part}.png", sponsor_bar_svg(fill), (64, 32), SPONSOR_OUT, svg)
        write_border(f"{part}.png", 15, SPONSOR_OUT)
    render("Close.png", ICONS["Close"], (128, 128), SPONSOR_OUT, svg)


if __name__ == "__main__":
    sys.exit(main())

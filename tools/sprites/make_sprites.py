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


def render(name, svg, size):
    path = os.path.join(OUT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    src = os.path.join(SVG_DIR, os.path.splitext(name)[0] + ".svg")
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
    lock = ('<rect x="17" y="52" width="24" height="20" rx="4" fill="#8a9099"/>'
            '<path d="M22,52 V46 A7,7 0 0 1 36,46 V52" fill="none" stroke="#8a9099" stroke-width="5"/>')
    render("ClaimIncomplete.png", button_svg(300, 110, "#4b5058", "#30343a", "#1c1f23", lock), (300, 110))
    render("ClaimReady.png", button_svg(300, 110, "#5fd35a", "#1f8a2a", "#0e4a14"), (300, 110))
    render("Claimed.png", button_svg(300, 110, "#2a3a2c", "#1a241b", "#0e150f", check), (300, 110))
    render("EnergyBolt.png", bolt_svg(), (64, 64))
    render("EnergySegment.png", segment_svg(), (24, 48))
    render("Spark.png", spark_svg(), (64, 64))


if __name__ == "__main__":
    sys.exit(main())

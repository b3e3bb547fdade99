"""Height pictures and ground textures of the level terrain, one pair per place.

    python3 tools/terrain/make_terrain.py            # every place -> assets/Resources/Levels/Terrain/
    python3 tools/terrain/make_terrain.py Desert      # only some

Standard library only. Every level lays the same patch out the same way (see PATCH): 1200 m across
(x from -600 to 600) and 1500 m deep (z from -350 to 1150), grey 0 at 4 m below the ground and
white 59.75 m above it, in quarter-metre steps (a place may span more: the mountains reach 123.5 m
in half-metre steps, and their levels give that heightMultiplier). The launch site, the flight path and every
level's targets lie in a flat corridor at ground height (|x| < 90 m, z up to 620 m); hills start
beside it and close the view on every side, so no horizon edge shows. The pier keeps a sea basin
under its water. Noise is seeded per place, so a remake gives the same files.

The ground texture is painted from the same heights: flat ground, slopes and tops get their
place's colours, with noise patches and the tracks a convoy would use.
"""

import math
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Resources", "Levels", "Terrain")

# The patch as the level files place it: HeightmapTerrain at (X0, -BASE, Z0), width W, length L,
# heightMultiplier M.
PATCH = dict(X0=-600.0, Z0=-350.0, W=1200.0, L=1500.0, M=63.75, BASE=4.0)
HEIGHT_SIZE = 257
TEXTURE_SIZE = 512

# Per place: noise seed, hill height (m), where the side hills begin (|x|, m) and the far ridge
# (z, m), a sea basin or none, and the ground palette: flat, flat variation, slope, top, track.
PLACES = {
    "Desert": dict(seed=11, hills=42, side=150, far=640, sea=None,
                   flat=(0.84, 0.71, 0.5), patch=(0.74, 0.6, 0.42), slope=(0.66, 0.5, 0.36),
                   top=(0.9, 0.8, 0.6), track=(0.62, 0.5, 0.36)),
    # The mountains stand as terrain, twice as tall: their picture spans twice the height (M).
    "Mountain": dict(seed=23, hills=112, side=150, far=620, sea=None, M=127.5,
                     flat=(0.42, 0.55, 0.3), patch=(0.33, 0.46, 0.25), slope=(0.5, 0.48, 0.44),
                     top=(0.92, 0.94, 0.97), track=(0.5, 0.42, 0.3)),
    "Pier": dict(seed=37, hills=34, side=320, far=760, sea=(300, 140, 700),
                 flat=(0.56, 0.55, 0.5), patch=(0.46, 0.5, 0.36), slope=(0.44, 0.48, 0.34),
                 top=(0.58, 0.6, 0.5), track=(0.36, 0.36, 0.38)),
    "Command": dict(seed=41, hills=38, side=160, far=640, sea=None,
                    flat=(0.6, 0.58, 0.4), patch=(0.5, 0.5, 0.33), slope=(0.56, 0.48, 0.38),
                    top=(0.66, 0.62, 0.46), track=(0.3, 0.3, 0.32)),
    "Refinery": dict(seed=53, hills=30, side=150, far=640, sea=None,
                     flat=(0.55, 0.47, 0.37), patch=(0.36, 0.31, 0.27), slope=(0.6, 0.5, 0.38),
                     top=(0.7, 0.6, 0.45), track=(0.28, 0.27, 0.27)),
    "Camp": dict(seed=67, hills=40, side=150, far=630, sea=None,
                 flat=(0.62, 0.44, 0.31), patch=(0.42, 0.42, 0.27), slope=(0.55, 0.38, 0.28),
                 top=(0.66, 0.52, 0.38), track=(0.5, 0.36, 0.26)),
    "Prison": dict(seed=79, hills=36, side=150, far=620, sea=None,
                   flat=(0.46, 0.47, 0.42), patch=(0.32, 0.38, 0.28), slope=(0.42, 0.42, 0.4),
                   top=(0.52, 0.54, 0.5), track=(0.34, 0.34, 0.35)),
}

CORRIDOR = 90.0  # half width of the flat flight corridor, m


def smoothstep(a, b, x):
    t = min(max((x - a) / (b - a), 0.0), 1.0)
    return t * t * (3 - 2 * t)


class Noise:
    """Value noise on a seeded lattice, summed over octaves."""

    def __init__(self, seed):
        self.seed = seed

    def lattice(self, i, j):
        h = (i * 374761393 + j * 668265263 + self.seed * 144665) & 0xFFFFFFFF
        h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
        return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0

    def value(self, x, y):
        i, j = math.floor(x), math.floor(y)
        fx, fy = x - i, y - j
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a, b = self.lattice(i, j), self.lattice(i + 1, j)
        c, d = self.lattice(i, j + 1), self.lattice(i + 1, j + 1)
        return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy

    def octaves(self, x, y, shape, octaves=5):
        total, amp, norm = 0.0, 1.0, 0.0
        for _ in range(octaves):
            total += amp * shape(self.value(x, y))
            norm += amp
            x, y, amp = x * 2.03, y * 2.03, amp * 0.5
        return total / norm

    def fbm(self, x, y):
        return self.octaves(x, y, lambda v: v)

    def ridged(self, x, y):
        return self.octaves(x, y, lambda v: 1 - abs(2 * v - 1))


def ground_height(place, noise, x, z):
    """Metres above the ground at world (x, z)."""
    p = PLACES[place]
    side = smoothstep(p["side"], p["side"] + 170, abs(x))
    far = smoothstep(p["far"], p["far"] + 300, z)
    back = smoothstep(-140, -330, z)
    rim = max(side, far, back)
    hills = p["hills"] * (0.35 + 0.65 * noise.ridged(x / 220.0, z / 220.0)) * rim
    # Low swells beside the corridor, never in it.
    swell = 2.5 * noise.fbm(x / 60.0 + 17, z / 60.0) * smoothstep(CORRIDOR, CORRIDOR + 50, abs(x))
    h = hills + swell * (1 - rim)
    if p["sea"]:
        half, z0, z1 = p["sea"]
        inside = smoothstep(half + 20, half - 20, abs(x)) * smoothstep(z0 - 20, z0 + 20, z) * smoothstep(z1 + 20, z1 - 20, z)
        h = h * (1 - inside) - PATCH["BASE"] * inside
    return h


def span(place):
    """The heightMultiplier of the place's terrain: metres from grey 0 to white."""
    return PLACES[place].get("M", PATCH["M"])


def heights(place):
    noise = Noise(PLACES[place]["seed"])
    n = HEIGHT_SIZE
    rows = []
    for py in range(n):  # the picture's bottom row is v = 0, the patch's near edge
        z = PATCH["Z0"] + PATCH["L"] * (py + 0.5) / n
        row = []
        for px in range(n):
            x = PATCH["X0"] + PATCH["W"] * (px + 0.5) / n
            h = ground_height(place, noise, x, z)
            grey = round((h + PATCH["BASE"]) / span(place) * 255)
            row.append(min(max(grey, 0), 255))
        rows.append(row)
    return rows


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def on_track(x, z):
    """Tracks: the convoy road up the corridor and two side roads off it."""
    d = abs(x - 8 * math.sin(z / 70.0))
    if -40 < z < 620 and d < 4:
        return 1 - d / 4
    for z0 in (120, 330):
        dz = abs(z - z0 - 10 * math.sin(x / 50.0))
        if abs(x) < 260 and dz < 3:
            return 1 - dz / 3
    return 0


def texture(place, grid):
    """RGB rows, bottom row first, coloured by the heights in grid (the height picture)."""
    p = PLACES[place]
    noise = Noise(p["seed"] + 1000)
    n, hn = TEXTURE_SIZE, HEIGHT_SIZE
    step_x, step_z = PATCH["W"] / hn, PATCH["L"] / hn

    def h_at(u, v):
        fx = min(max(u * hn - 0.5, 0), hn - 1.001)
        fy = min(max(v * hn - 0.5, 0), hn - 1.001)
        i, j = int(fx), int(fy)
        tx, ty = fx - i, fy - j
        g = grid
        a = g[j][i] + (g[j][i + 1] - g[j][i]) * tx
        b = g[j + 1][i] + (g[j + 1][i + 1] - g[j + 1][i]) * tx
        return (a + (b - a) * ty) / 255 * span(place) - PATCH["BASE"]

    rows = []
    for py in range(n):
        v = (py + 0.5) / n
        z = PATCH["Z0"] + PATCH["L"] * v
        row = bytearray()
        for px in range(n):
            u = (px + 0.5) / n
            x = PATCH["X0"] + PATCH["W"] * u
            h = h_at(u, v)
            gx = (h_at(u + 1.0 / hn, v) - h_at(u - 1.0 / hn, v)) / (2 * step_x)
            gz = (h_at(u, v + 1.0 / hn) - h_at(u, v - 1.0 / hn)) / (2 * step_z)
            slope = math.sqrt(gx * gx + gz * gz)
            c = mix(p["flat"], p["patch"], smoothstep(0.45, 0.7, noise.fbm(x / 45.0, z / 45.0)))
            c = mix(c, p["slope"], smoothstep(0.1, 0.32, slope))
            c = mix(c, p["top"], smoothstep(0.72, 0.95, h / max(p["hills"], 1)))
            t = on_track(x, z)
            if t > 0:
                c = mix(c, p["track"], min(1.0, t * 1.6))
            grain = 0.9 + 0.2 * noise.value(x / 3.0, z / 3.0)
            row += bytes(min(255, max(0, round(ch * grain * 255))) for ch in c)
        rows.append(row)
    return rows


def write_png(path, width, height, rows, channels):
    # PNG stores the top row first; our rows run bottom to top, as the runtime's textures do.
    raw = b"".join(b"\x00" + bytes(r) for r in reversed(rows))
    colour_type = 0 if channels == 1 else 2

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main(names):
    os.makedirs(OUT, exist_ok=True)
    for place in names or PLACES:
        grid = heights(place)
        write_png(os.path.join(OUT, place + "Height.png"), HEIGHT_SIZE, HEIGHT_SIZE, grid, 1)
        write_png(os.path.join(OUT, place + "Ground.png"), TEXTURE_SIZE, TEXTURE_SIZE, texture(place, grid), 3)
        print(place)


if __name__ == "__main__":
    main(sys.argv[1:])

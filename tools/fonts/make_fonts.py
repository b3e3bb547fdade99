#!/usr/bin/python3
"""The game's typeface: Vazirmatn (SIL Open Font License), regular and bold, subset to the glyphs
the game can show and written as TrueType into assets/fonts/.

The glyphs kept:
  - every presentation form the Persian shaper emits (read from its shaping table in
    game/text/PersianTextEngine.cpp), and the base letters it maps;
  - Persian and Arabic-Indic digits, the Arabic comma, semicolon, question mark and percent sign,
    the zero-width non-joiner, tatweel;
  - printable ASCII (Latin digits, "MAX", the punctuation of mixed texts);
  - every other character written in the scene data (assets/**/*.yaml) and in the game's sources
    (game/, app/, engine/), so a new text's character is picked up when the fonts are made again;
  - what Vazirmatn lacks of these (the menus' arrows U+25B6 and U+25C0, the close cross U+2715)
    drawn from DejaVu Sans (fonts-dejavu-core), whose em is the same size.

Layout tables are dropped (the game shapes text itself and draws glyphs by their code points) and
so are hints (the renderer rasterises unhinted). The vertical metrics keep the line height and
ascender-to-descender span the game's text layout was sized with (1.164 em), so every label keeps
its size; within that span the baseline sits where Vazirmatn's Persian letters fit (ascender
0.82 em over the tallest kaf and gaf, descender -0.344 em under the tails of ع and ج); the outlines
are not moved up or down. Where no letter joins onto a glyph's side (both sides of digits, Latin
and isolated forms, the right of initial forms, the left of final forms), its bearing is widened to
0.08 em, as the old face had, so that a label's ink stays inside the advances it is laid out by.

Vazirmatn comes from the npm registry's @fontsource/vazirmatn (WOFF2, one file per subset and
weight); read its folder, e.g.:
    cd /tmp && npm pack @fontsource/vazirmatn && tar xzf fontsource-vazirmatn-*.tgz
    /usr/bin/python3 tools/fonts/make_fonts.py --fontsource /tmp/package
Needs Debian's python3-fonttools and python3-brotli (WOFF2).
"""
import argparse
import io
import os
import re
import sys
import tempfile

from fontTools import subset
from fontTools.merge import Merger
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans{}.ttf"
WEIGHTS = {"Regular": ("400", ""), "Bold": ("700", "-Bold")}
# The text layout's metrics, in em: the span and line of the face the screens were laid out with.
ASCENDER, DESCENDER, LINE = 0.82, -0.344, 1.164
# The least side bearing, in em, where no letter joins (that of the face the screens were laid
# out with, for its initial forms).
FREE_BEARING = 0.08


def shaper_table():
    """The shaper's rows: (letter, isolated, final, initial, medial) code points."""
    source = open(os.path.join(ROOT, "game", "text", "PersianTextEngine.cpp"), encoding="utf-8").read()
    table = source[source.index("kMap = {{"):source.index("}};")]
    rows = [tuple(int(h, 16) for h in re.findall(r"u'\\u([0-9A-Fa-f]{4})'", line)) for line in table.splitlines()]
    rows = [r for r in rows if len(r) == 5]
    if len(rows) != 34:
        sys.exit("make_fonts: the shaping table was not found in PersianTextEngine.cpp")
    return rows


def shaper_code_points():
    """The base letters and presentation forms of the shaper's table."""
    return {p for row in shaper_table() for p in row}


def written_code_points():
    """Every non-ASCII character (and \\uXXXX escape) in the scene data and the game's sources."""
    points = set()
    for folder, extensions in (("assets", (".yaml",)), ("game", (".h", ".cpp")), ("app", (".h", ".cpp")),
                              ("engine", (".h", ".cpp"))):
        for dirpath, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if not name.endswith(extensions):
                    continue
                text = open(os.path.join(dirpath, name), encoding="utf-8", errors="replace").read()
                points.update(ord(c) for c in text if ord(c) > 0x7F)
                points.update(int(h, 16) for h in re.findall(r"\\u([0-9A-Fa-f]{4})", text))
    # Line breaks, replacement characters and byte-order marks are not drawn.
    return {p for p in points if p >= 0xA0 and p not in (0xFFFD, 0xFEFF)}


def wanted_code_points():
    points = set(range(0x20, 0x7F))
    points |= set(range(0x06F0, 0x06FA)) | set(range(0x0660, 0x066A))
    points |= {0x060C, 0x061B, 0x061F, 0x066A, 0x066B, 0x066C, 0x0640, 0x200C, 0x00A0, 0x00D7}
    points |= shaper_code_points()
    points |= written_code_points()
    return points


def load_ttf(path):
    """A font file (WOFF2 or TrueType) as an in-memory TrueType font."""
    font = TTFont(path)
    font.flavor = None
    buffer = io.BytesIO()
    font.save(buffer)
    buffer.seek(0)
    return buffer


def subset_font(buffer, points):
    options = subset.Options()
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "STAT", "DSIG", "gasp", "prep", "fpgm", "cvt ", "MATH", "kern", "FFTM"]
    options.hinting = False
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    options.notdef_outline = True
    options.glyph_names = False
    font = TTFont(buffer)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(points))
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    out.seek(0)
    return out


def free_sides():
    """For each presentation form, whether its left and its right side can end a run of letters
    (no letter joins there): a form drawn at a label's edge must keep its ink inside its advance."""
    left, right = set(), set()
    for _, isolated, final, initial, _ in shaper_table():
        left |= {isolated, final}
        right |= {isolated, initial}
    return left, right


def pad_free_sides(font):
    """Gives every side of a glyph that no letter joins onto a bearing of at least FREE_BEARING em:
    labels are laid out by advances and the rasterised ink may not spill past them. Sides where
    letters join keep their overlap."""
    em = font["head"].unitsPerEm
    least = round(FREE_BEARING * em)
    left_free, right_free = free_sides()
    forms = {p for row in shaper_table() for p in row[1:]}
    glyf, hmtx = font["glyf"], font["hmtx"]
    done = set()
    for cp, name in font.getBestCmap().items():
        glyph = glyf[name]
        if name in done or glyph.numberOfContours == 0:
            continue
        done.add(name)
        advance, _ = hmtx[name]
        glyph.recalcBounds(glyf)
        pad_left = cp not in forms or cp in left_free
        pad_right = cp not in forms or cp in right_free
        shift = max(0, least - glyph.xMin) if pad_left else 0
        if shift:
            if glyph.isComposite():
                for component in glyph.components:
                    component.x += shift
            else:
                glyph.coordinates.translate((shift, 0))
            glyph.recalcBounds(glyf)
        advance += shift
        if pad_right:
            advance += max(0, glyph.xMax + least - advance)
        hmtx[name] = (advance, glyph.xMin)


def draw_notdef(font):
    """The replacement glyph as a hollow box (Vazirmatn's is empty), so that a character the face
    lacks shows as a box on screen instead of a gap."""
    em = font["head"].unitsPerEm
    name = font.getGlyphOrder()[0]
    advance = round(0.5 * em)
    x0, x1, y0, y1, t = round(0.06 * em), round(0.44 * em), 0, round(0.7 * em), round(0.05 * em)
    pen = TTGlyphPen(None)
    for (a, b, c, d), clockwise in (((x0, y0, x1, y1), True), ((x0 + t, y0 + t, x1 - t, y1 - t), False)):
        corners = [(a, b), (a, d), (c, d), (c, b)]
        if not clockwise:
            corners.reverse()
        pen.moveTo(corners[0])
        for corner in corners[1:]:
            pen.lineTo(corner)
        pen.closePath()
    font["glyf"][name] = pen.glyph()
    font["glyf"][name].recalcBounds(font["glyf"])
    font["hmtx"][name] = (advance, x0)


def set_metrics(font):
    em = font["head"].unitsPerEm
    asc, desc = round(ASCENDER * em), round(DESCENDER * em)
    gap = round(LINE * em) - (asc - desc)
    hhea, os2 = font["hhea"], font["OS/2"]
    hhea.ascent, hhea.descent, hhea.lineGap = asc, desc, gap
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = asc, desc, gap
    # FreeType reads hhea for ascender and height; the Windows metrics bound the clipping box.
    ymax = max(font["head"].yMax, asc)
    ymin = min(font["head"].yMin, desc)
    os2.usWinAscent, os2.usWinDescent = ymax, -ymin


def make(fontsource, style, out_dir, points):
    weight, dejavu_suffix = WEIGHTS[style]
    files = os.path.join(fontsource, "files")
    parts = [load_ttf(os.path.join(files, f"vazirmatn-{s}-{weight}-normal.woff2")) for s in ("arabic", "latin")]
    parts.append(load_ttf(DEJAVU.format(dejavu_suffix)))
    own = set()
    for part in parts[:2]:
        own |= set(TTFont(part).getBestCmap())
        part.seek(0)
    borrowed = (points - own) & set(TTFont(parts[2]).getBestCmap())
    parts[2].seek(0)
    parts = [subset_font(p, points if i < 2 else borrowed) for i, p in enumerate(parts)]
    # Earlier fonts win where two map the same code point.
    with tempfile.TemporaryDirectory() as tmp:
        paths = []
        for i, part in enumerate(parts):
            paths.append(os.path.join(tmp, f"{i}.ttf"))
            with open(paths[-1], "wb") as f:
                f.write(part.getvalue())
        font = Merger().merge(paths)
    draw_notdef(font)
    pad_free_sides(font)
    set_metrics(font)
    font["name"].setName(f"Vazirmatn Pahpad {style}", 4, 3, 1, 0x409)
    path = os.path.join(out_dir, f"Vazirmatn-{style}.ttf")
    # The same input makes the same file: the head's dates are those of the source face.
    source = TTFont(os.path.join(files, f"vazirmatn-arabic-{weight}-normal.woff2"))["head"]
    font.recalcTimestamp = False
    font["head"].created, font["head"].modified = source.created, source.modified
    font.save(path)
    cmap = TTFont(path).getBestCmap()
    missing = sorted(p for p in points if p not in cmap and p != 0xA0)
    print(f"{path}: {os.path.getsize(path)} bytes, {len(cmap)} code points, from DejaVu Sans: "
          + " ".join(f"U+{p:04X}" for p in sorted(borrowed)))
    if missing:
        print("  not in the face: " + " ".join(f"U+{p:04X}" for p in missing))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--fontsource", required=True, help="folder of the @fontsource/vazirmatn package")
    parser.add_argument("--out", default=os.path.join(ROOT, "assets", "fonts"))
    args = parser.parse_args()
    points = wanted_code_points()
    os.makedirs(args.out, exist_ok=True)
    for style in WEIGHTS:
        make(args.fontsource, style, args.out, points)
    with open(os.path.join(args.fontsource, "LICENSE"), encoding="utf-8") as src:
        license_text = src.read()
    with open(os.path.join(args.out, "Vazirmatn-LICENSE.txt"), "w", encoding="utf-8") as dst:
        dst.write(license_text)


if __name__ == "__main__":
    main()

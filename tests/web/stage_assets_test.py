#!/usr/bin/env python3
"""The web copy of the assets (web/stage_assets.py) on a small assets folder made here: which
pictures become JPEG and which stay as they are, the text files that name a renamed picture, the
music made smaller, the films left out of the packed tree and listed for the page, files that left
the assets leaving the copy, and the assets themselves untouched. Needs ffmpeg and ffprobe."""
import hashlib
import json
import os
import random
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
STAGE = os.path.join(ROOT, "web", "stage_assets.py")


def png(path, width, height, colour_type, channels):
    """A PNG of random pixels (so that it does not compress below the size asked for)."""
    rng = random.Random(width * 31 + channels)
    rows = b"".join(b"\0" + bytes(rng.getrandbits(8) for _ in range(width * channels)) for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-v", "error", "-y", *args], check=True, stdin=subprocess.DEVNULL)


def digest(folder):
    h = hashlib.sha256()
    for d, _, names in sorted(os.walk(folder)):
        for n in sorted(names):
            p = os.path.join(d, n)
            h.update(os.path.relpath(p, folder).encode())
            with open(p, "rb") as f:
                h.update(f.read())
    return h.hexdigest()


class StageAssetsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        base = cls.tmp.name
        cls.assets, cls.packed, cls.page = (os.path.join(base, n) for n in ("assets", "packed", "page"))
        terrain = os.path.join(cls.assets, "Resources", "Terrain")
        os.makedirs(terrain)
        os.makedirs(os.path.join(cls.assets, "audio"))
        os.makedirs(os.path.join(cls.assets, "video"))
        png(os.path.join(terrain, "Ground.png"), 200, 200, 2, 3)     # opaque colour, 120 kB
        png(os.path.join(terrain, "Height.png"), 360, 360, 0, 1)     # grey, 130 kB: a height map
        png(os.path.join(terrain, "Decal.png"), 180, 180, 6, 4)      # with alpha, 130 kB
        png(os.path.join(terrain, "Small.png"), 64, 64, 2, 3)        # opaque colour, 12 kB
        with open(os.path.join(terrain, "Ground.mat"), "w") as f:
            f.write("shader: Terrain\ntexture: Resources/Terrain/Ground.png\n")
        with open(os.path.join(terrain, "Other.yaml"), "w") as f:
            f.write("picture: Resources/Terrain/Small.png\n")
        ffmpeg("-f", "lavfi", "-i", "anoisesrc=duration=20:color=pink:amplitude=0.3:seed=7", "-ac", "2", "-c:a", "libvorbis", "-b:a", "128k",
               os.path.join(cls.assets, "audio", "music.ogg"))
        ffmpeg("-f", "lavfi", "-i", "sine=frequency=880:duration=1", "-c:a", "libvorbis",
               os.path.join(cls.assets, "audio", "click.ogg"))
        ffmpeg("-f", "lavfi", "-i", "testsrc=size=72x128:rate=10:duration=2", "-pix_fmt", "yuv420p",
               os.path.join(cls.assets, "video", "film.mp4"))
        cls.before = digest(cls.assets)
        cls.stage()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    @classmethod
    def stage(cls):
        subprocess.run([sys.executable, STAGE, cls.assets, cls.packed, cls.page], check=True)

    def packed_file(self, rel):
        return os.path.join(self.packed, rel)

    def test_opaque_colour_pictures_over_100_kb_become_jpeg_named_by_the_text_files(self):
        jpg = self.packed_file("Resources/Terrain/Ground.jpg")
        with open(jpg, "rb") as f:
            self.assertEqual(f.read(3), b"\xff\xd8\xff")
        self.assertFalse(os.path.exists(self.packed_file("Resources/Terrain/Ground.png")))
        with open(self.packed_file("Resources/Terrain/Ground.mat")) as f:
            self.assertEqual(f.read(), "shader: Terrain\ntexture: Resources/Terrain/Ground.jpg\n")
        with open(self.packed_file("Resources/Terrain/Other.yaml")) as f:
            self.assertEqual(f.read(), "picture: Resources/Terrain/Small.png\n")

    def test_grey_alpha_and_small_pictures_are_copied_as_they_are(self):
        for name in ("Height.png", "Decal.png", "Small.png"):
            with self.subTest(name=name):
                with open(os.path.join(self.assets, "Resources/Terrain", name), "rb") as a, \
                        open(self.packed_file("Resources/Terrain/" + name), "rb") as b:
                    self.assertEqual(a.read(), b.read())

    def test_music_over_200_kb_is_encoded_again_as_mono_and_short_sounds_are_copied(self):
        music = self.packed_file("audio/music.ogg")
        self.assertLess(os.path.getsize(music), os.path.getsize(os.path.join(self.assets, "audio/music.ogg")) / 2)
        probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=codec_name,channels", "-of", "json",
                                music], check=True, capture_output=True, text=True).stdout
        self.assertEqual(json.loads(probe)["streams"][0], {"codec_name": "vorbis", "channels": 1})
        with open(os.path.join(self.assets, "audio/click.ogg"), "rb") as a, open(self.packed_file("audio/click.ogg"), "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_films_are_served_beside_the_page_and_listed_not_packed(self):
        self.assertFalse(os.path.exists(self.packed_file("video/film.mp4")))
        self.assertTrue(os.path.isfile(os.path.join(self.page, "video/film.mp4")))
        with open(os.path.join(self.page, "films.json")) as f:
            films = json.load(f)
        self.assertEqual(list(films), ["/assets/video/film.mp4"])
        film = films["/assets/video/film.mp4"]
        self.assertEqual((film["url"], film["width"], film["height"]), ("video/film.mp4", 72, 128))
        self.assertAlmostEqual(film["duration"], 2.0, delta=0.1)

    def test_the_assets_are_untouched_and_a_removed_asset_leaves_the_copy(self):
        self.assertEqual(digest(self.assets), self.before)
        os.remove(os.path.join(self.assets, "Resources/Terrain/Decal.png"))
        try:
            self.stage()
            self.assertFalse(os.path.exists(self.packed_file("Resources/Terrain/Decal.png")))
            self.assertTrue(os.path.exists(self.packed_file("Resources/Terrain/Ground.jpg")))
        finally:
            png(os.path.join(self.assets, "Resources/Terrain/Decal.png"), 180, 180, 6, 4)
            self.stage()


if __name__ == "__main__":
    unittest.main()

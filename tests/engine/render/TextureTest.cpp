/*
 * Exercises Texture from single pixels up to files loaded through the asset system. The first
 * tests work on textures made in memory: byte layout, edge handling, the version counter and
 * filtering. The later ones write small PNGs with WritePng and load them back, checking row order
 * and when pixels are decoded, released and read again. Pixels that came from a file can be
 * dropped because the file can supply them again, whereas pixels written by code exist only in the
 * texture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "support/TestEngine.h"

namespace {

using engine::Color;
using engine::Texture;

TEST(Texture, PixelsRoundTripAndOutOfRangeIsSafe) {
  auto t = Texture::Create(4, 2);
  EXPECT_EQ(t->byteSize(), 4u * 2u * 4u);
  t->SetPixel(3, 1, Color(1, 0.5f, 0, 1));
  Color c = t->GetPixel(3, 1);
  EXPECT_FLOAT_EQ(c.r, 1);
  // Half of 255 is 127.5, which no byte can hold, so the value read back may be off by up to one
  // step.
  EXPECT_NEAR(c.g, 0.5f, 1.0f / 255);
  t->SetPixel(4, 0, Color::White());    // ignored
  t->SetPixel(-1, 0, Color::White());   // ignored
  EXPECT_EQ(t->GetPixel(9, 9).r, c.r);  // clamped to the corner
  // A write at x = -1 that was clamped like a read, rather than ignored, would have landed on this
  // pixel.
  EXPECT_EQ(t->GetPixel(0, 0).a, 0);
}

TEST(Texture, AnAlphaTextureKeepsOneByteAPixelAndReadsAsWhite) {
  auto t = Texture::Create(4, 2, false, engine::TextureFormat::Alpha8);
  EXPECT_EQ(t->byteSize(), 4u * 2u);
  t->SetPixel(1, 0, Color(0.2f, 0.3f, 0.4f, 0.6f));  // only the alpha is kept
  // 0.6 * 255 = 153, at byte 1 because a pixel takes a single byte.
  EXPECT_EQ(t->pixels()[1], 153);
  const Color c = t->GetPixel(1, 0);
  EXPECT_EQ(c.r, 1);
  EXPECT_EQ(c.b, 1);
  EXPECT_NEAR(c.a, 0.6f, 1.0f / 255);
  t->Fill(Color(0, 0, 0, 1));
  EXPECT_EQ(t->pixels()[7], 255);
  t->Resize(3, 3);
  EXPECT_EQ(t->byteSize(), 9u);
  // Row 2 did not exist in the 4x2 texture, so this reads newly gained space, which is clear and
  // not the 255 of the fill.
  EXPECT_EQ(t->GetPixel(2, 2).a, 0);
}

TEST(Texture, ApplyBumpsTheVersionTheRendererUploads) {
  auto t = Texture::Create(2, 2);
  uint64_t v = t->version();
  t->SetPixel(0, 0, Color::Red());
  EXPECT_EQ(t->version(), v);  // a write alone does not upload
  t->Apply();
  EXPECT_GT(t->version(), v);
}

TEST(Texture, BilinearSampleBlendsNeighboursAndHonoursWrap) {
  auto t = Texture::Create(2, 1);
  t->SetPixel(0, 0, Color(0, 0, 0, 1));
  t->SetPixel(1, 0, Color(1, 1, 1, 1));
  t->wrapMode = engine::WrapMode::Clamp;
  // With two texels across, the centres lie at u = 0.25 and 0.75, so 0.5 mixes black and white
  // equally.
  EXPECT_NEAR(t->GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-4f);   // between the two texel centres
  EXPECT_NEAR(t->GetPixelBilinear(0.25f, 0.5f).r, 0.0f, 1e-4f);  // on the first centre
  EXPECT_NEAR(t->GetPixelBilinear(0.0f, 0.5f).r, 0.0f, 1e-4f);   // clamped at the edge
  t->wrapMode = engine::WrapMode::Repeat;
  // u = 0 is half a texel left of the first centre. Clamp blends the black texel with itself and
  // gives 0, while Repeat blends it with the white one at the other end and gives 0.5.
  EXPECT_NEAR(t->GetPixelBilinear(0.0f, 0.5f).r, 0.5f, 1e-4f);  // wraps to the last texel
}

TEST(Texture, PngRowsComeBackBottomToTop) {
  test::TempDir dir;
  // Bottom row red, top row blue, written the way screenshots are.
  uint8_t px[2 * 2 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  ASSERT_TRUE(engine::WritePng(dir.path() / "sprites" / "x.png", px, 2, 2));
  auto t = Texture::Load(dir.path() / "sprites" / "x.png");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 2);
  // Row 0 is the bottom both in the array given to WritePng and in GetPixel, so red must return at
  // y = 0 and blue at y = 1.
  EXPECT_EQ(t->GetPixel(0, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(t->GetPixel(1, 1), Color(0, 0, 1, 1));
}

// A picture from a file is decoded when first read, can let go of its pixels and read them again;
// pixels written by code are the texture's own and stay.
TEST(Texture, APictureIsDecodedWhenFirstReadAndCanLetGoOfItsPixels) {
  test::TempDir dir;
  uint8_t px[2 * 1 * 4] = {255, 0, 0, 255, 0, 255, 0, 128};
  ASSERT_TRUE(engine::WritePng(dir.path() / "x.png", px, 2, 1));
  auto t = Texture::Load(dir.path() / "x.png");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->height(), 1);
  EXPECT_EQ(t->byteSize(), 8u);
  // The size queries above were answered without decoding; the GetPixel below is what brings the
  // pixels in.
  EXPECT_FALSE(t->pixelsInMemory());
  EXPECT_EQ(t->GetPixel(1, 0), Color(0, 1, 0, 128 / 255.0f));
  EXPECT_TRUE(t->pixelsInMemory());
  EXPECT_TRUE(t->ReleasePixels());
  EXPECT_FALSE(t->pixelsInMemory());
  EXPECT_EQ(t->GetPixel(0, 0), Color(1, 0, 0, 1));

  t->SetPixel(0, 0, Color(0, 0, 1, 1));
  // Releasing now would lose the blue pixel, since the file still holds red there, so the call
  // refuses and the pixels stay.
  EXPECT_FALSE(t->ReleasePixels());
  EXPECT_EQ(t->GetPixel(0, 0), Color(0, 0, 1, 1));
  auto made = Texture::Create(2, 2);
  EXPECT_FALSE(made->ReleasePixels());
}

TEST(Texture, APictureWhoseFileWentBeforeItWasReadShowsTransparent) {
  test::TempDir dir;
  uint8_t px[4] = {255, 255, 255, 255};
  ASSERT_TRUE(engine::WritePng(dir.path() / "x.png", px, 1, 1));
  auto t = Texture::Load(dir.path() / "x.png");
  ASSERT_TRUE(t);
  // The file has to go after Load succeeds but before any pixel is read, so that the failure falls
  // on the delayed decode.
  std::filesystem::remove(dir.path() / "x.png");
  engine::LogCapture log;
  EXPECT_EQ(t->GetPixel(0, 0), Color(0, 0, 0, 0));
  EXPECT_TRUE(log.Contains("x.png"));
}

TEST(Texture, LoaderReadsAssetsAndRefusesBadOrMissingFiles) {
  test::TestEngine e;
  engine::RenderSystem::RegisterTypes(*e);
  uint8_t px[4] = {10, 20, 30, 255};
  ASSERT_TRUE(engine::WritePng(e.assets().path() / "sprites" / "dot.png", px, 1, 1));
  e.assets().Write("sprites/broken.png", "not a picture");
  engine::LogCapture log;
  auto ok = e->assets().Load<Texture>("sprites/dot.png");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->name, "sprites/dot.png");
  // Compares the returned pointers, so both loads must give the same object, not merely equal
  // pictures.
  EXPECT_EQ(ok, e->assets().Load<Texture>("sprites/dot.png"));  // cached
  EXPECT_FALSE(e->assets().Load<Texture>("sprites/broken.png"));
  EXPECT_FALSE(e->assets().Load<Texture>("sprites/none.png"));
  // A path that climbs out of the assets folder yields no texture.
  EXPECT_FALSE(e->assets().Load<Texture>("../outside.png"));
  EXPECT_TRUE(log.Contains("broken.png"));
  EXPECT_TRUE(log.Contains("none.png"));
}

}  // namespace

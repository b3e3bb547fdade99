// The surveillance look of the replay: the grey camera pass and the flickering noise overlay.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "game/effects/CameraGrayscale.h"
#include "game/effects/SpyCameraEffect.h"
#include "support/TestEngine.h"

namespace {

using game::CameraGrayscale;
using game::SpyCameraEffect;

// Two effects are tested apart. The grey pass looks its shader up by name, so one engine is given
// the shader file and a second one is not, which must leave the effect without a material. The
// noise effect fills a texture once when it is added and from then on only shifts the rectangle of
// the RawImage that shows it, so the tests check the pixels first and then watch the rectangle
// over a second of frames.
TEST(CameraGrayscaleTest, DrawsThroughTheNamedShaderAndPassesTheImageOnWithoutIt) {
  {
    test::TestEngine e;
    // The path is the shader's name between the shaders folder and the .shader ending.
    e.assets().Write("shaders/Hidden/CCTVGrayscale.shader",
                     "#vertex\nvoid main() {}\n#fragment\nvoid main() {}\n");
    e->AddSystem(std::make_unique<engine::RenderSystem>(*e, nullptr));
    engine::GameObject* cam = e->CreateObject("CCTV");
    cam->AddComponent<engine::Camera>();
    auto* grey = cam->AddComponent<CameraGrayscale>();
    ASSERT_NE(grey->EffectMaterial(), nullptr);
    EXPECT_EQ(grey->EffectMaterial()->shader()->name(), "Hidden/CCTVGrayscale");
  }
  {
    // No such shader in this assets folder: the picture stays in colour.
    test::TestEngine e;
    e->AddSystem(std::make_unique<engine::RenderSystem>(*e, nullptr));
    engine::GameObject* cam = e->CreateObject("CCTV");
    cam->AddComponent<engine::Camera>();
    EXPECT_EQ(cam->AddComponent<CameraGrayscale>()->EffectMaterial(), nullptr);
  }
}

class SpyCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* go = e->CreateObject("Noise");
    // The image comes first because the effect sets its texture and colour as soon as it is added;
    // the first test reads both without stepping a frame.
    image = go->AddComponent<engine::RawImage>();
    spy = go->AddComponent<SpyCameraEffect>();
  }
  test::TestEngine e;
  engine::RawImage* image = nullptr;
  SpyCameraEffect* spy = nullptr;
};

TEST_F(SpyCameraTest, MakesOneGreyNoiseTextureWithAlphaBetweenAFifthAndFourFifths) {
  ASSERT_NE(spy->noiseTexture, nullptr);
  const engine::Texture& tex = *spy->noiseTexture;
  EXPECT_EQ(tex.width(), 256);
  EXPECT_EQ(tex.height(), 256);
  EXPECT_FALSE(tex.mipmaps());
  EXPECT_EQ(tex.wrapMode, engine::WrapMode::Repeat);
  EXPECT_EQ(image->mainTexture(), &tex);
  EXPECT_EQ(image->color, engine::Color(0.2f, 0.2f, 0.2f, 0.7f));
  std::set<int> greys;
  const uint8_t* px = tex.pixels();
  // Four bytes a pixel: three equal colour channels, then alpha.
  for (int i = 0; i < 256 * 256; ++i, px += 4) {
    ASSERT_EQ(px[0], px[1]) << i;
    ASSERT_EQ(px[1], px[2]) << i;
    ASSERT_GE(px[3], 51) << i;   // 0.2 of 255
    ASSERT_LE(px[3], 204) << i;  // 0.8 of 255
    greys.insert(px[0]);
  }
  // Noise, not a flat grey.
  EXPECT_GT(greys.size(), 200u);
}

TEST_F(SpyCameraTest, OnlyTheTextureRectangleMovesAboutNoiseSpeedTimesASecond) {
  const uint64_t version = spy->noiseTexture->version();
  std::set<std::pair<float, float>> offsets;
  int jumps = 0;
  engine::Vec4 last = image->uvRect;
  for (int i = 0; i < 60; ++i) {
    e.Frames(1);
    // Compared with the last rectangle seen, so frames between two jumps are not counted.
    if (image->uvRect != last) {
      ++jumps;
      // The size stays 1 by 1 and only the offset moves; the Repeat wrap fills whatever runs over
      // the edge.
      EXPECT_EQ(image->uvRect.z, 1);
      EXPECT_EQ(image->uvRect.w, 1);
      EXPECT_GE(image->uvRect.x, 0);
      EXPECT_LE(image->uvRect.x, 1);
      offsets.insert({image->uvRect.x, image->uvRect.y});
      last = image->uvRect;
    }
  }
  // A jump once the timer passes 1/20 s: every third or fourth frame at 60 frames a second.
  EXPECT_GE(jumps, 14);
  // 60 frames are one second: a jump every third frame gives 20, every fourth gives 15, and the
  // lower bound leaves one to spare.
  EXPECT_LE(jumps, 20);
  // As many different offsets as jumps: none came up twice.
  EXPECT_EQ(offsets.size(), static_cast<size_t>(jumps));
  // An unchanged version shows that the pixels were not written again.
  EXPECT_EQ(spy->noiseTexture->version(), version);
}

}  // namespace

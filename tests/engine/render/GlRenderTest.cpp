// Renders small scenes offscreen (SDL's offscreen driver, GL ES 3 on Mesa) and checks the pixels.
// Set PAHPAD_SCREENSHOT_DIR to keep the pictures.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "support/OffscreenGl.h"
#include "support/TestEngine.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr int kW = 180;
constexpr int kH = 320;

// Fixture for checking colours at places in the scene: after Frame() has drawn, AtWorld() projects
// a world point through the camera and reads the pixel there. A point covered by other geometry
// gives the colour of whatever covers it, so the tests pick points on visible surfaces.
class GlRender : public test::OffscreenRenderTest {
 protected:
  GlRender() : OffscreenRenderTest(kW, kH) {}
  Color AtWorld(const engine::Camera& cam, Vec3 world) const {
    // The cast drops the fraction, which picks the pixel that contains the point. No flip of y is
    // needed, as both sides count rows from the bottom.
    Vec3 s = cam.WorldToScreenPoint(world);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  // Perceived brightness with green weighted most: pure red gives 0.299 and white gives 1.
  static float Luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
};

TEST_F(GlRender, LitSceneShowsSkyLitAndShadowedSides) {
  engine::LogCapture log;
  test::RenderScene s = test::BuildRenderScene(*engine_);
  // Sets the level explicitly because the shadow checks below need one that casts shadows; level 0
  // does not.
  renderer_->quality().ApplyLevel(2);
  Frame("lit-scene.png");
  EXPECT_EQ(log.errors(), 0) << log.text();

  // Not blank: several distinct colours.
  int distinct = 0;
  // The scan takes 23 by 40 samples and counts steps in brightness, each measured from the last
  // counted colour. A blank picture gives 0.
  Color prev = At(0, 0);
  for (int y = 0; y < kH; y += 8)
    for (int x = 0; x < kW; x += 8)
      if (std::abs(Luma(At(x, y)) - Luma(prev)) > 0.05f) ++distinct, prev = At(x, y);
  EXPECT_GT(distinct, 5);

  // The top of the picture is sky: the gradient's blue, brighter in blue than in red.
  Color sky = At(kW / 2, kH - 4);
  EXPECT_GT(sky.b, sky.r + 0.1f);
  EXPECT_GT(sky.b, 0.6f);

  // The box's sunlit front face is brighter than its right face, which faces away from the sun.
  Color lit = AtWorld(*s.camera, {0, 1, -1.0f});
  Color dark = AtWorld(*s.camera, {1.0f, 1, 0});
  EXPECT_GT(lit.r, 0.5f);
  EXPECT_GT(Luma(lit), Luma(dark) + 0.15f) << "lit " << Luma(lit) << " dark " << Luma(dark);

  // The box throws a shadow on the ground on the side away from the sun (+X, +Z).
  Color shadowed = AtWorld(*s.camera, {1.8f, 0, 0.6f});
  Color open = AtWorld(*s.camera, {-2.5f, 0, -2.5f});
  EXPECT_GT(Luma(open), Luma(shadowed) + 0.1f) << "open " << Luma(open) << " shadowed " << Luma(shadowed);
  // Shows that the shadow pass really ran, so the dark patch on the ground is not just a matter of
  // shading.
  EXPECT_GT(renderer_->lastFrame().shadowDrawCalls, 0);
}

TEST_F(GlRender, EveryQualityLevelRenders) {
  test::RenderScene s = test::BuildRenderScene(*engine_);
  // The bound comes from the settings, so a level added later is tested too and is expected to
  // cast shadows, like each level but 0.
  for (int level = 0; level < engine::QualitySettings::kLevelCount; ++level) {
    SCOPED_TRACE(level);
    // A new capture for each level ties a logged error to the level that caused it.
    engine::LogCapture log;
    renderer_->quality().ApplyLevel(level);
    Frame(("quality-" + std::to_string(level) + ".png").c_str());
    EXPECT_EQ(log.errors(), 0) << log.text();
    EXPECT_GT(AtWorld(*s.camera, {0, 1, -1.0f}).r, 0.5f);
    // Level 0 has no shadows: the ground by the box is as bright as the open ground.
    float shadowed = Luma(AtWorld(*s.camera, {1.8f, 0, 0.6f}));
    float open = Luma(AtWorld(*s.camera, {-2.5f, 0, -2.5f}));
    if (level == 0) {
      EXPECT_NEAR(shadowed, open, 0.06f);
      EXPECT_EQ(renderer_->lastFrame().shadowDrawCalls, 0);
    } else {
      EXPECT_GT(open, shadowed + 0.1f);
    }
  }
}

// A lit slab with nothing between it and the sun, the sun high, low and grazing, from several
// headings: at every level with shadows each point of it is as bright as with shadows off, so no
// surface shadows itself (acne).
TEST_F(GlRender, ASurfaceOpenToTheSunNeverShadowsItself) {
  auto grey = engine::Material::Create(engine::Shader::Find(engine_->assets(), "Lit"), "Grey");
  grey->color = Color(0.5f, 0.5f, 0.5f);
  test::AddMeshObject(*engine_, "Slab", engine::Mesh::Primitive::Box, grey, {0, -0.1f, 4}, {24, 0.2f, 24});
  renderer_->settings().ambientLight = Color(0.2f, 0.2f, 0.2f, 1);
  engine::GameObject* sunGo = engine_->CreateObject("Sun");
  engine::Light* sun = sunGo->AddComponent<engine::Light>();
  sun->shadows = engine::LightShadows::Soft;
  engine::GameObject* camGo = engine_->CreateObject("Camera");
  camGo->transform().SetPosition({0, 6, -8});
  camGo->transform().LookAt(Vec3(0, 0, 2));
  auto* camera = camGo->AddComponent<engine::Camera>();
  std::vector<Vec3> points;
  for (int x = -2; x <= 2; ++x)
    for (int z = -1; z <= 7; ++z) points.push_back(Vec3(static_cast<float>(x), 0, static_cast<float>(z)));
  auto lumas = [&] {
    std::vector<float> l;
    for (Vec3 p : points) l.push_back(Luma(AtWorld(*camera, p)));
    return l;
  };
  for (float elevation : {70.0f, 35.0f, 12.0f}) {
    // Headings toward +Z, across, and toward -Z, where the sun's view of the world turns round.
    for (float heading : {30.0f, 95.0f, 150.0f, 215.0f, 265.0f}) {
      SCOPED_TRACE("sun at " + std::to_string(elevation) + " degrees, heading " + std::to_string(heading));
      sunGo->transform().SetRotation(engine::Euler(elevation, heading, 0));
      renderer_->quality().ApplyLevel(0);
      Frame();
      const std::vector<float> open = lumas();
      for (int level = 1; level < engine::QualitySettings::kLevelCount; ++level) {
        SCOPED_TRACE(level);
        renderer_->quality().ApplyLevel(level);
        Frame();
        const std::vector<float> lit = lumas();
        int darker = 0;
        for (size_t i = 0; i < points.size(); ++i) darker += lit[i] < open[i] - 0.02f;
        EXPECT_EQ(0, darker) << "of " << points.size() << " points";
      }
    }
  }
}

TEST_F(GlRender, GrayscalePassTurnsTheImageGrey) {
  test::RenderScene s = test::BuildRenderScene(*engine_);
  auto* pass = s.camera->gameObject().AddComponent<engine::PostProcessPass>();
  auto shader = engine::Shader::Find(engine_->assets(), "Hidden/CCTVGrayscale");
  ASSERT_TRUE(shader);
  pass->material.asset = engine::Material::Create(shader);
  Frame("grayscale.png");
  // The points lie on the sunlit face, the dark face and the open ground, so the pass is checked
  // on bright and dark parts alike.
  for (Vec3 p : {Vec3(0, 1, -1), Vec3(1, 1, 0), Vec3(-2.5f, 0, -2.5f)}) {
    Color c = AtWorld(*s.camera, p);
    EXPECT_NEAR(c.r, c.g, 0.02f);
    EXPECT_NEAR(c.g, c.b, 0.02f);
  }
  // Off again: colour comes back.
  pass->SetEnabled(false);
  // At() reads the last drawn picture, so switching the pass off shows only after another frame.
  Frame();
  Color c = AtWorld(*s.camera, {0, 1, -1});
  EXPECT_GT(c.r, c.g + 0.2f);
}

TEST_F(GlRender, ShippedEffectShadersCompileAndRun) {
  test::RenderScene s = test::BuildRenderScene(*engine_);
  struct Case {
    const char* shader;
    bool depth;
  };
  for (Case c :
       {Case{"Hidden/DepthOfField", true}, Case{"Hidden/DigitalGlitch", false}, Case{"Hidden/Blit", false}}) {
    SCOPED_TRACE(c.shader);
    engine::LogCapture log;
    auto* pass = s.camera->gameObject().AddComponent<engine::PostProcessPass>();
    auto m = engine::Material::Create(engine::Shader::Find(engine_->assets(), c.shader));
    // Stops here if the shader was not found, since m->shader() is dereferenced after the frame.
    ASSERT_TRUE(m->shader());
    // All three shaders get the same values, whether or not they use them, which keeps the cases
    // alike.
    m->SetFloat("_FocusDistance", 9);
    m->SetFloat("_FocusRange", 2);
    m->SetFloat("_FocusFalloff", 8);
    m->SetFloat("_BlurAlpha", 1);
    m->SetFloat("intensity", 1);
    pass->material.asset = m;
    pass->readsDepth = c.depth;
    // Cuts the 7 characters of "Hidden/", so "Hidden/Blit" is saved as "Blit.png"; the slash would
    // otherwise point into a folder.
    Frame((std::string(c.shader).substr(7) + ".png").c_str());
    EXPECT_EQ(log.errors(), 0) << log.text();
    // Has to follow Frame(), because drawing is what puts the shader to use.
    EXPECT_FALSE(m->shader()->compileFailed);
    EXPECT_GT(AtWorld(*s.camera, {0, 1, -1}).r, 0.3f);
    // The pass must be gone before the next case, or the effects would pile up on the one camera.
    // Step(0) gives the engine a turn without advancing time.
    engine_->Destroy(pass);
    engine_->Step(0);
  }
}

// Draws a 50-pixel square twice, first whole and then 100 pixels to the right under a clip, so one
// frame shows both cases.
class RedSquare : public engine::OverlayDrawer {
 public:
  const engine::Texture* texture = nullptr;
  void DrawOverlay(engine::OverlayContext& ctx) override {
    // Each vertex has a position in pixels, a texture coordinate and a colour. The texture's v
    // grows with y, so its top row lands at the top of the square.
    engine::OverlayVertex v[4] = {{{10, 10, 0}, {0, 0}, Color::Red()},
                                  {{10, 60, 0}, {0, 1}, Color::Red()},
                                  {{60, 60, 0}, {1, 1}, Color::Red()},
                                  {{60, 10, 0}, {1, 0}, Color::Red()}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    uint32_t idx[6] = {0, 1, 2, 2, 3, 0};
    ctx.DrawTriangles(texture, ctx.screenTransform(), v, idx, nullptr);
    // The same square shifted right but clipped to its left half.
    for (auto& p : v) p.position.x += 100;
    // The shifted square covers x from 110 to 160 and the clip x from 110 to 135. Hence the test
    // finds red at 115 and the scene at 140.
    engine::RectInt clip{110, 0, 25, ctx.screenHeight()};
    ctx.DrawTriangles(texture, ctx.screenTransform(), v, idx, &clip);
  }
};

TEST_F(GlRender, ScreenOverlayDrawsInPixelsWithClip) {
  test::BuildRenderScene(*engine_);
  RedSquare square;
  auto tex = engine::Texture::Create(2, 2);
  tex->Fill(Color(1, 1, 1, 1));
  tex->SetPixel(1, 1, Color(0, 0, 1, 1));  // top-right quarter blue
  // Point filtering keeps each texel a flat block of 25 pixels. At (20, 20) u is (20 - 10) / 50 =
  // 0.2, the white texel; at (50, 50) u and v are 0.8, the blue one. Smooth filtering would mix
  // them.
  tex->filterMode = engine::FilterMode::Point;
  tex->Apply();
  square.texture = tex.get();
  renderer_->AddOverlay(&square, 0);
  Frame("overlay.png");
  Color inside = At(20, 20);
  EXPECT_GT(inside.r, 0.95f);
  EXPECT_LT(inside.g, 0.05f);
  Color texel = At(50, 50);  // red times blue: black
  EXPECT_LT(texel.r + texel.g + texel.b, 0.05f);
  EXPECT_GT(At(115, 20).r, 0.95f);                 // inside the clip
  EXPECT_LT(At(140, 20).r - At(140, 20).g, 0.5f);  // clipped away: scene, not pure red
  // The renderer was given the address of a local object, so it must let go before `square` is
  // destroyed.
  renderer_->RemoveOverlay(&square);
}

// A coverage-only texture (a glyph atlas) draws the vertex colour with the coverage as alpha.
TEST_F(GlRender, AnAlphaTextureDrawsTheVertexColourWithItsCoverage) {
  test::BuildRenderScene(*engine_);
  Frame();
  const Color behind = At(20, 20);
  RedSquare square;
  auto tex = engine::Texture::Create(2, 2, false, engine::TextureFormat::Alpha8);
  tex->SetPixel(1, 1, Color(0, 0, 0, 1));  // top-right quarter covered, the rest clear
  tex->filterMode = engine::FilterMode::Point;
  tex->Apply();
  square.texture = tex.get();
  renderer_->AddOverlay(&square, 0);
  Frame("overlay_alpha.png");
  const Color covered = At(50, 50);
  EXPECT_GT(covered.r, 0.95f);
  EXPECT_LT(covered.g + covered.b, 0.05f);
  const Color clear = At(20, 20);  // the scene shows through unchanged
  EXPECT_NEAR(clear.r, behind.r, 0.02f);
  EXPECT_NEAR(clear.g, behind.g, 0.02f);
  EXPECT_NEAR(clear.b, behind.b, 0.02f);
  renderer_->RemoveOverlay(&square);
}

// Once drawn, a picture from a file lets go of its CPU copy; it still draws.
TEST_F(GlRender, ADrawnPictureKeepsNoCpuCopy) {
  test::BuildRenderScene(*engine_);
  test::TempDir dir;
  uint8_t white[4] = {255, 255, 255, 255};
  ASSERT_TRUE(engine::WritePng(dir.path() / "white.png", white, 1, 1));
  auto tex = engine::Texture::Load(dir.path() / "white.png", false);
  ASSERT_TRUE(tex);
  RedSquare square;
  square.texture = tex.get();
  renderer_->AddOverlay(&square, 0);
  Frame();
  EXPECT_GT(At(20, 20).r, 0.95f);
  EXPECT_FALSE(tex->pixelsInMemory());
  Frame();
  EXPECT_GT(At(20, 20).r, 0.95f);
  EXPECT_LT(At(20, 20).g, 0.05f);
  renderer_->RemoveOverlay(&square);
}

TEST_F(GlRender, ParticlesDrawOneCallPerSystem) {
  test::RenderScene s = test::BuildRenderScene(*engine_);
  renderer_->quality().ApplyLevel(0);
  Frame();
  // The scene alone is the baseline, so the later check counts just the calls that the particles
  // add: two systems of 100 particles each may add 2, not 200.
  const int before = renderer_->lastFrame().drawCalls;
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* go = engine_->CreateObject("Sparks");
    go->transform().SetPosition({-1.5f + 3.0f * static_cast<float>(i), 2.5f, -1});
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->startColor = Color(1, 0.9f, 0.2f, 1);
    ps->startSpeed = 0.5f;
    ps->startSize = 0.4f;
    ps->Emit(100);
  }
  Frame("particles.png");
  EXPECT_EQ(renderer_->lastFrame().drawCalls, before + 2);
  Color spark = AtWorld(*s.camera, {-1.5f, 2.5f, -1});
  EXPECT_GT(spark.r + spark.g, 1.2f);
}

// Two white slabs lit by ambient light only, the camera between them: the lower slab's top faces
// the sky, the upper slab's underside the ground.
class AmbientLight : public GlRender {
 protected:
  void SetUp() override {
    GlRender::SetUp();
    // White reflects every channel in full and no light is created, so a pixel on a slab shows the
    // ambient colour itself.
    auto white = engine::Material::Create(engine::Shader::Find(engine_->assets(), "Lit"), "White");
    for (float y : {-2.0f, 2.0f}) {
      engine::GameObject* slab = engine_->CreateObject("Slab");
      slab->transform().SetPosition({0, y, 10});
      // A thickness of 0.2 puts the inner faces 0.1 from the slab centres, at y = -1.9 and y =
      // 1.9. Up() and Down() sample exactly those heights, so they must change together with these
      // numbers.
      slab->transform().SetLocalScale({12, 0.2f, 12});
      slab->AddComponent<engine::MeshFilter>()->SetMesh(
          engine::Mesh::GetPrimitive(engine::Mesh::Primitive::Box));
      slab->AddComponent<engine::MeshRenderer>()->SetMaterial(white);
    }
    camera = engine_->CreateObject("Camera")->AddComponent<engine::Camera>();
  }
  Color Up() const { return AtWorld(*camera, {0, -1.9f, 9}); }
  Color Down() const { return AtWorld(*camera, {0, 1.9f, 9}); }
  // The tolerance of 0.02 is about 5 steps of an 8-bit channel, enough for rounding in the
  // picture.
  static void ExpectColor(const Color& expected, const Color& actual) {
    EXPECT_NEAR(expected.r, actual.r, 0.02f);
    EXPECT_NEAR(expected.g, actual.g, 0.02f);
    EXPECT_NEAR(expected.b, actual.b, 0.02f);
  }
  engine::Camera* camera = nullptr;
};

TEST_F(AmbientLight, TheHemisphereLightsWhatFacesUpWithTheSkyAndWhatFacesDownWithTheGround) {
  engine::RenderSettings& rs = renderer_->settings();
  rs.ambientLight = Color(0.8f, 0.2f, 0.2f, 1);
  rs.ambientGroundLight = Color(0.2f, 0.2f, 0.8f, 1);
  Frame("ambient-flat.png");
  ExpectColor(rs.ambientLight, Up());
  // With the hemisphere off, the ground colour has no effect, and the underside gets the same
  // light as the top.
  ExpectColor(rs.ambientLight, Down());
  rs.hemisphereAmbient = true;
  Frame("ambient-hemisphere.png");
  ExpectColor(rs.ambientLight, Up());
  ExpectColor(rs.ambientGroundLight, Down());
}

TEST_F(AmbientLight, TheToneCurveRollsBrightLightOffBelowWhiteAfterTheExposure) {
  // The curve x (2.51 x + 0.03) / (x (2.43 x + 0.59) + 0.14): 0.5 gives 0.6425 / 1.0425 = 0.6163,
  // 2 gives 10.1 / 11.04 = 0.9149.
  engine::RenderSettings& rs = renderer_->settings();
  rs.ambientLight = Color(2, 2, 2, 1);
  Frame();
  // Without the curve, light of 2 is cut off at 1 and shows as plain white.
  ExpectColor(Color::White(), Up());
  rs.toneCurve = true;
  Frame();
  ExpectColor(Color(0.9149f, 0.9149f, 0.9149f, 1), Up());
  // The exposure scales the light before the curve: 2 * 0.25 = 0.5, which the curve turns into
  // 0.6163. Scaling afterwards would give 0.9149 * 0.25 = 0.2287.
  rs.exposure = 0.25f;
  Frame();
  ExpectColor(Color(0.6163f, 0.6163f, 0.6163f, 1), Up());
}

}  // namespace

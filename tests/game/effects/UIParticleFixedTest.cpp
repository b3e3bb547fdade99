// Particles drawn by the UI: one quad per live particle, rebuilt only while the effect plays,
// the effect's own renderer switched off, and the texture taken from its material.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/effects/UIParticleFixed.h"
#include "support/MathExpect.h"
#include "support/TestEngine.h"

namespace {

using engine::Vec3;
using game::UIParticleFixed;

// The fixture builds a canvas with a child that carries a particle system and its renderer, and
// leaves the graphic to each test. Once added, the graphic takes both from its own object and
// listens for the UI's call before canvases are drawn, where it turns the live particles into
// quads. The tests emit a known number of particles, step frames and then compare the mesh, the
// rebuild count or the listener count.
class UiParticlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e->input().SetScreenSize(1080, 1920);
    ui = &engine::UiSystem::Install(*e);
    engine::GameObject* root = e->CreateObject("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    go = e->CreateObject("Sparks", &root->transform());
    go->AddComponent<engine::RectTransform>()->Place(engine::Vec2(0.5f), engine::Vec2(100), engine::Vec2(0));
    ps = go->AddComponent<engine::ParticleSystem>();
    // With no start on its own and no emission, particles come only from Emit, so the vertex
    // counts are exact.
    ps->playOnAwake = false;
    ps->emissionRate = 0;
    ps->startSpeed = 0;
    // No speed and no radius keep a particle at the origin, so its corners show size and rotation
    // alone.
    ps->shapeRadius = 0;
    // Far longer than any test runs, so no particle dies on the way.
    ps->startLifetime = 100;
    ps->maxParticles = 16;
    renderer = go->AddComponent<engine::ParticleSystemRenderer>();
  }
  // Kept out of SetUp so that a test can look at the renderer or the listener count before the
  // graphic changes them.
  UIParticleFixed* AddGraphic() { return go->AddComponent<UIParticleFixed>(); }

  test::TestEngine e;
  engine::UiSystem* ui = nullptr;
  engine::GameObject* go = nullptr;
  engine::ParticleSystem* ps = nullptr;
  engine::ParticleSystemRenderer* renderer = nullptr;
};

TEST_F(UiParticlesTest, TakesTheEffectAndSwitchesItsRendererOff) {
  ASSERT_TRUE(renderer->enabled());
  UIParticleFixed* g = AddGraphic();
  EXPECT_EQ(g->_pSystem, ps);
  EXPECT_EQ(g->_pRenderer, renderer);
  EXPECT_FALSE(renderer->enabled());
  // No material: the UI's plain white; with one, its main texture.
  EXPECT_EQ(g->mainTexture(), nullptr);
  auto material = engine::Material::Create(nullptr, "Spark");
  material->mainTexture = engine::Texture::Create(4, 4);
  // Set after the graphic was added, so the texture has to be looked up when it is asked for.
  renderer->material.asset = material;
  EXPECT_EQ(g->mainTexture(), material->mainTexture.get());
}

TEST_F(UiParticlesTest, ARotatedParticleGivesItsFourCornersInOrder) {
  // Size 2 puts the corners 1 away from the centre on each axis. The quarter turn takes (x, y) to
  // (-y, x), so (-1, -1) becomes (1, -1).
  ps->startSize = 2;
  ps->startRotation = 90;
  UIParticleFixed* g = AddGraphic();
  ps->Play();
  ps->Emit(1);
  e.Frames(1);
  const auto& v = g->mesh().vertices();
  ASSERT_EQ(v.size(), 4u);
  // (-1,-1), (-1,1), (1,1), (1,-1) turned by 90 degrees.
  const Vec3 corners[] = {{1, -1, 0}, {-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
  // The texture corners do not turn with the particle.
  const engine::Vec2 uvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (size_t i = 0; i < 4; ++i) {
    test::ExpectVec(corners[i], v[i].position, 1e-5f);
    EXPECT_EQ(v[i].uv, uvs[i]);
  }
  // Both triangles share the diagonal from corner 0 to corner 2.
  EXPECT_EQ(g->mesh().indices(), (std::vector<uint32_t>{0, 1, 2, 2, 3, 0}));
}

TEST_F(UiParticlesTest, RebuildsEveryFrameWhilePlayingAndAStoppedEffectKeepsItsLastMesh) {
  UIParticleFixed* g = AddGraphic();
  // Moving particles make a rebuild visible: a mesh built later would have other positions.
  ps->startSpeed = 50;
  ps->Play();
  ps->Emit(3);
  e.Frames(1);
  const uint64_t first = g->rebuildCount();
  e.Frames(3);
  EXPECT_EQ(g->rebuildCount(), first + 3);
  EXPECT_EQ(g->mesh().vertices().size(), 12u);
  // A copy, because a rebuild may overwrite the vertices.
  const Vec3 lastBuilt = g->mesh().vertices()[0].position;

  ps->Stop();  // the particles live on and move, but the mesh is not rebuilt
  e.Frames(5);
  EXPECT_EQ(g->rebuildCount(), first + 3);
  EXPECT_EQ(g->mesh().vertices().size(), 12u);
  EXPECT_EQ(g->mesh().vertices()[0].position, lastBuilt);
  ps->Clear();
  e.Frames(2);
  // Even with no particle left, the three quads of the last build stay.
  EXPECT_EQ(g->mesh().vertices().size(), 12u);
}

TEST_F(UiParticlesTest, TheReadOutBufferGrowsOnlyWithTheEffectsCapacity) {
  UIParticleFixed* g = AddGraphic();
  ps->Play();
  ps->Emit(5);
  e.Frames(1);
  // Sized by maxParticles, not by the five that are alive.
  ASSERT_EQ(g->_particles.size(), 16u);
  const engine::Particle* buffer = g->_particles.data();
  e.Frames(3);
  // The same address means the buffer was not allocated again.
  EXPECT_EQ(g->_particles.data(), buffer);
  ps->maxParticles = 40;
  e.Frames(1);
  EXPECT_EQ(g->_particles.size(), 40u);
}

TEST_F(UiParticlesTest, ListensToTheCanvasOnlyWhileEnabled) {
  const size_t before = ui->onWillRenderCanvases.listenerCount();
  UIParticleFixed* g = AddGraphic();
  EXPECT_EQ(ui->onWillRenderCanvases.listenerCount(), before + 1);
  g->SetEnabled(false);
  EXPECT_EQ(ui->onWillRenderCanvases.listenerCount(), before);
  // The effect plays with live particles, so only the missing listener keeps the count still.
  ps->Play();
  ps->Emit(2);
  const uint64_t rebuilds = g->rebuildCount();
  e.Frames(2);
  EXPECT_EQ(g->rebuildCount(), rebuilds);
  g->SetEnabled(true);
  // Just one more than before: switching off and on must not register the graphic twice.
  EXPECT_EQ(ui->onWillRenderCanvases.listenerCount(), before + 1);
}

}  // namespace

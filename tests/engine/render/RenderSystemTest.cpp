/*
 * Runs the render system with a null renderer, so its bookkeeping can be checked without a
 * graphics device. Components that join or leave the scene appear in or vanish from renderers()
 * and sun(), and overlays are held in a sorted list that the test walks itself. The last test goes
 * through data instead: it writes a material and a scene, loads and activates them, and then reads
 * the fields back from the components.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/DigitalGlitch.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "support/TestEngine.h"

namespace {

// Records its id in a shared log, so the order of calls can be compared as a list. It does not own
// the vector, which must outlive it, and it ignores the context, so an OverlayContext without
// BeginScreen is enough.
struct Counting : engine::OverlayDrawer {
  std::vector<int>* log;
  int id;
  Counting(std::vector<int>* l, int i) : log(l), id(i) {}
  void DrawOverlay(engine::OverlayContext&) override { log->push_back(id); }
};

TEST(RenderSystem, NullRendererKeepsStateAndSharesQualitySettings) {
  test::TestEngine e;
  auto* r = e->AddSystem(std::make_unique<engine::RenderSystem>(*e, nullptr));
  EXPECT_TRUE(r->isNull());
  // Both routes lead to one settings object, so a change made through either is seen by the other.
  EXPECT_EQ(&r->quality(), e->GetSystem<engine::QualitySettings>());
  auto* go = e->CreateObject("Thing");
  go->AddComponent<engine::MeshFilter>()->SetMesh(engine::Mesh::GetPrimitive(engine::Mesh::Primitive::Box));
  auto* mr = go->AddComponent<engine::MeshRenderer>();
  auto* sun = e->CreateObject("Sun")->AddComponent<engine::Light>();
  EXPECT_EQ(r->renderers().size(), 1u);
  EXPECT_EQ(r->sun(), sun);
  go->SetActive(false);
  // Deactivating takes the renderer off the list at once, with no frame in between. For Destroy
  // below, the list is checked after a frame has run.
  EXPECT_TRUE(r->renderers().empty());
  go->SetActive(true);
  e.Frames(2);
  EXPECT_EQ(r->lastFrame().drawCalls, 0);
  EXPECT_EQ(mr->filter(), go->GetComponent<engine::MeshFilter>());
  engine::LogCapture log;
  EXPECT_FALSE(r->SaveScreenshot(e.assets().path() / "x.png"));  // nothing drawn, and says so
  EXPECT_TRUE(log.Contains("null renderer"));
  e->Destroy(go);
  e.Frames(1);
  EXPECT_TRUE(r->renderers().empty());
}

TEST(RenderSystem, OverlaysKeepTheirOrderAndCanBeReordered) {
  test::TestEngine e;
  auto* r = e->AddSystem(std::make_unique<engine::RenderSystem>(*e, nullptr));
  std::vector<int> calls;
  Counting a(&calls, 1), b(&calls, 2), c(&calls, 3);
  r->AddOverlay(&a, 10);
  r->AddOverlay(&b, -5);
  r->AddOverlay(&c, 10);
  engine::OverlayContext ctx;
  for (auto& o : r->overlays()) o.drawer->DrawOverlay(ctx);
  // Lower numbers are drawn first and equal ones keep the order they were added: b at -5, then a
  // and c at 10, gives 2, 1, 3.
  EXPECT_EQ(calls, (std::vector<int>{2, 1, 3}));
  r->AddOverlay(&b, 20);  // again: moves it
  r->RemoveOverlay(&a);
  calls.clear();
  for (auto& o : r->overlays()) o.drawer->DrawOverlay(ctx);
  // Adding b again changed its place from -5 to 20 without a second entry. With a removed, c at 10
  // comes before b, and each is called once.
  EXPECT_EQ(calls, (std::vector<int>{3, 2}));
}

TEST(RenderSystem, SceneDataSetsRenderComponents) {
  test::TestEngine e;
  // The material below names the Lit shader, so the repository's shaders are copied into this
  // engine's asset folder before anything is loaded. PAHPAD_SOURCE_DIR must be a string literal,
  // because it is joined to the path by literal concatenation.
  std::filesystem::copy(PAHPAD_SOURCE_DIR "/assets/shaders", e.assets().path() / "shaders",
                        std::filesystem::copy_options::recursive);
  e->AddSystem(std::make_unique<engine::RenderSystem>(*e, nullptr));
  e.assets().Write("materials/Red.mat", "shader: Lit\ncolor: \"#FF0000\"\n");
  e.assets().Write("scenes/Sample.yaml", R"(objects:
  - name: Main Camera
    tag: MainCamera
    components:
      - type: Camera
        fieldOfView: 15
        clearFlags: SolidColor
        backgroundColor: [0, 0, 0]
        depthTexture: true
      - type: DigitalGlitch
        intensity: 0.4
  - name: Sun
    components:
      - type: Light
        shadows: Hard
        intensity: 1.2
  - name: Crate
    components:
      - type: MeshFilter
        mesh: Box
      - type: MeshRenderer
        material: materials/Red.mat
        castShadows: false
  - name: Smoke
    components:
      - type: ParticleSystem
        emissionRate: 20
        startSpeed: 5
        shape: Sphere
        bursts: [{time: 0.5, count: 4}]
)");
  engine::Scene& scene = e->ReplaceActiveScene("Sample");
  engine::SceneLoader::LoadScene(*e, e.assets().path() / "scenes/Sample.yaml", scene);
  // Activation is a separate step after loading. The loop runs over a copy of the roots, so
  // objects that are added or removed while one is activated cannot invalidate the iteration.
  for (engine::GameObject* root : std::vector<engine::GameObject*>(scene.roots())) e->Activate(*root);
  auto* cam = engine::Camera::Main(*e);
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->fieldOfView, 15);
  EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::SolidColor);
  EXPECT_TRUE(cam->depthTexture);
  EXPECT_FLOAT_EQ(cam->GetComponent<engine::DigitalGlitch>()->intensity, 0.4f);
  EXPECT_EQ(e->Find("Sun")->GetComponent<engine::Light>()->shadows, engine::LightShadows::Hard);
  auto* mr = e->Find("Crate")->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(mr->GetMaterial());
  // A six-digit colour has no alpha part and comes out opaque.
  EXPECT_EQ(mr->GetMaterial()->color, engine::Color(1, 0, 0, 1));
  EXPECT_FALSE(mr->castShadows);
  // The name Box resolves to the shared primitive, so comparing addresses is enough.
  EXPECT_EQ(mr->filter()->GetMesh(), engine::Mesh::GetPrimitive(engine::Mesh::Primitive::Box).get());
  auto* ps = e->Find("Smoke")->GetComponent<engine::ParticleSystem>();
  EXPECT_EQ(ps->shape, engine::ParticleShape::Sphere);
  ASSERT_EQ(ps->bursts.size(), 1u);
  EXPECT_EQ(ps->bursts[0].count, 4);
}

}  // namespace

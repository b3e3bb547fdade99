// Renderer cost for the test scene: 300 objects (4 shapes, 6 materials), 4 particle systems of 200
// particles, shadows and anti-aliasing as the quality level (the argument, 0 to 3) sets them, and
// two post-process passes (depth of field, glitch), offscreen at 1080 x 1920. Timed: the renderer's
// CPU work for one frame; the GPU (Mesa's software rasteriser here) is drained outside the timed
// part, and the whole frame with the GPU's work is reported as the counter frame_with_gpu_ms.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"

namespace {

using namespace engine;

// The setup runs again on each call of this function, so SDL, the window and the engine are all
// built and torn down inside it. The scene is the same for each quality level; only the argument
// given to ApplyLevel differs.
void BM_RenderTestScene(benchmark::State& state) {
  // A driver chosen in the environment wins; otherwise the offscreen one lets the benchmark run
  // without a display. The hint has to come before SDL_Init, which picks the driver.
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  std::string error;
  auto window = Window::Create("bench", 1080, 1920, true, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    // This block ends the life of the engine, and of the render backend built on the window,
    // before window.reset() below takes the window away.
    EngineOptions o;
    o.assetsDir = PAHPAD_SOURCE_DIR "/assets";
    Engine e(o);
    e.input().SetScreenSize(1080, 1920);
    auto* r = e.AddSystem(std::make_unique<RenderSystem>(e, std::make_unique<GlRenderBackend>(*window)));
    r->quality().ApplyLevel(static_cast<int>(state.range(0)));

    auto lit = Shader::Find(e.assets(), "Lit");
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 6; ++i) {
      auto m = Material::Create(lit, "M" + std::to_string(i));
      // Red rises from 0.3 to 0.8 while blue falls from 0.8 to 0.3, so no two materials share a
      // colour.
      m->color = Color(0.3f + 0.1f * static_cast<float>(i), 0.5f, 0.8f - 0.1f * static_cast<float>(i));
      materials.push_back(m);
    }
    const Mesh::Primitive shapes[] = {Mesh::Primitive::Box, Mesh::Primitive::Sphere,
                                      Mesh::Primitive::Cylinder, Mesh::Primitive::Wedge};
    // A grid of 20 columns and 15 rows, 3 units apart: object 45 is in column 5, row 2, at x = 5 *
    // 3 - 30 = -15 and z = 6. Shape and material repeat every 4 and 6 objects, which gives 12
    // different pairs, each used 25 times.
    for (int i = 0; i < 300; ++i) {
      GameObject* go = e.CreateObject("Obj");
      float x = static_cast<float>(i % 20) * 3.0f - 30.0f;
      float z = static_cast<float>(i / 20) * 3.0f;
      go->transform().SetPosition({x, 0.5f, z});
      go->transform().SetRotation(Euler(0, static_cast<float>(i * 17 % 360), 0));
      go->AddComponent<MeshFilter>()->SetMesh(Mesh::GetPrimitive(shapes[i % 4]));
      go->AddComponent<MeshRenderer>()->SetMaterial(materials[static_cast<size_t>(i % 6)]);
    }
    GameObject* ground = e.CreateObject("Ground");
    ground->transform().SetLocalScale({8, 1, 8});
    ground->transform().SetPosition({0, 0, 20});
    ground->AddComponent<MeshFilter>()->SetMesh(Mesh::GetPrimitive(Mesh::Primitive::Plane));
    ground->AddComponent<MeshRenderer>()->SetMaterial(materials[0]);
    for (int i = 0; i < 4; ++i) {
      GameObject* go = e.CreateObject("Fx");
      go->transform().SetPosition({-15.0f + 10.0f * static_cast<float>(i), 3, 10});
      auto* ps = go->AddComponent<ParticleSystem>();
      ps->Stop(true);
      // The limit and the lifetime are set before Emit so that they hold for the burst. The timed
      // loop never steps the engine, so the particles age only in the single warm step.
      ps->maxParticles = 200;
      ps->startLifetime = 100;
      ps->Emit(200);
    }
    GameObject* sun = e.CreateObject("Sun");
    sun->transform().SetRotation(Euler(50, -30, 0));
    sun->AddComponent<Light>();
    GameObject* camGo = e.CreateObject("Camera");
    camGo->transform().SetPosition({0, 18, -22});
    camGo->transform().LookAt(Vec3(0, 0, 15));
    camGo->AddComponent<Camera>()->depthTexture = true;
    auto dof = Material::Create(Shader::Find(e.assets(), "Hidden/DepthOfField"));
    dof->SetFloat("_FocusDistance", 30);
    dof->SetFloat("_FocusRange", 10);
    dof->SetFloat("_FocusFalloff", 3);
    dof->SetFloat("_BlurAlpha", 1);
    auto glitch = Material::Create(Shader::Find(e.assets(), "Hidden/DigitalGlitch"));
    glitch->SetFloat("intensity", 0.3f);
    // The order of this list is the order in which the passes are added to the camera: depth of
    // field, then glitch.
    for (auto& m : {dof, glitch}) {
      auto* pass = camGo->AddComponent<PostProcessPass>();
      pass->material.asset = m;
      pass->readsDepth = true;
    }
    e.Step(1.0f / 60.0f);  // warm: compile programs, upload meshes
    // Waits for the warm frame's GPU work, which would otherwise be counted in the first measured
    // frame.
    glFinish();
    double withGpu = 0;
    for (auto _ : state) {
      // This clock runs on through the paused part, so withGpu covers Render and the drain, while
      // the benchmark's own time covers Render alone. Draining in each iteration also keeps one
      // frame's GPU work from delaying the next.
      const auto begin = std::chrono::steady_clock::now();
      r->Render();
      state.PauseTiming();
      glFinish();
      withGpu += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
      state.ResumeTiming();
    }
    state.counters["frame_with_gpu_ms"] = withGpu / static_cast<double>(state.iterations());
    // These counters describe the last frame drawn, not a mean over the iterations as
    // frame_with_gpu_ms is.
    const FrameStats& f = r->lastFrame();
    state.counters["draw_calls"] = f.drawCalls;
    state.counters["shadow_draws"] = f.shadowDrawCalls;
    state.counters["state_changes"] = f.stateChanges;
    state.counters["renderer_cpu_ms"] = f.cpuMilliseconds;
  }
  // The window goes first, as it must not outlive the video subsystem that SDL_Quit shuts down.
  window.reset();
  SDL_Quit();
}
// Registers one run for each level 0, 1, 2 and 3, each measured for at least two seconds.
BENCHMARK(BM_RenderTestScene)
    ->DenseRange(0, 3)
    ->ArgName("quality")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

/*
 * Keeps the lists of what a frame draws and hands itself to the backend, which reads them back
 * through the accessors. Components and overlay drawers are held as raw pointers and not owned, so
 * each must be removed before it is destroyed. The backend is replaced by the null one whenever
 * none is given, which is why the other methods use it without a check.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DigitalGlitch.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {
// Adding an item twice leaves a single entry at its first position, so one removal is enough.
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
// Order matters to the lists that use this: cameras of equal depth keep their enable order, and
// sun() takes the first directional light.
template <class T>
void RemoveKeepOrder(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
// Any old entry is dropped before the new one goes to the end, and the stable sort keeps equal
// orders as they stand. Adding A and B at order 0 and then A again therefore draws B first, then
// A.
template <class D>
void AddOrdered(std::vector<RenderSystem::Ordered<D>>& list, D* drawer, int order, uint64_t seq) {
  if (!drawer) return;
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& o) { return o.drawer == drawer; }),
             list.end());
  list.push_back({drawer, order, seq});
  std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.order < b.order; });
}
template <class D>
void RemoveOrdered(std::vector<RenderSystem::Ordered<D>>& list, D* drawer) {
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& o) { return o.drawer == drawer; }),
             list.end());
}
}  // namespace

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : engine_(engine), backend_(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()) {
  // The engine owns the settings and this is a plain pointer to them. An existing QualitySettings
  // is reused, so values set before the renderer was made are kept.
  quality_ = engine.GetSystem<QualitySettings>();
  if (!quality_) quality_ = engine.AddSystem(std::make_unique<QualitySettings>());
  RegisterTypes(engine);
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  // The previous backend is destroyed here, so a reference obtained earlier from backend() no
  // longer holds.
  backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void RenderSystem::RegisterTypes(Engine& engine) {
  RegisterComponent<Camera>("Camera");
  RegisterComponent<Light>("Light");
  RegisterComponent<MeshFilter>("MeshFilter");
  RegisterComponent<MeshRenderer>("MeshRenderer");
  RegisterComponent<ParticleSystem>("ParticleSystem");
  RegisterComponent<ParticleSystemRenderer>("ParticleSystemRenderer");
  RegisterComponent<PostProcessPass>("PostProcessPass");
  RegisterComponent<DigitalGlitch>("DigitalGlitch");
  Assets& a = engine.assets();
  // Each loader is added only if its type has none, so a loader registered earlier by other code
  // stays in place.
  if (!a.HasLoader<Texture>()) Texture::RegisterLoader(a);
  if (!a.HasLoader<Mesh>()) Mesh::RegisterLoader(a);
  if (!a.HasLoader<Shader>()) Shader::RegisterLoader(a);
  if (!a.HasLoader<Material>()) Material::RegisterLoader(a);
}

void RenderSystem::AddOverlay(OverlayDrawer* drawer, int order) {
  AddOrdered(overlays_, drawer, order, overlaySequence_++);
}
void RenderSystem::RemoveOverlay(OverlayDrawer* drawer) { RemoveOrdered(overlays_, drawer); }
void RenderSystem::AddWorldOverlay(WorldOverlayDrawer* drawer, int order) {
  AddOrdered(worldOverlays_, drawer, order, overlaySequence_++);
}
void RenderSystem::RemoveWorldOverlay(WorldOverlayDrawer* drawer) { RemoveOrdered(worldOverlays_, drawer); }

void RenderSystem::AddCamera(Camera* c) {
  AddOnce(cameras_, c);
  camerasSorted_ = false;
}
void RenderSystem::RemoveCamera(Camera* c) { RemoveKeepOrder(cameras_, c); }
void RenderSystem::AddRenderer(MeshRenderer* r) { AddOnce(renderers_, r); }
void RenderSystem::RemoveRenderer(MeshRenderer* r) {
  // Draw order among opaque objects is by material, not by list order, so the cheap removal is fine.
  auto it = std::find(renderers_.begin(), renderers_.end(), r);
  // Removing the last entry works too: it is assigned to itself and then popped.
  if (it == renderers_.end()) return;
  *it = renderers_.back();
  renderers_.pop_back();
}
void RenderSystem::AddLight(Light* l) { AddOnce(lights_, l); }
void RenderSystem::RemoveLight(Light* l) { RemoveKeepOrder(lights_, l); }
void RenderSystem::AddParticleSystem(ParticleSystem* p) { AddOnce(particles_, p); }
void RenderSystem::RemoveParticleSystem(ParticleSystem* p) { RemoveKeepOrder(particles_, p); }

// Sorts the member list itself on every call and returns a reference to it, so adding or removing
// cameras while looping over the result would invalidate the loop.
const std::vector<Camera*>& RenderSystem::cameras() {
  // Depth can change at any time; a stable sort keeps the enable order among equal depths.
  std::stable_sort(cameras_.begin(), cameras_.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  camerasSorted_ = true;
  return cameras_;
}

// Follows the list's order, so when the current sun is disabled the next directional light takes
// over, and null is returned once none is left.
Light* RenderSystem::sun() const {
  for (Light* l : lights_)
    if (l->type == LightType::Directional) return l;
  return nullptr;
}

void RenderSystem::Render() {
  auto start = std::chrono::steady_clock::now();
  // The backend fills a fresh local copy, so counts start from zero and lastFrame() still gives
  // the previous frame while this one is being drawn.
  FrameStats stats;
  backend_->RenderFrame(*this, stats);
  stats.cpuMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  stats_ = stats;
  // Comes after the clock is read, so time spent waiting in Present, for vertical sync for
  // instance, is not part of cpuMilliseconds.
  backend_->Present();
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& file) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!backend_->ReadPixels(rgba, w, h)) {
    Log::Error("screenshot '", file.string(), "': the renderer has drawn no frame",
               backend_->isNull() ? " (null renderer)" : "");
    return false;
  }
  // The rows arrive bottom to top and are passed on unchanged, since WritePng turns them over.
  return WritePng(file, rgba.data(), w, h);
}

std::shared_ptr<Shader> RenderSystem::FindShader(const std::string& name) {
  return Shader::Find(engine_.assets(), name);
}

}  // namespace engine

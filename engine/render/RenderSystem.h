#pragma once
// The renderer as an engine system: keeps the lists of cameras, renderers, lights and particle
// systems (components add themselves while enabled), the world settings (sky, ambient, fog), the
// overlays of other subsystems, and draws a frame through its backend after LateUpdate.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class QualitySettings;
class Shader;

class RenderSystem : public EngineSystem {
 public:
  // backend null: the null renderer. quality: the engine's QualitySettings system (added if the
  // engine has none).
  RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend);
  ~RenderSystem() override;

  // Registers the renderer's component types and asset loaders (textures, meshes, shaders,
  // materials) with scene data; safe to call more than once.
  static void RegisterTypes(Engine& engine);

  Engine& engine() const { return engine_; }
  RenderSettings& settings() { return settings_; }
  QualitySettings& quality() const { return *quality_; }
  bool isNull() const { return backend_->isNull(); }
  RenderBackend& backend() { return *backend_; }
  // Swaps the backend (the app puts the GL renderer in once it has a window); null: the null one.
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  const FrameStats& lastFrame() const { return stats_; }

  // Recomputes the environment lighting after the sky or ambient changed.
  void UpdateEnvironment() { ++settings_.environmentUpdates; }

  // ---- overlays -----------------------------------------------------------------------------
  // Lower orders draw first (below). Adding the same drawer again changes its order.
  void AddOverlay(OverlayDrawer* drawer, int order);
  void RemoveOverlay(OverlayDrawer* drawer);
  void AddWorldOverlay(WorldOverlayDrawer* drawer, int order);
  void RemoveWorldOverlay(WorldOverlayDrawer* drawer);
  template <class D>
  struct Ordered {
    D* drawer;
    int order;
    uint64_t sequence;
  };
  const std::vector<Ordered<OverlayDrawer>>& overlays() const { return overlays_; }
  const std::vector<Ordered<WorldOverlayDrawer>>& worldOverlays() const { return worldOverlays_; }

  // ---- what is drawn ------------------------------------------------------------------------
  void AddCamera(Camera* c);
  void RemoveCamera(Camera* c);
  void AddRenderer(MeshRenderer* r);
  void RemoveRenderer(MeshRenderer* r);
  void AddLight(Light* l);
  void RemoveLight(Light* l);
  void AddParticleSystem(ParticleSystem* p);
  void RemoveParticleSystem(ParticleSystem* p);
  // Enabled cameras, by ascending depth (ties: the order they were enabled).
  const std::vector<Camera*>& cameras();
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
  // The first enabled directional light, or null.
  Light* sun() const;

  // ---- frame --------------------------------------------------------------------------------
  void Render() override;
  // Writes the last drawn frame to a PNG; false (with a logged reason) when there is none or the
  // file cannot be written.
  bool SaveScreenshot(const std::filesystem::path& file);

  // The shader of that name from the asset folder, or null (logged once).
  std::shared_ptr<Shader> FindShader(const std::string& name);

 private:
  Engine& engine_;
  std::unique_ptr<RenderBackend> backend_;
  QualitySettings* quality_ = nullptr;
  RenderSettings settings_;
  FrameStats stats_;
  std::vector<Camera*> cameras_;
  bool camerasSorted_ = true;
  std::vector<MeshRenderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particles_;
  std::vector<Ordered<OverlayDrawer>> overlays_;
  std::vector<Ordered<WorldOverlayDrawer>> worldOverlays_;
  uint64_t overlaySequence_ = 0;
};

}  // namespace engine

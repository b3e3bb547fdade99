#pragma once
// The OpenGL ES 3.0 renderer. Per frame: each camera by depth through the camera pass (its
// shadow cascades, its own target, its effects) into the frame, then the screen overlays on top.
// The parts: a cache of the GL state (GlStateCache), the GPU resources (GlResources), the
// uniforms every shader reads (GlFrameUniforms), and the passes (GlShadowPass, GlCameraPass,
// GlParticlePass, GlOverlayPass).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/GlCameraPass.h"
#include "engine/render/GlFrameUniforms.h"
#include "engine/render/GlOverlayPass.h"
#include "engine/render/GlParticlePass.h"
#include "engine/render/GlResources.h"
#include "engine/render/GlShadowPass.h"
#include "engine/render/GlStateCache.h"
#include "engine/render/GlTypes.h"
#include "engine/render/OverlayContext.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Window;

class GlRenderBackend : public RenderBackend {
 public:
  // window: carries the context and, when visible, is presented to. It must outlive the backend.
  explicit GlRenderBackend(Window& window);
  ~GlRenderBackend() override;

  bool isNull() const override { return false; }
  void RenderFrame(RenderSystem& system, FrameStats& stats) override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  void Present() override;
  // Finds and compiles the shaders every frame draws with (in the asset folder's shaders/), before
  // the first frame: what is wrong with the first one that is missing or broken, or "".
  std::string PrepareBuiltinShaders(RenderSystem& system);
  static constexpr const char* kBuiltinShaders[] = {
      "Hidden/Blit", "Hidden/Overlay",    "Hidden/SkyGradient", "Hidden/ShadowCaster",
      "Lit",         "Particles/Standard"};

 private:
  // The context's first frame: shared buffers and the state every draw assumes.
  void Init();

  Window& window_;
  // Declared in the order they depend on each other, so that each part goes before what it uses.
  GlStateCache state_;
  GlResources resources_{state_};
  GlShadowPass shadows_{state_, resources_};
  GlFrameUniforms uniforms_{shadows_};
  GlParticlePass particles_{state_, resources_, uniforms_};
  GlOverlayPass overlays_{state_, resources_};
  GlCameraPass cameras_{state_, resources_, uniforms_, {shadows_, particles_, overlays_}};
  gl_backend::Target frame_;
  OverlayContext overlay_;
  bool ready_ = false;
  bool drewFrame_ = false;
};

}  // namespace engine

#pragma once
// One camera's pass: the draw list gathered and culled, the shadows for its view, then into the
// camera's own target (multisampled per the quality level) the sky, opaque objects instanced and
// sorted by program, material and mesh, transparent objects and particles back to front, world
// overlays; resolved, run through the camera's effects in component order, and written into the
// frame.
#include <memory>
#include <vector>

#include "engine/render/GlTypes.h"

namespace engine {

class Camera;
class CameraEffect;
class GlFrameUniforms;
class GlOverlayPass;
class GlParticlePass;
class GlResources;
class GlShadowPass;
class GlStateCache;
class Material;
class OverlayContext;
class RenderSystem;
struct FrameStats;

class GlCameraPass {
 public:
  struct Passes {
    GlShadowPass& shadows;
    GlParticlePass& particles;
    GlOverlayPass& overlays;
  };
  GlCameraPass(GlStateCache& state, GlResources& resources, const GlFrameUniforms& uniforms, Passes passes)
      : state_(state), resources_(resources), uniforms_(uniforms), passes_(passes) {}
  ~GlCameraPass();
  GlCameraPass(const GlCameraPass&) = delete;
  GlCameraPass& operator=(const GlCameraPass&) = delete;

  // Draws cam over frame (the cameras before it drew there first); overlay collects its world
  // overlays.
  void Render(RenderSystem& sys, Camera& cam, gl_backend::Target& frame, OverlayContext& overlay,
              FrameStats& stats);
  // A full-screen triangle from srcTexture into dst (the bound target when null), through
  // program, or as a plain copy through the built-in blit shader when program is null.
  void Blit(uint32_t srcTexture, const gl_backend::Target* dst, gl_backend::Program* program,
            FrameStats& stats);

 private:
  void Gather(RenderSystem& sys, const Camera& cam, FrameStats& stats);
  void DrawSky(RenderSystem& sys, const Camera& cam, FrameStats& stats);
  // One triangle over the whole target, without depth, blending or culling (sky, blits, effects).
  void DrawFullScreenTriangle(FrameStats& stats);
  void DrawRun(const Camera& cam, const std::vector<gl_backend::DrawItem>& items, size_t begin, size_t end,
               FrameStats& stats);
  void RunEffects(Camera& cam, gl_backend::Target& frame, FrameStats& stats);

  GlStateCache& state_;
  GlResources& resources_;
  const GlFrameUniforms& uniforms_;
  Passes passes_;
  gl_backend::Target camera_, pingPong_[2];
  std::shared_ptr<Material> defaultMaterial_;
  Shader* runShader_ = nullptr;  // the shader whose frame uniforms were sent in this pass
  // Reused every frame (no allocation once warm).
  std::vector<gl_backend::DrawItem> opaque_, transparent_, casters_;
  std::vector<Mat4> instances_;
  std::vector<CameraEffect*> effects_;
};

}  // namespace engine

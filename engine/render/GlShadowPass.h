#pragma once
// The shadow pass: the sun's cascaded depth maps for one camera, and the uniforms with which the
// lit shaders read them.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/GlTypes.h"

namespace engine {

class Camera;
class GlResources;
class GlStateCache;
class Light;
class RenderSystem;
struct FrameStats;

class GlShadowPass {
 public:
  GlShadowPass(GlStateCache& state, GlResources& resources) : state_(state), resources_(resources) {}
  ~GlShadowPass();
  GlShadowPass(const GlShadowPass&) = delete;
  GlShadowPass& operator=(const GlShadowPass&) = delete;

  // Draws the casters (sorted by mesh) into the cascades of cam's view; shadows stay off when
  // there is no sun, the sun or the quality level has none, or the caster shader is broken.
  void Render(RenderSystem& sys, const Camera& cam, const Light* sun,
              const std::vector<gl_backend::DrawItem>& casters, FrameStats& stats);
  // The shadow uniforms of a lit shader (whether shadows are on, their cascades and matrices).
  void SetUniforms(gl_backend::Program& p) const;
  // The depth maps on their texture unit.
  void BindMap() const;

 private:
  GlStateCache& state_;
  GlResources& resources_;
  uint32_t shadowMap_ = 0;
  std::vector<uint32_t> shadowFbos_;
  int shadowSize_ = 0, shadowLayers_ = 0;
  bool shadowsActive_ = false;
  bool shadowSoft_ = false;
  float shadowStrength_ = 1;
  int cascadeCount_ = 1;
  Mat4 shadowMatrices_[4];
  Vec4 cascadeSplits_{0};
  std::vector<Mat4> instances_;  // reused every frame
};

}  // namespace engine

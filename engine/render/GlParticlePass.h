#pragma once
// The particle pass: every particle system's particles as camera-facing quads, streamed each
// frame, blended over the scene.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class GlFrameUniforms;
class GlResources;
class GlStateCache;
class Material;
class RenderSystem;
struct FrameStats;

class GlParticlePass {
 public:
  GlParticlePass(GlStateCache& state, GlResources& resources, const GlFrameUniforms& uniforms)
      : state_(state), resources_(resources), uniforms_(uniforms) {}

  void Draw(RenderSystem& sys, const Camera& cam, FrameStats& stats);

 private:
  // A soft round dot, so a system without a material still reads as particles.
  Material& DefaultMaterial(RenderSystem& sys);

  GlStateCache& state_;
  GlResources& resources_;
  const GlFrameUniforms& uniforms_;
  std::shared_ptr<Material> defaultMaterial_;
  std::vector<float> vertices_;  // reused every frame
  std::vector<uint32_t> indices_;
};

}  // namespace engine

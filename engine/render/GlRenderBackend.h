#pragma once
// The OpenGL ES 3.0 renderer. Per frame: directional shadow cascades, then each camera by depth
// into its own target (multisampled per the quality level), sky, opaque objects instanced and
// sorted by program, material and mesh, transparent objects and particles back to front, world
// overlays, the camera's effects, and finally the screen overlays. GL state is tracked so that a
// bind the previous draw already made is not repeated.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/GpuHandle.h"
#include "engine/render/OverlayContext.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class MeshRenderer;
class Shader;
class Texture;
class Window;
struct RenderSettings;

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

  struct Target {
    uint32_t fbo = 0;
    uint32_t color = 0;  // texture
    uint32_t depth = 0;  // texture (0 for colour-only targets)
    uint32_t msaaFbo = 0;
    uint32_t msaaColor = 0;  // renderbuffers
    uint32_t msaaDepth = 0;
    int width = 0, height = 0, samples = 0;
  };
  struct Program {
    uint32_t id = 0;
    std::unordered_map<std::string, int> uniforms;
    int Uniform(const std::string& name);
  };
  struct DrawItem {
    MeshRenderer* renderer;
    Mesh* mesh;
    Material* material;
    Shader* shader;
    Mat4 model;
    float distance;
  };

 private:
  void Init();
  void ProcessReleases();
  void EnsureTarget(Target& t, int w, int h, bool withDepth, int samples);
  void FreeTarget(Target& t);
  Program* UseShader(Shader* shader);
  void BindTexture(int unit, const Texture* texture);
  void BindRawTexture(int unit, uint32_t texture);
  void SetBlend(int mode);
  void SetDepth(bool test, bool write, bool lessEqual = false);
  void SetCull(bool back);
  void BindVertexArray(uint32_t vao);
  void Claim(GpuHandle& g);
  bool PrepareMesh(Mesh& mesh);
  void ApplyMaterial(Program& p, Material& m, FrameStats& stats);
  void SetFrameUniforms(Program& p, const Camera& cam);
  void DrawInstanced(Mesh& mesh, const Mat4* models, int count, FrameStats& stats);

  void RenderShadows(RenderSystem& sys, const Camera& cam, FrameStats& stats);
  void RenderCamera(RenderSystem& sys, Camera& cam, FrameStats& stats);
  void DrawSky(RenderSystem& sys, const Camera& cam, FrameStats& stats);
  void DrawParticles(RenderSystem& sys, const Camera& cam, FrameStats& stats);
  void DrawOverlayBatches(const OverlayContext& ctx, bool world, FrameStats& stats);
  void Blit(uint32_t srcTexture, const Target* dst, Program* program, FrameStats& stats);
  std::shared_ptr<Shader> Builtin(RenderSystem& sys, const char* name);

  Window& window_;
  std::shared_ptr<GpuReleaseQueue> releases_;
  std::unordered_map<uint32_t, Program> programs_;  // by shader id
  std::unordered_map<std::string, std::shared_ptr<Shader>> builtins_;
  std::shared_ptr<Material> defaultMaterial_;
  std::shared_ptr<Material> defaultParticleMaterial_;

  Target frame_, camera_, pingPong_[2];
  uint32_t shadowMap_ = 0;
  std::vector<uint32_t> shadowFbos_;
  int shadowSize_ = 0, shadowLayers_ = 0;
  bool shadowsActive_ = false;
  bool shadowSoft_ = false;
  float shadowStrength_ = 1;
  int cascadeCount_ = 1;
  Mat4 shadowMatrices_[4];
  Vec4 cascadeSplits_{0};

  uint32_t instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  uint32_t dynamicVao_ = 0, dynamicVbo_ = 0, dynamicIbo_ = 0;
  size_t dynamicVboSize_ = 0, dynamicIboSize_ = 0;
  uint32_t emptyVao_ = 0;
  uint32_t whiteTexture_ = 0;
  uint32_t maxSamples_ = 0;
  bool ready_ = false;
  bool drewFrame_ = false;

  // GL state last set.
  uint32_t curProgram_ = 0, curVao_ = 0;
  uint32_t curTextures_[8] = {};
  int curBlend_ = -1, curDepthTest_ = -1, curDepthWrite_ = -1, curDepthFunc_ = -1, curCull_ = -1;
  Material* curMaterial_ = nullptr;
  FrameStats* stats_ = nullptr;

  // Reused every frame (no allocation once warm).
  std::vector<DrawItem> opaque_, transparent_, casters_;
  std::vector<Mat4> instances_;
  std::vector<float> particleVerts_;
  std::vector<uint32_t> particleIndices_;
  OverlayContext overlay_;
  std::vector<class CameraEffect*> effects_;
  int frameWidth_ = 0, frameHeight_ = 0;
  int textureLimit_ = 0;
  double time_ = 0;
  RenderSettings* settings_ = nullptr;
  class Light* sun_ = nullptr;
};

}  // namespace engine

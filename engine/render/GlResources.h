#pragma once
// The GL backend's resources: compiled shader programs, uploaded textures and meshes, render
// targets, the built-in shaders, the streamed vertex buffers, and the release of GPU names that
// textures and meshes give back when they die.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math/Math.h"
#include "engine/render/GlTypes.h"
#include "engine/render/GpuHandle.h"

namespace engine {

class GlStateCache;
class Material;
class Mesh;
class RenderSystem;
class Shader;
class Texture;
struct FrameStats;

class GlResources {
 public:
  explicit GlResources(GlStateCache& state);
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  // Creates the shared buffers once the context is current (the first frame).
  void Init();
  // Deletes the names that dead textures and meshes gave back.
  void ProcessReleases();
  // The mip levels that mipmapped textures skip at the quality level (0 to 3).
  void SetTextureLimit(int limit) { textureLimit_ = limit; }

  // ---- render targets ---------------------------------------------------------------------------
  // (Re)creates t when its size, depth or sample count differ; samples beyond the device's
  // limit are capped, fewer than 2 mean none.
  void EnsureTarget(gl_backend::Target& t, int w, int h, bool withDepth, int samples);
  void FreeTarget(gl_backend::Target& t);

  // ---- shaders ----------------------------------------------------------------------------------
  // A built-in shader of the asset folder (Hidden/Blit, ...), looked up once; null (warned once)
  // when it is missing.
  std::shared_ptr<Shader> Builtin(RenderSystem& sys, const char* name);
  // A built-in shader already looked up, or null.
  Shader* FindBuiltin(const char* name) const;
  // Makes the shader's program current, compiling and linking it the first time; null for a
  // shader that does not compile (logged once, drawn as nothing).
  gl_backend::Program* UseShader(Shader* shader);

  // ---- textures, materials, meshes -------------------------------------------------------------
  // Binds the texture to unit, uploading it when it is new or changed; null binds white.
  void BindTexture(int unit, const Texture* texture);
  // Sends the material's colour, tiling, values and textures, unless the program holds them.
  void ApplyMaterial(gl_backend::Program& p, Material& m, FrameStats& stats);
  // Uploads the mesh when it is new or changed; false for an empty mesh.
  bool PrepareMesh(Mesh& mesh);
  // One instanced draw of mesh under each model matrix.
  void DrawInstanced(Mesh& mesh, const Mat4* models, int count, FrameStats& stats);
  // Streams vertices and indices into the shared dynamic buffers and binds them, with its vertex
  // array (particles and overlays set their attribute layout after).
  void StreamDynamic(const void* vertices, size_t vertexBytes, const void* indices, size_t indexBytes);
  // A vertex array with no buffers, for full-screen triangles.
  uint32_t emptyVertexArray() const { return emptyVao_; }

 private:
  // A resource drawn by another renderer before gives its names back to that renderer.
  void Claim(GpuHandle& g);

  GlStateCache& state_;
  std::shared_ptr<GpuReleaseQueue> releases_;
  std::unordered_map<uint32_t, gl_backend::Program> programs_;  // by shader id
  std::unordered_map<std::string, std::shared_ptr<Shader>> builtins_;
  uint32_t instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  uint32_t dynamicVao_ = 0, dynamicVbo_ = 0, dynamicIbo_ = 0;
  size_t dynamicVboSize_ = 0, dynamicIboSize_ = 0;
  uint32_t emptyVao_ = 0;
  uint32_t whiteTexture_ = 0;
  uint32_t maxSamples_ = 0;
  int textureLimit_ = 0;
};

}  // namespace engine

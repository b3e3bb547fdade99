#pragma once
// The GL state the backend last set (program, vertex array, texture bindings, blend, depth,
// culling, and which material's uniforms the program holds), so that only changes reach the
// driver. Code that changes GL state behind the cache's back tells it (the Forget calls).
#include <cstdint>

#include "engine/render/GlTypes.h"

namespace engine {

class Material;
struct FrameStats;

class GlStateCache {
 public:
  // The frame's counters, while a frame is drawn (null between frames).
  void SetStats(FrameStats* stats) { stats_ = stats; }
  FrameStats* stats() const { return stats_; }

  void BindRawTexture(int unit, uint32_t texture);
  // The caller bound texture to unit itself (an upload).
  void NoteTexture(int unit, uint32_t texture) { textures_[unit] = texture; }
  void SetBlend(int mode);
  void SetDepth(bool test, bool write, bool lessEqual = false);
  void SetCull(bool back);
  void BindVertexArray(uint32_t vao);
  // Makes program current; true when it was not (the material must then be sent again).
  bool UseProgram(uint32_t program);
  // The caller made program current itself (just after linking it).
  void NoteProgram(uint32_t program) { program_ = program; }

  // The material whose values the current program holds.
  bool IsCurrentMaterial(const Material* m) const { return material_ == m; }
  void SetCurrentMaterial(const Material* m) { material_ = m; }
  void ForgetMaterial() { material_ = nullptr; }

  // GL names deleted, or texture units rebound, outside the cache.
  void ForgetTexture(uint32_t texture);
  void ForgetAllTextures();
  void ForgetVertexArray(uint32_t vao);

 private:
  void CountChange();

  uint32_t program_ = 0, vao_ = 0;
  uint32_t textures_[gl_backend::kTextureUnits] = {};
  int blend_ = -1, depthTest_ = -1, depthWrite_ = -1, depthFunc_ = -1, cull_ = -1;
  const Material* material_ = nullptr;
  FrameStats* stats_ = nullptr;
};

}  // namespace engine

/*
 * Filters GL state calls: a setter compares the wanted value with the one remembered and calls the
 * driver only when they differ. The switches start at -1, which equals neither true, false nor a
 * blend mode, so the first call gets through. This holds only while code making its own GL calls
 * reports them through the Note and Forget methods.
 */
#include "engine/render/GlStateCache.h"

#include <GLES3/gl3.h>

#include "engine/render/RenderBackend.h"

namespace engine {

using namespace gl_backend;

void GlStateCache::CountChange() {
  if (stats_) ++stats_->stateChanges;
}

void GlStateCache::BindRawTexture(int unit, uint32_t texture) {
  if (textures_[unit] == texture) return;
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, texture);
  textures_[unit] = texture;
  CountChange();
}

void GlStateCache::SetBlend(int mode) {
  if (blend_ == mode) return;
  blend_ = mode;
  CountChange();
  if (mode == kBlendOff) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  // Alpha mode accumulates coverage in the target, so 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75;
  // the other branch keeps the target's alpha.
  if (mode == kBlendAlpha)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

void GlStateCache::SetDepth(bool test, bool write, bool lessEqual) {
  if (depthTest_ != test) {
    test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    depthTest_ = test;
    CountChange();
  }
  if (depthWrite_ != write) {
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    depthWrite_ = write;
    CountChange();
  }
  if (depthFunc_ != lessEqual) {
    glDepthFunc(lessEqual ? GL_LEQUAL : GL_LESS);
    depthFunc_ = lessEqual;
  }
}

void GlStateCache::SetCull(bool back) {
  if (cull_ == back) return;
  back ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
  cull_ = back;
  CountChange();
}

void GlStateCache::BindVertexArray(uint32_t vao) {
  if (vao_ == vao) return;
  glBindVertexArray(vao);
  vao_ = vao;
}

bool GlStateCache::UseProgram(uint32_t program) {
  if (program_ == program) return false;
  glUseProgram(program);
  program_ = program;
  // Uniform values belong to a program, so the material last sent no longer counts.
  material_ = nullptr;
  CountChange();
  return true;
}

// GL may reuse a deleted name; a stale entry would make BindRawTexture skip the new texture.
void GlStateCache::ForgetTexture(uint32_t texture) {
  if (!texture) return;
  for (auto& t : textures_)
    if (t == texture) t = 0;
}

void GlStateCache::ForgetAllTextures() {
  for (auto& t : textures_) t = 0;
}

void GlStateCache::ForgetVertexArray(uint32_t vao) {
  if (vao_ == vao) vao_ = 0;
}

}  // namespace engine

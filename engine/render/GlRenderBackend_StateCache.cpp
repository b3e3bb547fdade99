// The GL state the backend last set (blend, depth, culling, bindings), so that only changes reach the driver.
#include <GLES3/gl3.h>

#include "engine/render/GlRenderBackend.h"
#include "engine/render/GlRenderBackendShared.h"
#include "engine/render/Texture.h"

namespace engine {

using namespace gl_backend;

// Filters the backend's GL state calls: each method compares the request with a cur member and
// calls the driver only when they differ. This holds only while those members match the real
// context, so a direct GL call that changes the same state leaves them stale and a later request
// may be dropped. stats_ may be null.
void GlRenderBackend::BindRawTexture(int unit, uint32_t texture) {
  if (curTextures_[unit] == texture) return;
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, texture);
  curTextures_[unit] = texture;
  if (stats_) ++stats_->stateChanges;
}

void GlRenderBackend::SetBlend(int mode) {
  if (curBlend_ == mode) return;
  curBlend_ = mode;
  if (stats_) ++stats_->stateChanges;
  if (mode == kBlendOff) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  // Alpha mode also builds up coverage in the target's alpha. A mode that is neither off nor alpha
  // adds colour scaled by source alpha and, through GL_ZERO and GL_ONE, leaves the target's alpha
  // as it was.
  if (mode == kBlendAlpha)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

void GlRenderBackend::SetDepth(bool test, bool write, bool lessEqual) {
  if (curDepthTest_ != test) {
    test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    curDepthTest_ = test;
    if (stats_) ++stats_->stateChanges;
  }
  if (curDepthWrite_ != write) {
    // The mask governs glClear as well, so a depth clear needs write set.
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    curDepthWrite_ = write;
    if (stats_) ++stats_->stateChanges;
  }
  if (curDepthFunc_ != lessEqual) {
    glDepthFunc(lessEqual ? GL_LEQUAL : GL_LESS);
    curDepthFunc_ = lessEqual;
  }
}

void GlRenderBackend::SetCull(bool back) {
  if (curCull_ == back) return;
  back ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
  curCull_ = back;
  if (stats_) ++stats_->stateChanges;
}

void GlRenderBackend::BindVertexArray(uint32_t vao) {
  if (curVao_ == vao) return;
  glBindVertexArray(vao);
  curVao_ = vao;
}

}  // namespace engine

/*
 * Draws the triangles collected in an OverlayContext, uploaded once for all batches. Batches go
 * out in list order with alpha blending and no depth writes, so a later one lies over an earlier
 * one. Between batches only the scissor box, the texture and the alpha flag change.
 */
#include "engine/render/GlOverlayPass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>

#include "engine/render/GlResources.h"
#include "engine/render/GlStateCache.h"
#include "engine/render/OverlayContext.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

using namespace gl_backend;

void GlOverlayPass::Draw(const OverlayContext& ctx, bool world, FrameStats& stats) {
  if (ctx.batches().empty()) return;
  Shader* shader = resources_.FindBuiltin("Hidden/Overlay");
  if (!shader) return;
  Program* p = resources_.UseShader(shader);
  if (!p) return;
  state_.ForgetMaterial();
  state_.SetBlend(kBlendAlpha);
  // World overlays are tested against the scene's depth and can be hidden by it; the others ignore
  // it.
  state_.SetDepth(world, false, true);
  state_.SetCull(false);
  const auto& verts = ctx.vertices();
  const auto& idx = ctx.indices();
  // Must come before the attribute pointers, which are offsets into the buffer bound at that
  // moment.
  resources_.StreamDynamic(verts.data(), verts.size() * sizeof(OverlayContext::ClipVertex), idx.data(),
                           idx.size() * sizeof(uint32_t));
  const GLsizei stride = sizeof(OverlayContext::ClipVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayContext::ClipVertex, position)));
  glDisableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayContext::ClipVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayContext::ClipVertex, color)));
  bool scissor = false;
  const int alphaOnly = p->Uniform("_MainTexAlpha");
  // Matches neither 0 nor 1, so the first batch sends the flag.
  int drawnAlphaOnly = -1;
  for (const auto& b : ctx.batches()) {
    if (const int a = b.texture && b.texture->format() == TextureFormat::Alpha8; a != drawnAlphaOnly) {
      glUniform1f(alphaOnly, static_cast<float>(a));
      drawnAlphaOnly = a;
    }
    if (b.clipped != scissor) {
      b.clipped ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
      scissor = b.clipped;
    }
    // GL rejects a negative size and would keep the previous box; zero draws nothing.
    if (b.clipped) glScissor(b.clip.x, b.clip.y, std::max(b.clip.width, 0), std::max(b.clip.height, 0));
    resources_.BindTexture(kUnitMain, b.texture);
    // The offset is in bytes: firstIndex 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
  }
  // A scissor left on would also cut later clears and blits.
  if (scissor) glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine

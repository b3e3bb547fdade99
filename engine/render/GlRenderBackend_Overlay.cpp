// The batched overlay draws (UI on screen and in the world).
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/render/GlRenderBackend.h"
#include "engine/render/GlRenderBackendShared.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

using namespace gl_backend;

// Uploads the context's vertices and indices once, then draws each batch as a range of that index
// buffer. Without batches or a working overlay shader it returns before changing blend, depth or
// buffer state.
void GlRenderBackend::DrawOverlayBatches(const OverlayContext& ctx, bool world, FrameStats& stats) {
  if (ctx.batches().empty()) return;
  auto it = builtins_.find("Hidden/Overlay");
  if (it == builtins_.end()) return;
  Program* p = UseShader(it->second.get());
  if (!p) return;
  curMaterial_ = nullptr;
  SetBlend(kBlendAlpha);
  // World overlays are tested against the scene's depth and screen overlays are not. Neither
  // writes depth.
  SetDepth(world, false, true);
  SetCull(false);
  BindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  const auto& verts = ctx.vertices();
  const auto& idx = ctx.indices();
  size_t vbytes = verts.size() * sizeof(OverlayContext::ClipVertex), ibytes = idx.size() * sizeof(uint32_t);
  // Grows to at least double, so slowly rising demand does not resize each time: with 1000 bytes
  // held, 1200 gives 2000 and 5000 gives 5000.
  if (vbytes > dynamicVboSize_) dynamicVboSize_ = std::max(vbytes, dynamicVboSize_ * 2);
  // Passing null gives the buffer fresh storage, so the driver need not wait for earlier draws
  // still reading the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicVboSize_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), verts.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
  if (ibytes > dynamicIboSize_) dynamicIboSize_ = std::max(ibytes, dynamicIboSize_ * 2);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicIboSize_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), idx.data());
  const GLsizei stride = sizeof(OverlayContext::ClipVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayContext::ClipVertex, position)));
  // DrawParticles uses the same vertex array and enables attribute 1 for normals, which overlay
  // vertices lack.
  glDisableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayContext::ClipVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayContext::ClipVertex, color)));
  bool scissor = false;
  const int alphaOnly = p->Uniform("_MainTexAlpha");
  // Matches neither 0 nor 1, so the first batch sends the uniform. Later ones do so on a change; a
  // batch without a texture counts as 0.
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
    // glScissor rejects negative sizes, while a size of 0 simply hides the batch.
    if (b.clipped) glScissor(b.clip.x, b.clip.y, std::max(b.clip.width, 0), std::max(b.clip.height, 0));
    BindTexture(kUnitMain, b.texture);
    // The offset is in bytes: firstIndex 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
  }
  // Left on, the scissor would also cut later clears and framebuffer blits.
  if (scissor) glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine

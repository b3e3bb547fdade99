/*
 * Carries one camera's image from the scene's renderers to the shared frame. Render fixes the
 * order: Gather fills the draw lists, the shadow pass uses the casters, then sky, opaque and
 * transparent objects, particles and world overlays go into camera_, and RunEffects brings the
 * result into frame. Size, sun and settings come from uniforms_, so its Begin has to run before
 * Render. Apart from the plain copy in Blit, a program switch here is followed by uniforms_.Send
 * and ForgetMaterial, and new drawing code needs the same pair.
 */
#include "engine/render/GlCameraPass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/CameraEffect.h"
#include "engine/render/GlFrameUniforms.h"
#include "engine/render/GlOverlayPass.h"
#include "engine/render/GlParticlePass.h"
#include "engine/render/GlResources.h"
#include "engine/render/GlShadowPass.h"
#include "engine/render/GlStateCache.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OverlayContext.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

using namespace gl_backend;

// The targets are freed through a reference, so the GlResources must outlive this object.
GlCameraPass::~GlCameraPass() {
  resources_.FreeTarget(camera_);
  resources_.FreeTarget(pingPong_[0]);
  resources_.FreeTarget(pingPong_[1]);
}

// Sorts the scene's renderers into opaque_, transparent_ and casters_. Renderers without a mesh,
// with an empty mesh or with a shader that failed to compile are left out of all three.
void GlCameraPass::Gather(RenderSystem& sys, const Camera& cam, FrameStats& stats) {
  const Mat4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
  const Frustum frustum(vp);
  const Vec3 camPos = cam.transform().position();
  const Vec3 camFwd = cam.transform().forward();
  opaque_.clear();
  transparent_.clear();
  casters_.clear();
  for (MeshRenderer* r : sys.renderers()) {
    MeshFilter* f = r->filter();
    Mesh* mesh = f ? f->GetMesh() : nullptr;
    if (!mesh || mesh->indexCount() == 0) continue;
    Material* mat = r->GetMaterial() ? r->GetMaterial() : defaultMaterial_.get();
    if (!mat) {
      // Created when a renderer without a material first turns up, then kept for the later frames.
      if (!defaultMaterial_) defaultMaterial_ = Material::Create(resources_.Builtin(sys, "Lit"), "Default");
      mat = defaultMaterial_.get();
    }
    Shader* shader = mat->shader().get();
    if (!shader || shader->compileFailed) continue;
    DrawItem item{r, mesh, mat, shader, r->transform().localToWorldMatrix(), 0};
    // Added before the frustum test, since an object outside the view can still throw its shadow
    // into it.
    if (r->castShadows && !mat->transparent()) casters_.push_back(item);
    Vec3 c;
    float rad;
    WorldSphere(*mesh, item.model, c, rad);
    if (!frustum.Sphere(c, rad)) {
      ++stats.culled;
      continue;
    }
    // Depth along the view direction, not the straight distance: an object 3 ahead and 4 to the
    // side gets 3, not 5.
    item.distance = glm::dot(c - camPos, camFwd);
    (mat->transparent() ? transparent_ : opaque_).push_back(item);
  }
  std::sort(casters_.begin(), casters_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
  // Puts equal shader, material and mesh next to each other, because Render only merges neighbours
  // into one instanced draw. The mesh address serves for grouping alone; its order means nothing.
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.shader->id() != b.shader->id()) return a.shader->id() < b.shader->id();
    if (a.material->id() != b.material->id()) return a.material->id() < b.material->id();
    return a.mesh < b.mesh;
  });
  std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
    // The queue outranks distance: a far object in a higher queue is still drawn after a near one
    // in a lower queue.
    if (a.material->queue() != b.material->queue()) return a.material->queue() < b.material->queue();
    return a.distance > b.distance;
  });
}

// Draws items[begin, end) as one instanced call. Mesh, material and shadow flag are read from the
// first item only, so the caller must pass a range in which they are the same; just the model
// matrices differ.
void GlCameraPass::DrawRun(const Camera& cam, const std::vector<DrawItem>& items, size_t begin, size_t end,
                           FrameStats& stats) {
  const DrawItem& d = items[begin];
  Program* p = resources_.UseShader(d.shader);
  if (!p) return;
  // Frame uniforms stay in the program between draws, so a run with the same shader as the last
  // one skips them.
  if (runShader_ != d.shader) {
    uniforms_.Send(*p, cam);
    runShader_ = d.shader;
    state_.ForgetMaterial();
  }
  state_.SetBlend(d.shader->blend == BlendMode::Off     ? kBlendOff
                  : d.shader->blend == BlendMode::Alpha ? kBlendAlpha
                                                        : kBlendAdditive);
  state_.SetDepth(true, d.shader->zWrite && !d.material->transparent(), true);
  state_.SetCull(d.shader->cullBack);
  resources_.ApplyMaterial(*p, *d.material, stats);
  // Overrides the 1 that Send leaves in the program, and is set for every run because neighbouring
  // runs can share a shader but differ here.
  glUniform1i(p->Uniform("u_ReceiveShadows"), d.renderer->receiveShadows ? 1 : 0);
  instances_.clear();
  for (size_t i = begin; i < end; ++i) instances_.push_back(items[i].model);
  resources_.DrawInstanced(*d.mesh, instances_.data(), static_cast<int>(instances_.size()), stats);
}

void GlCameraPass::Render(RenderSystem& sys, Camera& cam, Target& frame, OverlayContext& overlay,
                          FrameStats& stats) {
  const int width = uniforms_.width(), height = uniforms_.height();
  Gather(sys, cam, stats);
  // Runs before the camera's target is bound and before any Send, which passes the shadow pass's
  // uniforms on to the programs.
  passes_.shadows.Render(sys, cam, uniforms_.sun(), casters_, stats);
  casters_.clear();

  // ---- the camera's target ----
  const int samples = sys.quality().antiAliasing;
  resources_.EnsureTarget(camera_, width, height, true, samples);
  const uint32_t drawFbo = camera_.msaaFbo ? camera_.msaaFbo : camera_.fbo;
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
  glViewport(0, 0, width, height);
  if (cam.clearFlags == CameraClearFlags::DepthOnly || cam.clearFlags == CameraClearFlags::Nothing) {
    // Draws over what the cameras before it left in the frame.
    if (camera_.msaaFbo) {
      // GL ES can't blit into a multisampled framebuffer, so the frame is drawn in as a
      // full-screen triangle; the null target keeps drawFbo bound.
      Blit(frame.color, nullptr, nullptr, stats);
    } else {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, camera_.fbo);
      glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
  }
  // glClear leaves depth untouched while depth writes are off, and the Blit above switches them
  // off.
  state_.SetDepth(true, true);
  if (cam.clearFlags == CameraClearFlags::SolidColor) {
    glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.clearFlags != CameraClearFlags::Nothing) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  if (cam.clearFlags == CameraClearFlags::Skybox) DrawSky(sys, cam, stats);

  // ---- opaque, instanced by material and mesh ----
  passes_.shadows.BindMap();
  state_.ForgetMaterial();
  // The sky pass used a program of its own, so the first run has to send its uniforms again.
  runShader_ = nullptr;
  for (size_t i = 0; i < opaque_.size();) {
    size_t j = i + 1;
    // Extends the run while material, mesh and shadow flag match: items A A B give the runs [0, 2)
    // and [2, 3), two draw calls for three objects.
    while (j < opaque_.size() && opaque_[j].material == opaque_[i].material &&
           opaque_[j].mesh == opaque_[i].mesh &&
           opaque_[j].renderer->receiveShadows == opaque_[i].renderer->receiveShadows)
      ++j;
    DrawRun(cam, opaque_, i, j, stats);
    i = j;
  }
  // ---- transparent, back to front (one by one so the order holds), then particles ----
  for (size_t i = 0; i < transparent_.size(); ++i) DrawRun(cam, transparent_, i, i + 1, stats);
  passes_.particles.Draw(sys, cam, stats);

  // ---- world overlays ----
  if (!sys.worldOverlays().empty()) {
    // The drawers only collect geometry in overlay; the single Draw after the loop puts it on
    // screen, still ahead of the resolve, so overlays are multisampled and pass through the
    // effects too.
    overlay.Begin(width, height, &cam, cam.projectionMatrix() * cam.worldToCameraMatrix());
    for (auto& o : sys.worldOverlays()) o.drawer->DrawWorldOverlay(overlay);
    passes_.overlays.Draw(overlay, true, stats);
  }

  // ---- resolve ----
  if (camera_.msaaFbo) {
    // Effects sample the textures of camera_.fbo, which stay without the drawn scene until this
    // copy. Depth goes along for them, and GL allows only GL_NEAREST for it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, camera_.msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, camera_.fbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  }
  RunEffects(cam, frame, stats);
  state_.ForgetMaterial();
}

void GlCameraPass::RunEffects(Camera& cam, Target& frame, FrameStats& stats) {
  const int width = uniforms_.width(), height = uniforms_.height();
  // In component order; the last writes into the frame.
  effects_.clear();
  for (auto& c : cam.gameObject().components())
    if (auto* e = dynamic_cast<CameraEffect*>(c.get()); e && e->enabled() && !e->IsDestroyRequested())
      effects_.push_back(e);
  struct Pass {
    Material* material;
    bool depth;
  };
  std::array<Pass, 16> passes{};
  size_t passCount = 0;
  for (CameraEffect* e : effects_) {
    Material* m = e->EffectMaterial();
    // Passes beyond the array's 16 are dropped; their effects are still asked for a material.
    if (!m || !m->shader() || passCount == passes.size()) continue;
    passes[passCount++] = {m, e->needsDepth() || cam.depthTexture};
  }
  uint32_t src = camera_.color;
  for (size_t i = 0; i < passCount; ++i) {
    // With three passes that all run, the image goes from camera_ to pingPong_[0], to
    // pingPong_[1], to frame.
    Target* dst = i + 1 == passCount ? &frame : &pingPong_[i % 2];
    if (dst != &frame) resources_.EnsureTarget(*dst, width, height, false, 0);
    Program* p = resources_.UseShader(passes[i].material->shader().get());
    if (!p) continue;
    uniforms_.Send(*p, cam);
    state_.ForgetMaterial();
    // The pass's own colour and texture settings, then the image as _MainTex.
    resources_.ApplyMaterial(*p, *passes[i].material, stats);
    // Bound after the material so that its own textures can't take these two units.
    state_.BindRawTexture(kUnitDepth, camera_.depth);
    state_.BindRawTexture(kUnitMain, src);
    Blit(src, dst, p, stats);
    src = dst->color;
  }
  if (passCount == 0 || src != frame.color) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, camera_.fbo);
    if (passCount > 0) {
      // The last pass was skipped (broken shader): copy what the chain produced.
      Blit(src, &frame, nullptr, stats);
    } else {
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame.fbo);
      glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
  }
}

// With a program given, the caller has already bound the source and set the uniforms, and
// srcTexture isn't read. Without one, the built-in shader is used and srcTexture is bound here.
void GlCameraPass::Blit(uint32_t srcTexture, const Target* dst, Program* program, FrameStats& stats) {
  if (!program) {
    program = resources_.UseShader(resources_.FindBuiltin("Hidden/Blit"));
    if (!program) return;
    state_.BindRawTexture(kUnitMain, srcTexture);
  }
  if (dst) {
    glBindFramebuffer(GL_FRAMEBUFFER, dst->fbo);
    glViewport(0, 0, dst->width, dst->height);
  }
  DrawFullScreenTriangle(stats);
}

void GlCameraPass::DrawFullScreenTriangle(FrameStats& stats) {
  state_.SetDepth(false, false);
  state_.SetBlend(kBlendOff);
  state_.SetCull(false);
  // No vertex data is supplied, so the vertex shader has to produce the three corners itself.
  state_.BindVertexArray(resources_.emptyVertexArray());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

// Drawn right after the depth clear and without depth writes, so whatever follows covers it. The
// gradient colours are sent only when the settings hold no skybox material.
void GlCameraPass::DrawSky(RenderSystem& sys, const Camera& cam, FrameStats& stats) {
  const RenderSettings& rs = uniforms_.settings();
  Material* skyMat = rs.skybox.get();
  Shader* shader = skyMat && skyMat->shader() ? skyMat->shader().get()
                                              : resources_.Builtin(sys, "Hidden/SkyGradient").get();
  Program* p = resources_.UseShader(shader);
  if (!p) return;
  uniforms_.Send(*p, cam);
  state_.ForgetMaterial();
  if (skyMat) {
    resources_.ApplyMaterial(*p, *skyMat, stats);
  } else {
    glUniform4f(p->Uniform("_TopColor"), rs.skyTopColor.r, rs.skyTopColor.g, rs.skyTopColor.b, 1);
    glUniform4f(p->Uniform("_HorizonColor"), rs.skyHorizonColor.r, rs.skyHorizonColor.g, rs.skyHorizonColor.b,
                1);
    glUniform4f(p->Uniform("_GroundColor"), rs.skyGroundColor.r, rs.skyGroundColor.g, rs.skyGroundColor.b, 1);
  }
  DrawFullScreenTriangle(stats);
  state_.ForgetMaterial();
}

}  // namespace engine

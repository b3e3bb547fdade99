// One camera's pass: opaque and transparent draws, the sky, post-process passes and blits.
#include <GLES3/gl3.h>

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/CameraEffect.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/GlRenderBackendShared.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

using namespace gl_backend;

// Draws one camera into camera_ and then brings the result into frame_, directly or through its
// effects. The order matters: shadows come before the draws that sample them, opaque before
// blended draws, and the multisample resolve before effects read colour and depth. It relies on
// frameWidth_, frameHeight_ and frame_ being set up for the current frame.
void GlRenderBackend::RenderCamera(RenderSystem& sys, Camera& cam, FrameStats& stats) {
  const Mat4 view = cam.worldToCameraMatrix();
  const Mat4 vp = cam.projectionMatrix() * view;
  const Frustum frustum(vp);
  const Vec3 camPos = cam.transform().position();
  const Vec3 camFwd = cam.transform().forward();

  // ---- gather ----
  opaque_.clear();
  transparent_.clear();
  casters_.clear();
  for (MeshRenderer* r : sys.renderers()) {
    MeshFilter* f = r->filter();
    Mesh* mesh = f ? f->GetMesh() : nullptr;
    if (!mesh || mesh->indexCount() == 0) continue;
    Material* mat = r->GetMaterial() ? r->GetMaterial() : defaultMaterial_.get();
    // The fallback is created by the first renderer that lacks a material and is reused from then
    // on.
    if (!mat) {
      if (!defaultMaterial_) defaultMaterial_ = Material::Create(Builtin(sys, "Lit"), "Default");
      mat = defaultMaterial_.get();
    }
    Shader* shader = mat->shader().get();
    if (!shader || shader->compileFailed) continue;
    DrawItem item{r, mesh, mat, shader, r->transform().localToWorldMatrix(), 0};
    // Casters are collected before the frustum test, because an object outside the view can still
    // throw a shadow into it. Transparent materials cast none.
    if (r->castShadows && !mat->transparent()) casters_.push_back(item);
    Vec3 c;
    float rad;
    WorldSphere(*mesh, item.model, c, rad);
    if (!frustum.Sphere(c, rad)) {
      ++stats.culled;
      continue;
    }
    // Depth along the view direction, not straight-line distance. With the camera at the origin
    // looking along (0,0,1), a centre at (3,0,4) gets 4, not 5.
    item.distance = glm::dot(c - camPos, camFwd);
    (mat->transparent() ? transparent_ : opaque_).push_back(item);
  }
  std::sort(casters_.begin(), casters_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
  // Puts items with the same shader, material and mesh next to each other, so the loop below can
  // merge them into instanced draws and change programs less often.
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.shader->id() != b.shader->id()) return a.shader->id() < b.shader->id();
    if (a.material->id() != b.material->id()) return a.material->id() < b.material->id();
    return a.mesh < b.mesh;
  });
  // The material queue decides first, and within a queue the farthest goes first: distances 2, 9,
  // 5 are drawn as 9, 5, 2.
  std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->queue() != b.material->queue()) return a.material->queue() < b.material->queue();
    return a.distance > b.distance;
  });

  RenderShadows(sys, cam, stats);
  casters_.clear();

  // ---- the camera's target ----
  const int samples = sys.quality().antiAliasing;
  EnsureTarget(camera_, frameWidth_, frameHeight_, true, samples);
  // Without multisampling msaaFbo is 0 and the draws go straight into the single-sample target.
  const uint32_t drawFbo = camera_.msaaFbo ? camera_.msaaFbo : camera_.fbo;
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
  glViewport(0, 0, frameWidth_, frameHeight_);
  if (cam.clearFlags == CameraClearFlags::DepthOnly || cam.clearFlags == CameraClearFlags::Nothing) {
    // Draws over what the cameras before it left in the frame.
    if (camera_.msaaFbo) {
      // OpenGL ES 3.0 does not allow glBlitFramebuffer into a multisampled target, so the frame is
      // drawn in as a texture. The null target keeps the framebuffer bound above.
      Blit(frame_.color, nullptr, nullptr, stats);
    } else {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, camera_.fbo);
      glBlitFramebuffer(0, 0, frameWidth_, frameHeight_, 0, 0, frameWidth_, frameHeight_, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    }
    // The framebuffer blit left separate read and draw bindings, so both are pointed at the
    // drawing target again.
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
  }
  // glClear obeys the depth mask, so depth writing must be on before the clears below.
  SetDepth(true, true);
  if (cam.clearFlags == CameraClearFlags::SolidColor) {
    glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.clearFlags != CameraClearFlags::Nothing) {
    // DepthOnly and Skybox clear depth alone. The first keeps the copied colours, and the second
    // has its colours painted by DrawSky.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  if (cam.clearFlags == CameraClearFlags::Skybox) DrawSky(sys, cam, stats);

  // ---- opaque, instanced by material and mesh ----
  glActiveTexture(GL_TEXTURE0 + kUnitShadow);
  glBindTexture(GL_TEXTURE_2D_ARRAY, shadowMap_);
  curMaterial_ = nullptr;
  Shader* curShader = nullptr;
  // Draws items [begin, end) as one instanced call, taking shader, material, mesh and shadow flag
  // from the first item. The caller must therefore pass a range that agrees on all of them.
  auto drawRun = [&](const std::vector<DrawItem>& items, size_t begin, size_t end) {
    const DrawItem& d = items[begin];
    Program* p = UseShader(d.shader);
    if (!p) return;
    // Uniform values belong to a program, so the frame's values are sent again when the shader
    // changes, and the remembered material is dropped.
    if (curShader != d.shader) {
      SetFrameUniforms(*p, cam);
      curShader = d.shader;
      curMaterial_ = nullptr;
    }
    SetBlend(d.shader->blend == BlendMode::Off     ? kBlendOff
             : d.shader->blend == BlendMode::Alpha ? kBlendAlpha
                                                   : kBlendAdditive);
    // A transparent material does not write depth even if its shader asks for it, so it cannot
    // hide blended surfaces drawn later.
    SetDepth(true, d.shader->zWrite && !d.material->transparent(), true);
    SetCull(d.shader->cullBack);
    ApplyMaterial(*p, *d.material, stats);
    glUniform1i(p->Uniform("u_ReceiveShadows"), d.renderer->receiveShadows ? 1 : 0);
    instances_.clear();
    for (size_t i = begin; i < end; ++i) instances_.push_back(items[i].model);
    DrawInstanced(*d.mesh, instances_.data(), static_cast<int>(instances_.size()), stats);
  };
  // Extends j while items can share a draw. The shadow flag is not a sort key, so flags on, off,
  // on for one mesh and material give three draws.
  for (size_t i = 0; i < opaque_.size();) {
    size_t j = i + 1;
    while (j < opaque_.size() && opaque_[j].material == opaque_[i].material &&
           opaque_[j].mesh == opaque_[i].mesh &&
           opaque_[j].renderer->receiveShadows == opaque_[i].renderer->receiveShadows)
      ++j;
    drawRun(opaque_, i, j);
    i = j;
  }
  // ---- transparent, back to front (one by one so the order holds), then particles ----
  for (size_t i = 0; i < transparent_.size(); ++i) drawRun(transparent_, i, i + 1);
  DrawParticles(sys, cam, stats);

  // ---- world overlays ----
  if (!sys.worldOverlays().empty()) {
    overlay_.Begin(frameWidth_, frameHeight_, &cam, vp);
    for (auto& o : sys.worldOverlays()) o.drawer->DrawWorldOverlay(overlay_);
    DrawOverlayBatches(overlay_, true, stats);
  }

  // ---- resolve ----
  if (camera_.msaaFbo) {
    // Effects sample camera_.color and camera_.depth, which are single-sample, so both are
    // resolved here. A multisample resolve needs equal rectangles, and a depth blit needs
    // GL_NEAREST.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, camera_.msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, camera_.fbo);
    glBlitFramebuffer(0, 0, frameWidth_, frameHeight_, 0, 0, frameWidth_, frameHeight_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBlitFramebuffer(0, 0, frameWidth_, frameHeight_, 0, 0, frameWidth_, frameHeight_, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
  }

  // ---- effects, in component order; the last writes into the frame ----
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
    // Effects without a usable material take no slot, so the last stored pass is the one that
    // targets the frame. Beyond 16 passes, further effects are ignored.
    if (!m || !m->shader() || passCount == passes.size()) continue;
    passes[passCount++] = {m, e->needsDepth() || cam.depthTexture};
  }
  uint32_t src = camera_.color;
  for (size_t i = 0; i < passCount; ++i) {
    // With three passes the targets are pingPong_[0], pingPong_[1] and frame_. The intermediate
    // targets need no depth or multisampling.
    Target* dst = i + 1 == passCount ? &frame_ : &pingPong_[i % 2];
    if (dst != &frame_) EnsureTarget(*dst, frameWidth_, frameHeight_, false, 0);
    Program* p = UseShader(passes[i].material->shader().get());
    if (!p) continue;
    SetFrameUniforms(*p, cam);
    curMaterial_ = nullptr;
    // The pass's own colour and texture settings, then the image as _MainTex.
    ApplyMaterial(*p, *passes[i].material, stats);
    BindRawTexture(kUnitDepth, camera_.depth);
    BindRawTexture(kUnitMain, src);
    Blit(src, dst, p, stats);
    src = dst->color;
  }
  // When src is frame_.color the last pass has already filled the frame. Otherwise the image still
  // has to be copied, and with no effects the camera's framebuffer is blitted directly.
  if (passCount == 0 || src != frame_.color) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, camera_.fbo);
    if (passCount > 0) {
      // The last pass was skipped (broken shader): copy what the chain produced.
      Blit(src, &frame_, nullptr, stats);
    } else {
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
      glBlitFramebuffer(0, 0, frameWidth_, frameHeight_, 0, 0, frameWidth_, frameHeight_, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    }
  }
  curMaterial_ = nullptr;
}

// Runs a full-screen draw. A caller that passes a program must have bound it and its textures
// already, as srcTexture is used just for the plain copy. A null dst keeps the current framebuffer
// and viewport. If the built-in copy shader is unavailable, nothing is drawn.
void GlRenderBackend::Blit(uint32_t srcTexture, const Target* dst, Program* program, FrameStats& stats) {
  if (!program) {
    // A plain copy through the built-in blit shader.
    auto it = builtins_.find("Hidden/Blit");
    Shader* s = it != builtins_.end() ? it->second.get() : nullptr;
    program = UseShader(s);
    if (!program) return;
    BindRawTexture(kUnitMain, srcTexture);
  }
  if (dst) {
    glBindFramebuffer(GL_FRAMEBUFFER, dst->fbo);
    glViewport(0, 0, dst->width, dst->height);
  }
  SetDepth(false, false);
  SetBlend(kBlendOff);
  SetCull(false);
  BindVertexArray(emptyVao_);
  // No vertex data is supplied, so the vertex shader has to produce the three corners itself.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

// Paints the background before the scene's geometry. A skybox material with a shader is preferred
// over the built-in gradient, whose three colours come from the render settings.
void GlRenderBackend::DrawSky(RenderSystem& sys, const Camera& cam, FrameStats& stats) {
  Material* skyMat = settings_->skybox.get();
  Shader* shader =
      skyMat && skyMat->shader() ? skyMat->shader().get() : Builtin(sys, "Hidden/SkyGradient").get();
  Program* p = UseShader(shader);
  if (!p) return;
  SetFrameUniforms(*p, cam);
  curMaterial_ = nullptr;
  if (skyMat) {
    ApplyMaterial(*p, *skyMat, stats);
  } else {
    const RenderSettings& rs = *settings_;
    glUniform4f(p->Uniform("_TopColor"), rs.skyTopColor.r, rs.skyTopColor.g, rs.skyTopColor.b, 1);
    glUniform4f(p->Uniform("_HorizonColor"), rs.skyHorizonColor.r, rs.skyHorizonColor.g, rs.skyHorizonColor.b,
                1);
    glUniform4f(p->Uniform("_GroundColor"), rs.skyGroundColor.r, rs.skyGroundColor.g, rs.skyGroundColor.b, 1);
  }
  // With depth testing and writing off, the sky leaves the cleared depth alone and later geometry
  // draws over it.
  SetDepth(false, false);
  SetBlend(kBlendOff);
  SetCull(false);
  BindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  curMaterial_ = nullptr;
}

}  // namespace engine

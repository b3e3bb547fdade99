/*
 * Draws the shadow casters from the sun's direction into a layered depth texture, one layer for
 * each slice of the camera's view range. Render fits an orthographic view around each slice, draws
 * the casters into its layer and keeps the matrices and split distances. SetUniforms and BindMap
 * then hand these to the lit shaders, so they belong after Render in a frame. When Render returns
 * early, shadowsActive_ stays false and the shader treats everything as lit.
 */
#include "engine/render/GlShadowPass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlResources.h"
#include "engine/render/GlStateCache.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

namespace engine {

using namespace gl_backend;

GlShadowPass::~GlShadowPass() {
  if (shadowMap_) glDeleteTextures(1, &shadowMap_);
  if (!shadowFbos_.empty())
    glDeleteFramebuffers(static_cast<GLsizei>(shadowFbos_.size()), shadowFbos_.data());
}

// The program must be current, as glUniform calls write to that one. All four matrices are sent
// whatever the cascade count; the shader reads only those below u_CascadeCount.
void GlShadowPass::SetUniforms(Program& p) const {
  glUniform1i(p.Uniform("u_ShadowOn"), shadowsActive_ ? 1 : 0);
  glUniform1i(p.Uniform("u_ShadowSoft"), shadowSoft_ ? 1 : 0);
  glUniform1i(p.Uniform("u_CascadeCount"), cascadeCount_);
  glUniform1f(p.Uniform("u_ShadowStrength"), shadowStrength_);
  glUniform4fv(p.Uniform("u_CascadeSplits"), 1, glm::value_ptr(cascadeSplits_));
  glUniformMatrix4fv(p.Uniform("u_ShadowMatrix"), 4, GL_FALSE, glm::value_ptr(shadowMatrices_[0]));
}

void GlShadowPass::BindMap() const {
  glActiveTexture(GL_TEXTURE0 + kUnitShadow);
  glBindTexture(GL_TEXTURE_2D_ARRAY, shadowMap_);
}

void GlShadowPass::Render(RenderSystem& sys, const Camera& cam, const Light* sun,
                          const std::vector<DrawItem>& casters, FrameStats& stats) {
  QualitySettings& q = sys.quality();
  // Cleared before the early returns and set again only at the end, so a frame without a sun or a
  // working shader does not use an old map.
  shadowsActive_ = false;
  if (!sun || sun->shadows == LightShadows::None || q.shadows == ShadowQuality::Disable) return;
  auto shader = resources_.Builtin(sys, "Hidden/ShadowCaster");
  Program* prog = resources_.UseShader(shader.get());
  if (!prog) return;
  const int size = q.shadowMapSize();
  const int layers = q.cascadeCount();
  if (size != shadowSize_ || layers != shadowLayers_) {
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    if (!shadowFbos_.empty())
      glDeleteFramebuffers(static_cast<GLsizei>(shadowFbos_.size()), shadowFbos_.data());
    glGenTextures(1, &shadowMap_);
    glActiveTexture(GL_TEXTURE0 + kUnitShadow);
    glBindTexture(GL_TEXTURE_2D_ARRAY, shadowMap_);
    glTexStorage3D(GL_TEXTURE_2D_ARRAY, 1, GL_DEPTH_COMPONENT24, size, size, layers);
    // Comparison mode is what a sampler2DArrayShadow needs: a read returns how much of the
    // filtered area passes, 1 where the reference depth is not beyond the stored one.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Linear filtering of a depth comparison is the hardware's own 2x2 filter: even hard shadows
    // get a one-texel edge instead of a staircase of texels (soft ones add a wider kernel in the
    // shader).
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    shadowFbos_.assign(static_cast<size_t>(layers), 0);
    glGenFramebuffers(layers, shadowFbos_.data());
    for (int i = 0; i < layers; ++i) {
      glBindFramebuffer(GL_FRAMEBUFFER, shadowFbos_[static_cast<size_t>(i)]);
      glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, shadowMap_, 0, i);
      GLenum none = GL_NONE;
      glDrawBuffers(1, &none);
      glReadBuffer(GL_NONE);
    }
    shadowSize_ = size;
    shadowLayers_ = layers;
  }
  shadowSoft_ = sun->shadows == LightShadows::Soft && q.shadows == ShadowQuality::All;
  shadowStrength_ = Clamp01(sun->shadowStrength);
  cascadeCount_ = layers;

  // Split the view range up to the shadow distance as phone engines do by default.
  static constexpr float kSplits[3][4] = {{1, 0, 0, 0}, {0.33f, 1, 0, 0}, {0.067f, 0.2f, 0.467f, 1}};
  // Fractions of the range from nearD to farD. With 1 and 101, four cascades end at 7.7, 21, 47.7
  // and 101, and two end at 34 and 101.
  const float* frac = kSplits[layers == 1 ? 0 : layers == 2 ? 1 : 2];
  const float nearD = cam.nearClipPlane;
  const float farD = std::min(cam.farClipPlane, std::max(q.shadowDistance, nearD + 0.1f));
  const Vec3 lightDir = Normalized(sun->transform().forward());
  // lookAt breaks down when up is parallel to the view direction, so a sun within about 8 degrees
  // of vertical uses the forward axis instead.
  const Vec3 up = std::abs(lightDir.y) > 0.99f ? axis::kForward : axis::kUp;
  const Transform& ct = cam.transform();
  const Vec3 camPos = ct.position();
  const Quat camRot = ct.rotation();
  const float tanY = std::tan(cam.fieldOfView * kDeg2Rad * 0.5f);
  const float tanX = tanY * cam.aspect();

  // Depth writes must be on before the glClear in the loop, which obeys the depth mask. With
  // culling off, both sides of a surface cast a shadow.
  state_.SetDepth(true, true);
  state_.SetBlend(kBlendOff);
  state_.SetCull(false);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glViewport(0, 0, size, size);
  float prev = nearD;
  for (int c = 0; c < layers; ++c) {
    float sliceFar = nearD + (farD - nearD) * frac[c];
    cascadeSplits_[c] = sliceFar;
    // Bounding sphere of the slice, so the cascade keeps its size as the camera turns.
    Vec3 corners[8];
    int k = 0;
    for (float d : {prev, sliceFar})
      for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) corners[k++] = camPos + camRot * Vec3(sx * tanX * d, sy * tanY * d, d);
    Vec3 centre(0);
    for (auto& p : corners) centre += p;
    centre /= 8.0f;
    float radius = 0;
    for (auto& p : corners) radius = std::max(radius, glm::length(p - centre));
    // Rounding up to sixteenths hides small float differences between frames, which would change
    // the texel size and spoil the snapping below: 10.01 becomes 10.0625.
    radius = std::ceil(radius * 16.0f) / 16.0f;
    const float back = radius + 150.0f;  // casters behind the slice still throw shadows into it
    Mat4 view = glm::lookAtLH(centre - lightDir * back, centre, up);
    // Snap the centre to whole texels in light space so shadow edges do not crawl as the camera moves.
    float texel = 2 * radius / static_cast<float>(size);
    // Shifts the world origin onto a whole texel: with a texel of 0.5, an origin.x of 3.3 rounds
    // to 3.5, so snap is 0.2.
    Vec4 origin = view * Vec4(0, 0, 0, 1);
    Vec2 snap(std::round(origin.x / texel) * texel - origin.x,
              std::round(origin.y / texel) * texel - origin.y);
    Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, back + radius);
    Mat4 snapM = glm::translate(Mat4(1), Vec3(snap, 0));
    Mat4 lightVP = proj * snapM * view;
    // Maps clip space from -1..1 to the 0..1 of texture coordinates and stored depth. Drawing uses
    // lightVP without it.
    Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    shadowMatrices_[c] = bias * lightVP;
    prev = sliceFar;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbos_[static_cast<size_t>(c)]);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUniformMatrix4fv(prog->Uniform("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(lightVP));
    Frustum fr(lightVP);
    // Casters sorted by mesh: one instanced draw per mesh and cascade.
    instances_.clear();
    Mesh* run = nullptr;
    for (const DrawItem& d : casters) {
      Vec3 sc;
      float sr;
      WorldSphere(*d.mesh, d.model, sc, sr);
      if (!fr.Sphere(sc, sr)) continue;
      // A change of mesh flushes the gathered run. Visible casters A, A, B give one draw of two
      // instances and, after the loop, one of B. Unsorted casters would still be drawn, but in
      // more calls.
      if (run && d.mesh != run) {
        resources_.DrawInstanced(*run, instances_.data(), static_cast<int>(instances_.size()), stats);
        ++stats.shadowDrawCalls;
        instances_.clear();
      }
      run = d.mesh;
      instances_.push_back(d.model);
    }
    if (run && !instances_.empty()) {
      resources_.DrawInstanced(*run, instances_.data(), static_cast<int>(instances_.size()), stats);
      ++stats.shadowDrawCalls;
    }
  }
  for (int c = layers; c < 4; ++c) cascadeSplits_[c] = 0;
  // Left on, the offset would shift the depth of later passes as well. The last cascade's
  // framebuffer and viewport stay set, so the next pass must set its own.
  glDisable(GL_POLYGON_OFFSET_FILL);
  shadowsActive_ = true;
}

}  // namespace engine

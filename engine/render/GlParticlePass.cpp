/*
 * Turns live particles into textured quads and draws them with one indexed call per particle
 * system. For each system with particles, Draw picks a material, binds its program and state,
 * rebuilds the vertex and index arrays on the CPU, streams them to the GPU and issues the draw.
 * Those arrays are members and are refilled for the next system, so the upload has to happen
 * before the loop moves on. Systems without a material share one lazily built fallback.
 */
#include "engine/render/GlParticlePass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlFrameUniforms.h"
#include "engine/render/GlResources.h"
#include "engine/render/GlStateCache.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

using namespace gl_backend;

// Built on first use and kept in defaultMaterial_, so the returned reference stays valid while the
// pass lives.
Material& GlParticlePass::DefaultMaterial(RenderSystem& sys) {
  if (!defaultMaterial_) {
    defaultMaterial_ = Material::Create(resources_.Builtin(sys, "Particles/Standard"), "DefaultParticle");
    auto dot = Texture::Create(32, 32, true);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Distance from the texture's centre, which lies between pixels 15 and 16, in units of 16
        // pixels. Pixel (15,15) gives d of about 0.044 and alpha 0.91; corner (0,0) gives d of
        // about 1.37, which the clamp turns into alpha 0.
        float d = glm::length(Vec2(static_cast<float>(x) - 15.5f, static_cast<float>(y) - 15.5f)) / 16.0f;
        dot->SetPixel(x, y, Color(1, 1, 1, Clamp01(1 - d) * Clamp01(1 - d)));
      }
    dot->Apply();
    defaultMaterial_->mainTexture = dot;
  }
  return *defaultMaterial_;
}

void GlParticlePass::Draw(RenderSystem& sys, const Camera& cam, FrameStats& stats) {
  if (sys.particleSystems().empty()) return;
  const Transform& ct = cam.transform();
  const Vec3 right = ct.right(), up = ct.up();
  for (ParticleSystem* ps : sys.particleSystems()) {
    if (ps->particleCount() == 0) continue;
    auto* pr = ps->GetComponent<ParticleSystemRenderer>();
    if (pr && !pr->enabled()) continue;
    Material* mat = pr ? pr->sharedMaterial() : nullptr;
    if (!mat) mat = &DefaultMaterial(sys);
    Program* p = resources_.UseShader(mat->shader().get());
    if (!p) continue;
    uniforms_.Send(*p, cam);
    state_.ForgetMaterial();
    resources_.ApplyMaterial(*p, *mat, stats);
    const BlendMode bm = mat->shader()->blend;
    // Additive is the one special case: a shader with blending off is also drawn alpha-blended
    // here.
    state_.SetBlend(bm == BlendMode::Additive ? kBlendAdditive : kBlendAlpha);
    state_.SetDepth(true, false, true);
    state_.SetCull(false);
    const bool local = ps->simulationSpace == SimulationSpace::Local;
    const Mat4& toWorld = ps->transform().localToWorldMatrix();
    const auto& parts = ps->particles();
    // Sized exactly, because the upload size and the index count come from these sizes. Ten
    // particles need 40 vertices, so 480 floats, and 60 indices.
    vertices_.resize(parts.size() * 4 * kFloatsPerVertex);
    indices_.resize(parts.size() * 6);
    static constexpr float kCorner[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (size_t i = 0; i < parts.size(); ++i) {
      const Particle& pt = parts[i];
      // Local particles move with their system's transform, while the others already hold world
      // positions. The transform affects the centre but not pt.size.
      Vec3 c = local ? Vec3(toWorld * Vec4(pt.position, 1)) : pt.position;
      float a = pt.size * 0.5f;
      float th = pt.rotation * kDeg2Rad, cs = std::cos(th), sn = std::sin(th);
      for (int k = 0; k < 4; ++k) {
        float px = kCorner[k][0] * a, py = kCorner[k][1] * a;
        // Rotates the corner in the camera's plane. With size 2 and rotation 90, corner (1,1)
        // becomes -1 along right and +1 along up.
        Vec3 pos = c + right * (px * cs - py * sn) + up * (px * sn + py * cs);
        float* d = &vertices_[(i * 4 + static_cast<size_t>(k)) * kFloatsPerVertex];
        d[0] = pos.x, d[1] = pos.y, d[2] = pos.z;
        d[3] = 0, d[4] = 0, d[5] = -1;
        d[6] = (kCorner[k][0] + 1) * 0.5f, d[7] = (kCorner[k][1] + 1) * 0.5f;
        d[8] = pt.color.r, d[9] = pt.color.g, d[10] = pt.color.b, d[11] = pt.color.a;
      }
      uint32_t b = static_cast<uint32_t>(i * 4);
      uint32_t* ix = &indices_[i * 6];
      ix[0] = b, ix[1] = b + 1, ix[2] = b + 2, ix[3] = b + 2, ix[4] = b + 3, ix[5] = b;
    }
    // The attribute pointers below are byte offsets into the bound vertex buffer, so the stream
    // comes first.
    resources_.StreamDynamic(vertices_.data(), vertices_.size() * sizeof(float), indices_.data(),
                             indices_.size() * sizeof(uint32_t));
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    for (int a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(parts.size() * 2);
  }
}

}  // namespace engine

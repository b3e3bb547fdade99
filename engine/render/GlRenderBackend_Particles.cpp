// Particle systems drawn as camera-facing quads.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/GlRenderBackendShared.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

using namespace gl_backend;

// Builds camera-facing quads for one particle system at a time and draws them from the dynamic
// buffers that the overlays also use. The camera's right and up vectors are read once, since the
// quads of all systems lie in that same plane. Systems that are empty, have a disabled renderer or
// lack a working program are skipped; a system with no renderer component is still drawn, with the
// default material.
void GlRenderBackend::DrawParticles(RenderSystem& sys, const Camera& cam, FrameStats& stats) {
  if (sys.particleSystems().empty()) return;
  const Transform& ct = cam.transform();
  const Vec3 right = ct.right(), up = ct.up();
  for (ParticleSystem* ps : sys.particleSystems()) {
    if (ps->particleCount() == 0) continue;
    auto* pr = ps->GetComponent<ParticleSystemRenderer>();
    if (pr && !pr->enabled()) continue;
    Material* mat = pr ? pr->sharedMaterial() : nullptr;
    if (!mat) {
      if (!defaultParticleMaterial_) {
        // A soft round dot, so a system without a material still reads as particles.
        defaultParticleMaterial_ = Material::Create(Builtin(sys, "Particles/Standard"), "DefaultParticle");
        auto dot = Texture::Create(32, 32, true);
        for (int y = 0; y < 32; ++y)
          for (int x = 0; x < 32; ++x) {
            // The falloff is squared, so the dot fades gently: a pixel halfway out, with d at 0.5,
            // has alpha 0.25. Beyond d of 1 the clamp keeps it at 0.
            float d = glm::length(Vec2(static_cast<float>(x) - 15.5f, static_cast<float>(y) - 15.5f)) / 16.0f;
            dot->SetPixel(x, y, Color(1, 1, 1, Clamp01(1 - d) * Clamp01(1 - d)));
          }
        dot->Apply();
        defaultParticleMaterial_->mainTexture = dot;
      }
      mat = defaultParticleMaterial_.get();
    }
    Program* p = UseShader(mat->shader().get());
    if (!p) continue;
    SetFrameUniforms(*p, cam);
    curMaterial_ = nullptr;
    ApplyMaterial(*p, *mat, stats);
    const BlendMode bm = mat->shader()->blend;
    SetBlend(bm == BlendMode::Additive ? kBlendAdditive : kBlendAlpha);
    // Particles are hidden by nearer geometry but write no depth, so one quad does not cut holes
    // in those behind it.
    SetDepth(true, false, true);
    SetCull(false);
    const bool local = ps->simulationSpace == SimulationSpace::Local;
    const Mat4& toWorld = ps->transform().localToWorldMatrix();
    const auto& parts = ps->particles();
    // Four vertices of 12 floats and six indices per particle. The vectors are refilled from the
    // start for each system.
    particleVerts_.resize(parts.size() * 4 * kFloatsPerVertex);
    particleIndices_.resize(parts.size() * 6);
    static constexpr float kCorner[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (size_t i = 0; i < parts.size(); ++i) {
      const Particle& pt = parts[i];
      // A position in local space needs the system's matrix, and w of 1 lets its translation
      // apply.
      Vec3 c = local ? Vec3(toWorld * Vec4(pt.position, 1)) : pt.position;
      float a = pt.size * 0.5f;
      float th = pt.rotation * kDeg2Rad, cs = std::cos(th), sn = std::sin(th);
      for (int k = 0; k < 4; ++k) {
        // Corners are half a size from the centre: size 3 puts them at -1.5 and 1.5 on both axes
        // before the rotation.
        float px = kCorner[k][0] * a, py = kCorner[k][1] * a;
        Vec3 pos = c + right * (px * cs - py * sn) + up * (px * sn + py * cs);
        float* d = &particleVerts_[(i * 4 + static_cast<size_t>(k)) * kFloatsPerVertex];
        d[0] = pos.x, d[1] = pos.y, d[2] = pos.z;
        d[3] = 0, d[4] = 0, d[5] = -1;
        // Maps corner values -1 and 1 to texture coordinates 0 and 1.
        d[6] = (kCorner[k][0] + 1) * 0.5f, d[7] = (kCorner[k][1] + 1) * 0.5f;
        d[8] = pt.color.r, d[9] = pt.color.g, d[10] = pt.color.b, d[11] = pt.color.a;
      }
      // Two triangles share the diagonal between corners 0 and 2. Particle 3 starts at vertex 12
      // and gets 12, 13, 14 and 14, 15, 12.
      uint32_t b = static_cast<uint32_t>(i * 4);
      uint32_t* ix = &particleIndices_[i * 6];
      ix[0] = b, ix[1] = b + 1, ix[2] = b + 2, ix[3] = b + 2, ix[4] = b + 3, ix[5] = b;
    }
    // The element buffer binding is stored in the vertex array object, so that object must be
    // bound before dynamicIbo_.
    BindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    size_t vbytes = particleVerts_.size() * sizeof(float),
           ibytes = particleIndices_.size() * sizeof(uint32_t);
    // The recorded size only rises, and the whole of it is allocated again below although just
    // vbytes are filled.
    if (vbytes > dynamicVboSize_) dynamicVboSize_ = std::max(vbytes, dynamicVboSize_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicVboSize_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), particleVerts_.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
    if (ibytes > dynamicIboSize_) dynamicIboSize_ = std::max(ibytes, dynamicIboSize_ * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicIboSize_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), particleIndices_.data());
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    // Set again for each system because overlay draws leave this vertex array with another layout
    // and attribute 1 disabled. The offsets follow the 12-float vertex: position at byte 0, normal
    // at 12, texture coordinates at 24 and colour at 32.
    for (int a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    // The count comes from the vector, not from the buffer, which may be larger than this system
    // needs.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(particleIndices_.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(parts.size() * 2);
  }
}

}  // namespace engine

#include "engine/render/GlRenderBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackendShared.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace engine {

using namespace gl_backend;

GlRenderBackend::GlRenderBackend(Window& window)
    : window_(window), releases_(std::make_shared<GpuReleaseQueue>()) {}

GlRenderBackend::~GlRenderBackend() {
  ProcessReleases();
  for (auto& [id, p] : programs_) glDeleteProgram(p.id);
  for (auto& [name, s] : builtins_) s->program = 0;
  FreeTarget(frame_);
  FreeTarget(camera_);
  FreeTarget(pingPong_[0]);
  FreeTarget(pingPong_[1]);
  if (shadowMap_) glDeleteTextures(1, &shadowMap_);
  if (!shadowFbos_.empty())
    glDeleteFramebuffers(static_cast<GLsizei>(shadowFbos_.size()), shadowFbos_.data());
  GLuint buffers[] = {instanceBuffer_, dynamicVbo_, dynamicIbo_};
  glDeleteBuffers(3, buffers);
  GLuint vaos[] = {dynamicVao_, emptyVao_};
  glDeleteVertexArrays(2, vaos);
  glDeleteTextures(1, &whiteTexture_);
}

void GlRenderBackend::Init() {
  ready_ = true;
  GLint samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &samples);
  maxSamples_ = static_cast<uint32_t>(std::max(samples, 0));
  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &dynamicVao_);
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &dynamicVbo_);
  glGenBuffers(1, &dynamicIbo_);
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Draws without an instance stream (particles, overlays, full-screen passes) read the model
  // matrix from the generic attribute values: identity.
  for (int i = 0; i < 4; ++i) glVertexAttrib4f(4 + i, i == 0, i == 1, i == 2, i == 3);
  glFrontFace(GL_CW);  // the engine's triangles are clockwise seen from the front
  glCullFace(GL_BACK);
}

void GlRenderBackend::DrawInstanced(Mesh& mesh, const Mat4* models, int count, FrameStats& stats) {
  if (count <= 0 || !PrepareMesh(mesh)) return;
  BindVertexArray(mesh.gpu().vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  size_t bytes = static_cast<size_t>(count) * sizeof(Mat4);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  // Orphaning keeps the driver from waiting on the previous draw that read the buffer.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), models);
  for (int i = 0; i < 4; ++i)
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                          reinterpret_cast<void*>(sizeof(Vec4) * i));
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh.indexCount()), GL_UNSIGNED_INT, nullptr,
                          count);
  ++stats.drawCalls;
  stats.triangles += static_cast<int>(mesh.indexCount() / 3) * count;
}

void GlRenderBackend::ApplyMaterial(Program& p, Material& m, FrameStats& stats) {
  if (curMaterial_ == &m) return;
  curMaterial_ = &m;
  ++stats.stateChanges;
  glUniform4f(p.Uniform("_Color"), m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform4f(p.Uniform("_MainTex_ST"), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
              m.mainTextureOffset.y);
  BindTexture(kUnitMain, m.mainTexture.get());
  for (auto& [name, v] : m.floats())
    if (int loc = p.Uniform(name); loc >= 0) glUniform1f(loc, v);
  for (auto& [name, c] : m.colors())
    if (int loc = p.Uniform(name); loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
  int unit = kUnitExtra;
  for (auto& [name, t] : m.textures()) {
    int loc = p.Uniform(name);
    if (loc < 0 || unit >= 8) continue;
    BindTexture(unit, t.get());
    glUniform1i(loc, unit);
    ++unit;
  }
}

void GlRenderBackend::SetFrameUniforms(Program& p, const Camera& cam) {
  // Per program and camera; cheap enough to send at each program switch.
  Mat4 view = cam.worldToCameraMatrix();
  Mat4 vp = cam.projectionMatrix() * view;
  glUniformMatrix4fv(p.Uniform("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
  glUniformMatrix4fv(p.Uniform("u_View"), 1, GL_FALSE, glm::value_ptr(view));
  Mat4 inv = glm::inverse(vp);
  glUniformMatrix4fv(p.Uniform("u_InvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  Vec3 cp = cam.transform().position();
  glUniform3f(p.Uniform("u_CameraPos"), cp.x, cp.y, cp.z);
  glUniform1f(p.Uniform("_Time"), static_cast<float>(time_));
  glUniform2f(p.Uniform("u_ZParams"), cam.nearClipPlane, cam.farClipPlane);
  glUniform4f(p.Uniform("u_TexelSize"), 1.0f / static_cast<float>(frameWidth_),
              1.0f / static_cast<float>(frameHeight_), static_cast<float>(frameWidth_),
              static_cast<float>(frameHeight_));
  const RenderSettings& rs = *settings_;
  Vec3 dir(0, -1, 0);
  Vec3 lc(0);
  if (sun_) {
    dir = sun_->transform().forward();
    lc = Vec3(sun_->color.r, sun_->color.g, sun_->color.b) * sun_->intensity;
  }
  glUniform3f(p.Uniform("u_LightDir"), dir.x, dir.y, dir.z);
  glUniform3f(p.Uniform("u_LightColor"), lc.x, lc.y, lc.z);
  glUniform3f(p.Uniform("u_Ambient"), rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
  const Color& ground = rs.hemisphereAmbient ? rs.ambientGroundLight : rs.ambientLight;
  glUniform3f(p.Uniform("u_AmbientGround"), ground.r, ground.g, ground.b);
  glUniform2f(p.Uniform("u_Tone"), rs.toneCurve ? 1.0f : 0.0f, rs.exposure);
  glUniform1i(p.Uniform("u_ShadowOn"), shadowsActive_ ? 1 : 0);
  glUniform1i(p.Uniform("u_ShadowSoft"), shadowSoft_ ? 1 : 0);
  glUniform1i(p.Uniform("u_CascadeCount"), cascadeCount_);
  glUniform1f(p.Uniform("u_ShadowStrength"), shadowStrength_);
  glUniform4fv(p.Uniform("u_CascadeSplits"), 1, glm::value_ptr(cascadeSplits_));
  glUniformMatrix4fv(p.Uniform("u_ShadowMatrix"), 4, GL_FALSE, glm::value_ptr(shadowMatrices_[0]));
  glUniform1i(p.Uniform("u_FogOn"), rs.fog ? 1 : 0);
  glUniform1i(p.Uniform("u_FogMode"), static_cast<int>(rs.fogMode));
  glUniform4f(p.Uniform("u_FogColor"), rs.fogColor.r, rs.fogColor.g, rs.fogColor.b, rs.fogColor.a);
  glUniform3f(p.Uniform("u_FogParams"), rs.fogDensity, rs.fogStartDistance, rs.fogEndDistance);
  glUniform1i(p.Uniform("u_ReceiveShadows"), 1);
}

void GlRenderBackend::RenderFrame(RenderSystem& sys, FrameStats& stats) {
  if (!ready_) Init();
  stats_ = &stats;
  for (const char* name : {"Hidden/Blit", "Hidden/Overlay", "Hidden/SkyGradient", "Hidden/ShadowCaster"})
    Builtin(sys, name);
  ProcessReleases();
  settings_ = &sys.settings();
  sun_ = sys.sun();
  QualitySettings& q = sys.quality();
  textureLimit_ = std::clamp(q.masterTextureLimit, 0, 3);
  time_ = sys.engine().time().unscaledTime;
  window_.SetSwapInterval(q.vSyncCount);
  int w = 0, h = 0;
  window_.DrawableSize(w, h);
  w = std::max(w, 1);
  h = std::max(h, 1);
  frameWidth_ = w;
  frameHeight_ = h;
  EnsureTarget(frame_, w, h, false, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  for (Camera* cam : sys.cameras()) {
    RenderCamera(sys, *cam, stats);
    ++stats.cameras;
  }

  // Screen overlays on top of every camera.
  if (!sys.overlays().empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
    glViewport(0, 0, w, h);
    overlay_.BeginScreen(w, h);
    for (auto& o : sys.overlays()) o.drawer->DrawOverlay(overlay_);
    DrawOverlayBatches(overlay_, false, stats);
  }
  drewFrame_ = true;
  stats_ = nullptr;
}

void GlRenderBackend::Present() {
  if (window_.hidden() || !drewFrame_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, frame_.width, frame_.height, 0, 0, frame_.width, frame_.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  window_.Swap();
}

bool GlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!drewFrame_) return false;
  width = frame_.width;
  height = frame_.height;
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine

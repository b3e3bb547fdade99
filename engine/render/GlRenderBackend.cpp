#include "engine/render/GlRenderBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraEffect.h"
#include "engine/render/GlShaderPrelude.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4
constexpr int kUnitMain = 0, kUnitDepth = 1, kUnitShadow = 2, kUnitExtra = 3;

enum Blend { kBlendOff = 0, kBlendAlpha = 1, kBlendAdditive = 2 };

// Filtering and edge clamping of the bound 2D texture of a render target.
void SetTargetSampling(GLint filter) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

uint32_t CompileStage(GLenum type, const std::string& source, const std::string& name, std::string& log) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[4096];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log =
        std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " section of '" + name + "': " + buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Frustum planes (inward normals) from a view-projection, for sphere tests.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    Mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (auto& p : planes) p /= glm::length(Vec3(p));
  }
  bool Sphere(const Vec3& c, float r) const {
    for (const auto& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

// Bounding sphere of a mesh under a model matrix.
void WorldSphere(const Mesh& mesh, const Mat4& model, Vec3& centre, float& radius) {
  Vec3 c = (mesh.boundsMin() + mesh.boundsMax()) * 0.5f;
  float r = glm::length(mesh.boundsMax() - mesh.boundsMin()) * 0.5f;
  centre = Vec3(model * Vec4(c, 1));
  float s = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  radius = r * s;
}

}  // namespace

int GlRenderBackend::Program::Uniform(const std::string& name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  int loc = glGetUniformLocation(id, name.c_str());
  uniforms.emplace(name, loc);
  return loc;
}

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

void GlRenderBackend::ProcessReleases() {
  auto& q = *releases_;
  if (!q.textures.empty()) glDeleteTextures(static_cast<GLsizei>(q.textures.size()), q.textures.data());
  if (!q.buffers.empty()) glDeleteBuffers(static_cast<GLsizei>(q.buffers.size()), q.buffers.data());
  if (!q.vertexArrays.empty())
    glDeleteVertexArrays(static_cast<GLsizei>(q.vertexArrays.size()), q.vertexArrays.data());
  for (uint32_t t : q.textures)
    for (auto& c : curTextures_)
      if (c == t) c = 0;
  for (uint32_t v : q.vertexArrays)
    if (curVao_ == v) curVao_ = 0;
  q.textures.clear();
  q.buffers.clear();
  q.vertexArrays.clear();
}

void GlRenderBackend::FreeTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.msaaFbo) glDeleteFramebuffers(1, &t.msaaFbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteTextures(1, &t.depth);
  if (t.msaaColor) glDeleteRenderbuffers(1, &t.msaaColor);
  if (t.msaaDepth) glDeleteRenderbuffers(1, &t.msaaDepth);
  for (uint32_t tex : {t.color, t.depth})
    for (auto& c : curTextures_)
      if (tex && c == tex) c = 0;
  t = Target{};
}

void GlRenderBackend::EnsureTarget(Target& t, int w, int h, bool withDepth, int samples) {
  samples = std::min(samples, static_cast<int>(maxSamples_));
  if (samples < 2) samples = 0;
  if (t.fbo && t.width == w && t.height == h && t.samples == samples && (t.depth != 0) == withDepth) return;
  FreeTarget(t);
  t.width = w;
  t.height = h;
  t.samples = samples;
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
  SetTargetSampling(GL_LINEAR);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (withDepth) {
    glGenTextures(1, &t.depth);
    glBindTexture(GL_TEXTURE_2D, t.depth);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, w, h);
    SetTargetSampling(GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("renderer: a ", w, " x ", h, " render target is incomplete");
  if (samples) {
    glGenRenderbuffers(1, &t.msaaColor);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &t.msaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &t.msaaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msaaDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("renderer: the ", samples, "x multisampled target is incomplete");
  }
  for (auto& c : curTextures_) c = 0;  // glBindTexture above changed unit bindings
}

std::shared_ptr<Shader> GlRenderBackend::Builtin(RenderSystem& sys, const char* name) {
  auto it = builtins_.find(name);
  if (it != builtins_.end()) return it->second;
  auto s = sys.FindShader(name);
  if (!s)
    Log::WarnOnce(std::string("builtin-shader:") + name, "renderer: the shader '", name,
                  "' is missing from the asset folder");
  builtins_[name] = s;
  return s;
}

GlRenderBackend::Program* GlRenderBackend::UseShader(Shader* shader) {
  if (!shader || shader->compileFailed) return nullptr;
  auto it = programs_.find(shader->id());
  if (it == programs_.end()) {
    std::string log;
    uint32_t vs = CompileStage(GL_VERTEX_SHADER, std::string(gl_prelude::kVertex) + shader->vertexSource(),
                               shader->name(), log);
    uint32_t fs =
        vs ? CompileStage(GL_FRAGMENT_SHADER, std::string(gl_prelude::kFragment) + shader->fragmentSource(),
                          shader->name(), log)
           : 0;
    GLuint prog = 0;
    if (vs && fs) {
      prog = glCreateProgram();
      glAttachShader(prog, vs);
      glAttachShader(prog, fs);
      glLinkProgram(prog);
      GLint ok = 0;
      glGetProgramiv(prog, GL_LINK_STATUS, &ok);
      if (!ok) {
        char buf[4096];
        glGetProgramInfoLog(prog, sizeof buf, nullptr, buf);
        log = "linking '" + shader->name() + "': " + buf;
        glDeleteProgram(prog);
        prog = 0;
      }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!prog) {
      // A broken shader draws nothing; the message says which file and why, once.
      shader->compileFailed = true;
      Log::Error("renderer: shader ", log);
      return nullptr;
    }
    shader->program = prog;
    it = programs_.emplace(shader->id(), Program{prog, {}}).first;
    glUseProgram(prog);
    // Fixed texture units for the samplers the prelude declares.
    glUniform1i(glGetUniformLocation(prog, "_MainTex"), kUnitMain);
    glUniform1i(glGetUniformLocation(prog, "_CameraDepthTexture"), kUnitDepth);
    glUniform1i(glGetUniformLocation(prog, "u_ShadowMap"), kUnitShadow);
    curProgram_ = prog;
  }
  if (curProgram_ != it->second.id) {
    glUseProgram(it->second.id);
    curProgram_ = it->second.id;
    curMaterial_ = nullptr;
    if (stats_) ++stats_->stateChanges;
  }
  return &it->second;
}

void GlRenderBackend::BindRawTexture(int unit, uint32_t texture) {
  if (curTextures_[unit] == texture) return;
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, texture);
  curTextures_[unit] = texture;
  if (stats_) ++stats_->stateChanges;
}

void GlRenderBackend::BindTexture(int unit, const Texture* tex) {
  if (!tex) {
    BindRawTexture(unit, whiteTexture_);
    return;
  }
  GpuHandle& g = tex->gpu();
  bool fresh = false;
  Claim(g);
  if (!g.texture) {
    glGenTextures(1, &g.texture);
    g.owner = releases_;
    fresh = true;
  }
  if (fresh || g.uploadedVersion != tex->version()) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    curTextures_[unit] = g.texture;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (tex->format() == TextureFormat::Alpha8)
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, tex->width(), tex->height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                   tex->pixels());
    else
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   tex->pixels());
    if (tex->mipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
    g.uploadedVersion = tex->version();
    tex->ReleasePixels();  // a picture's file has them, should they be asked for again
    g.samplerKey = -1;
  }
  BindRawTexture(unit, g.texture);
  int limit = tex->mipmaps() ? textureLimit_ : 0;
  int key = static_cast<int>(tex->filterMode) | (static_cast<int>(tex->wrapMode) << 2) |
            (tex->mipmaps() << 4) | (limit << 5);
  if (g.samplerKey != key) {
    GLenum wrap = tex->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    bool point = tex->filterMode == FilterMode::Point;
    GLenum minF = tex->mipmaps() ? (point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR)
                                 : (point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minF));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
    // The mip limit skips the top levels of mipmapped textures (half resolution at 1).
    int levels = 1 + static_cast<int>(std::floor(std::log2(std::max(tex->width(), tex->height()))));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::min(limit, levels - 1));
    g.samplerKey = key;
  }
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

void GlRenderBackend::Claim(GpuHandle& g) {
  // A resource drawn by another renderer before (shared built-in meshes outlive renderers): its
  // names belong to that renderer's context, so they go back to it (or died with it).
  if (g.owner.owner_before(releases_) || releases_.owner_before(g.owner)) g.Release();
}

bool GlRenderBackend::PrepareMesh(Mesh& mesh) {
  if (mesh.indexCount() == 0 || mesh.vertexCount() == 0) return false;
  GpuHandle& g = mesh.gpu();
  Claim(g);
  if (g.vertexArray && g.uploadedVersion == mesh.version()) return true;
  if (!g.vertexArray) {
    glGenVertexArrays(1, &g.vertexArray);
    glGenBuffers(1, &g.vertexBuffer);
    glGenBuffers(1, &g.indexBuffer);
    g.owner = releases_;
  }
  // Interleaved: position, normal, uv, colour. Missing attributes take neutral values.
  const size_t n = mesh.vertexCount();
  std::vector<float> data(n * kFloatsPerVertex);
  const auto& pos = mesh.vertices();
  const auto& nor = mesh.normals();
  const auto& uv = mesh.uvs();
  const auto& col = mesh.colors();
  for (size_t i = 0; i < n; ++i) {
    float* d = &data[i * kFloatsPerVertex];
    d[0] = pos[i].x, d[1] = pos[i].y, d[2] = pos[i].z;
    Vec3 nv = nor.size() == n ? nor[i] : axis::kUp;
    d[3] = nv.x, d[4] = nv.y, d[5] = nv.z;
    Vec2 t = uv.size() == n ? uv[i] : Vec2(0);
    d[6] = t.x, d[7] = t.y;
    Color c = col.size() == n ? col[i] : Color::White();
    d[8] = c.r, d[9] = c.g, d[10] = c.b, d[11] = c.a;
  }
  BindVertexArray(g.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indexCount() * sizeof(uint32_t)),
               mesh.triangles().data(), GL_STATIC_DRAW);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (int i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(4 + i);
    glVertexAttribDivisor(4 + i, 1);
  }
  g.uploadedVersion = mesh.version();
  return true;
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

void GlRenderBackend::RenderShadows(RenderSystem& sys, const Camera& cam, FrameStats& stats) {
  QualitySettings& q = sys.quality();
  shadowsActive_ = false;
  if (!sun_ || sun_->shadows == LightShadows::None || q.shadows == ShadowQuality::Disable) return;
  auto shader = Builtin(sys, "Hidden/ShadowCaster");
  Program* prog = UseShader(shader.get());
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
  shadowSoft_ = sun_->shadows == LightShadows::Soft && q.shadows == ShadowQuality::All;
  shadowStrength_ = Clamp01(sun_->shadowStrength);
  cascadeCount_ = layers;

  // Split the view range up to the shadow distance as phone engines do by default.
  static constexpr float kSplits[3][4] = {{1, 0, 0, 0}, {0.33f, 1, 0, 0}, {0.067f, 0.2f, 0.467f, 1}};
  const float* frac = kSplits[layers == 1 ? 0 : layers == 2 ? 1 : 2];
  const float nearD = cam.nearClipPlane;
  const float farD = std::min(cam.farClipPlane, std::max(q.shadowDistance, nearD + 0.1f));
  const Vec3 lightDir = Normalized(sun_->transform().forward());
  const Vec3 up = std::abs(lightDir.y) > 0.99f ? axis::kForward : axis::kUp;
  const Transform& ct = cam.transform();
  const Vec3 camPos = ct.position();
  const Quat camRot = ct.rotation();
  const float tanY = std::tan(cam.fieldOfView * kDeg2Rad * 0.5f);
  const float tanX = tanY * cam.aspect();

  SetDepth(true, true);
  SetBlend(kBlendOff);
  SetCull(false);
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
    radius = std::ceil(radius * 16.0f) / 16.0f;
    const float back = radius + 150.0f;  // casters behind the slice still throw shadows into it
    Mat4 view = glm::lookAtLH(centre - lightDir * back, centre, up);
    // Snap the centre to whole texels in light space so shadow edges do not crawl as the camera moves.
    float texel = 2 * radius / static_cast<float>(size);
    Vec4 origin = view * Vec4(0, 0, 0, 1);
    Vec2 snap(std::round(origin.x / texel) * texel - origin.x,
              std::round(origin.y / texel) * texel - origin.y);
    Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, back + radius);
    Mat4 snapM = glm::translate(Mat4(1), Vec3(snap, 0));
    Mat4 lightVP = proj * snapM * view;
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
    for (const DrawItem& d : casters_) {
      Vec3 sc;
      float sr;
      WorldSphere(*d.mesh, d.model, sc, sr);
      if (!fr.Sphere(sc, sr)) continue;
      if (run && d.mesh != run) {
        DrawInstanced(*run, instances_.data(), static_cast<int>(instances_.size()), stats);
        ++stats.shadowDrawCalls;
        instances_.clear();
      }
      run = d.mesh;
      instances_.push_back(d.model);
    }
    if (run && !instances_.empty()) {
      DrawInstanced(*run, instances_.data(), static_cast<int>(instances_.size()), stats);
      ++stats.shadowDrawCalls;
    }
  }
  for (int c = layers; c < 4; ++c) cascadeSplits_[c] = 0;
  glDisable(GL_POLYGON_OFFSET_FILL);
  shadowsActive_ = true;
}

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
    if (!mat) {
      if (!defaultMaterial_) defaultMaterial_ = Material::Create(Builtin(sys, "Lit"), "Default");
      mat = defaultMaterial_.get();
    }
    Shader* shader = mat->shader().get();
    if (!shader || shader->compileFailed) continue;
    DrawItem item{r, mesh, mat, shader, r->transform().localToWorldMatrix(), 0};
    if (r->castShadows && !mat->transparent()) casters_.push_back(item);
    Vec3 c;
    float rad;
    WorldSphere(*mesh, item.model, c, rad);
    if (!frustum.Sphere(c, rad)) {
      ++stats.culled;
      continue;
    }
    item.distance = glm::dot(c - camPos, camFwd);
    (mat->transparent() ? transparent_ : opaque_).push_back(item);
  }
  std::sort(casters_.begin(), casters_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.shader->id() != b.shader->id()) return a.shader->id() < b.shader->id();
    if (a.material->id() != b.material->id()) return a.material->id() < b.material->id();
    return a.mesh < b.mesh;
  });
  std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->queue() != b.material->queue()) return a.material->queue() < b.material->queue();
    return a.distance > b.distance;
  });

  RenderShadows(sys, cam, stats);
  casters_.clear();

  // ---- the camera's target ----
  const int samples = sys.quality().antiAliasing;
  EnsureTarget(camera_, frameWidth_, frameHeight_, true, samples);
  const uint32_t drawFbo = camera_.msaaFbo ? camera_.msaaFbo : camera_.fbo;
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
  glViewport(0, 0, frameWidth_, frameHeight_);
  if (cam.clearFlags == CameraClearFlags::DepthOnly || cam.clearFlags == CameraClearFlags::Nothing) {
    // Draws over what the cameras before it left in the frame.
    if (camera_.msaaFbo) {
      Blit(frame_.color, nullptr, nullptr, stats);
    } else {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, camera_.fbo);
      glBlitFramebuffer(0, 0, frameWidth_, frameHeight_, 0, 0, frameWidth_, frameHeight_, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
  }
  SetDepth(true, true);
  if (cam.clearFlags == CameraClearFlags::SolidColor) {
    glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.clearFlags != CameraClearFlags::Nothing) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  if (cam.clearFlags == CameraClearFlags::Skybox) DrawSky(sys, cam, stats);

  // ---- opaque, instanced by material and mesh ----
  glActiveTexture(GL_TEXTURE0 + kUnitShadow);
  glBindTexture(GL_TEXTURE_2D_ARRAY, shadowMap_);
  curMaterial_ = nullptr;
  Shader* curShader = nullptr;
  auto drawRun = [&](const std::vector<DrawItem>& items, size_t begin, size_t end) {
    const DrawItem& d = items[begin];
    Program* p = UseShader(d.shader);
    if (!p) return;
    if (curShader != d.shader) {
      SetFrameUniforms(*p, cam);
      curShader = d.shader;
      curMaterial_ = nullptr;
    }
    SetBlend(d.shader->blend == BlendMode::Off     ? kBlendOff
             : d.shader->blend == BlendMode::Alpha ? kBlendAlpha
                                                   : kBlendAdditive);
    SetDepth(true, d.shader->zWrite && !d.material->transparent(), true);
    SetCull(d.shader->cullBack);
    ApplyMaterial(*p, *d.material, stats);
    glUniform1i(p->Uniform("u_ReceiveShadows"), d.renderer->receiveShadows ? 1 : 0);
    instances_.clear();
    for (size_t i = begin; i < end; ++i) instances_.push_back(items[i].model);
    DrawInstanced(*d.mesh, instances_.data(), static_cast<int>(instances_.size()), stats);
  };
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
    if (!m || !m->shader() || passCount == passes.size()) continue;
    passes[passCount++] = {m, e->needsDepth() || cam.depthTexture};
  }
  uint32_t src = camera_.color;
  for (size_t i = 0; i < passCount; ++i) {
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
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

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
  SetDepth(false, false);
  SetBlend(kBlendOff);
  SetCull(false);
  BindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  curMaterial_ = nullptr;
}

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
    SetDepth(true, false, true);
    SetCull(false);
    const bool local = ps->simulationSpace == SimulationSpace::Local;
    const Mat4& toWorld = ps->transform().localToWorldMatrix();
    const auto& parts = ps->particles();
    particleVerts_.resize(parts.size() * 4 * kFloatsPerVertex);
    particleIndices_.resize(parts.size() * 6);
    static constexpr float kCorner[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (size_t i = 0; i < parts.size(); ++i) {
      const Particle& pt = parts[i];
      Vec3 c = local ? Vec3(toWorld * Vec4(pt.position, 1)) : pt.position;
      float a = pt.size * 0.5f;
      float th = pt.rotation * kDeg2Rad, cs = std::cos(th), sn = std::sin(th);
      for (int k = 0; k < 4; ++k) {
        float px = kCorner[k][0] * a, py = kCorner[k][1] * a;
        Vec3 pos = c + right * (px * cs - py * sn) + up * (px * sn + py * cs);
        float* d = &particleVerts_[(i * 4 + static_cast<size_t>(k)) * kFloatsPerVertex];
        d[0] = pos.x, d[1] = pos.y, d[2] = pos.z;
        d[3] = 0, d[4] = 0, d[5] = -1;
        d[6] = (kCorner[k][0] + 1) * 0.5f, d[7] = (kCorner[k][1] + 1) * 0.5f;
        d[8] = pt.color.r, d[9] = pt.color.g, d[10] = pt.color.b, d[11] = pt.color.a;
      }
      uint32_t b = static_cast<uint32_t>(i * 4);
      uint32_t* ix = &particleIndices_[i * 6];
      ix[0] = b, ix[1] = b + 1, ix[2] = b + 2, ix[3] = b + 2, ix[4] = b + 3, ix[5] = b;
    }
    BindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    size_t vbytes = particleVerts_.size() * sizeof(float),
           ibytes = particleIndices_.size() * sizeof(uint32_t);
    if (vbytes > dynamicVboSize_) dynamicVboSize_ = std::max(vbytes, dynamicVboSize_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicVboSize_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), particleVerts_.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
    if (ibytes > dynamicIboSize_) dynamicIboSize_ = std::max(ibytes, dynamicIboSize_ * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicIboSize_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), particleIndices_.data());
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    for (int a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(particleIndices_.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(parts.size() * 2);
  }
}

void GlRenderBackend::DrawOverlayBatches(const OverlayContext& ctx, bool world, FrameStats& stats) {
  if (ctx.batches().empty()) return;
  auto it = builtins_.find("Hidden/Overlay");
  if (it == builtins_.end()) return;
  Program* p = UseShader(it->second.get());
  if (!p) return;
  curMaterial_ = nullptr;
  SetBlend(kBlendAlpha);
  SetDepth(world, false, true);
  SetCull(false);
  BindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  const auto& verts = ctx.vertices();
  const auto& idx = ctx.indices();
  size_t vbytes = verts.size() * sizeof(OverlayContext::ClipVertex), ibytes = idx.size() * sizeof(uint32_t);
  if (vbytes > dynamicVboSize_) dynamicVboSize_ = std::max(vbytes, dynamicVboSize_ * 2);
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
  glDisableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayContext::ClipVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayContext::ClipVertex, color)));
  bool scissor = false;
  const int alphaOnly = p->Uniform("_MainTexAlpha");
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
    if (b.clipped) glScissor(b.clip.x, b.clip.y, std::max(b.clip.width, 0), std::max(b.clip.height, 0));
    BindTexture(kUnitMain, b.texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
  }
  if (scissor) glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine

/*
 * Turns engine shaders, textures and meshes into GL objects on first use and refreshes textures
 * and meshes when their version number moves on. A draw runs UseShader, then ApplyMaterial, which
 * binds textures through BindTexture, then DrawInstanced, which uploads the mesh through
 * PrepareMesh. Handles remember the release queue of the renderer that filled them, and
 * ProcessReleases deletes what has gathered there. Bindings go through state_ or are reported to
 * it, since its record decides which GL calls are skipped. A current GL context is needed
 * throughout, and Init must come before drawing.
 */
#include "engine/render/GlResources.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlShaderPrelude.h"
#include "engine/render/GlStateCache.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

using namespace gl_backend;

GlResources::GlResources(GlStateCache& state)
    : state_(state), releases_(std::make_shared<GpuReleaseQueue>()) {}

// Needs the context still current. The queue is emptied first, while its names can still be
// deleted, and the built-in shaders lose their program number because they are shared and may live
// on. The glDelete calls ignore zero, so members that Init never filled need no test.
GlResources::~GlResources() {
  ProcessReleases();
  for (auto& [id, p] : programs_) glDeleteProgram(p.id);
  for (auto& [name, s] : builtins_)
    if (s) s->program = 0;
  GLuint buffers[] = {instanceBuffer_, dynamicVbo_, dynamicIbo_};
  glDeleteBuffers(3, buffers);
  GLuint vaos[] = {dynamicVao_, emptyVao_};
  glDeleteVertexArrays(2, vaos);
  glDeleteTextures(1, &whiteTexture_);
}

void GlResources::Init() {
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
  // Only level 0 exists here, and GL's default minifying filter expects mipmaps; without this line
  // the texture would be incomplete and would not read as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

namespace {

// Filtering and edge clamping of the bound 2D texture of a render target.
void SetTargetSampling(GLint filter) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Returns 0 on failure and puts the stage, the shader's name and the driver's message in log, cut
// to the buffer's size. The null length array makes GL read the source up to its terminating zero.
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

}  // namespace

// Locations are fixed once a program is linked, so each name is asked for once. The -1 of an
// absent uniform is kept as well; glUniform calls ignore it, so callers may pass it on.
int Program::Uniform(const std::string& name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  int loc = glGetUniformLocation(id, name.c_str());
  uniforms.emplace(name, loc);
  return loc;
}

void GlResources::ProcessReleases() {
  auto& q = *releases_;
  if (!q.textures.empty()) glDeleteTextures(static_cast<GLsizei>(q.textures.size()), q.textures.data());
  if (!q.buffers.empty()) glDeleteBuffers(static_cast<GLsizei>(q.buffers.size()), q.buffers.data());
  if (!q.vertexArrays.empty())
    glDeleteVertexArrays(static_cast<GLsizei>(q.vertexArrays.size()), q.vertexArrays.data());
  // GL may hand a deleted name out again. If state_ still listed it as bound, the bind of a new
  // object with the same number would be skipped, so it has to be forgotten here.
  for (uint32_t t : q.textures) state_.ForgetTexture(t);
  for (uint32_t v : q.vertexArrays) state_.ForgetVertexArray(v);
  q.textures.clear();
  q.buffers.clear();
  q.vertexArrays.clear();
}

void GlResources::FreeTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.msaaFbo) glDeleteFramebuffers(1, &t.msaaFbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteTextures(1, &t.depth);
  if (t.msaaColor) glDeleteRenderbuffers(1, &t.msaaColor);
  if (t.msaaDepth) glDeleteRenderbuffers(1, &t.msaaDepth);
  state_.ForgetTexture(t.color);
  state_.ForgetTexture(t.depth);
  t = Target{};
}

void GlResources::EnsureTarget(Target& t, int w, int h, bool withDepth, int samples) {
  // Capping comes before the comparison below. With a device limit of 4, a request for 8 becomes 4
  // and matches the existing target; comparing the raw 8 would rebuild it on every call. A request
  // for 1 becomes 0.
  samples = std::min(samples, static_cast<int>(maxSamples_));
  if (samples < 2) samples = 0;
  if (t.fbo && t.width == w && t.height == h && t.samples == samples && (t.depth != 0) == withDepth) return;
  // glTexStorage2D fixes a texture's size for good, so a change needs new names rather than a
  // resize.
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
    // GLES 3 treats a depth texture read without comparison as incomplete under linear filtering.
    SetTargetSampling(GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("renderer: a ", w, " x ", h, " render target is incomplete");
  // Renderbuffers cannot be sampled by a shader, so the multisampled image has to be resolved into
  // fbo before it is read. Sizes and formats equal those of the textures, as a multisample resolve
  // requires. Whichever framebuffer was made last stays bound.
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
  state_.ForgetAllTextures();  // glBindTexture above changed unit bindings
}

std::shared_ptr<Shader> GlResources::Builtin(RenderSystem& sys, const char* name) {
  auto it = builtins_.find(name);
  if (it != builtins_.end()) return it->second;
  auto s = sys.FindShader(name);
  if (!s)
    Log::WarnOnce(std::string("builtin-shader:") + name, "renderer: the shader '", name,
                  "' is missing from the asset folder");
  // A missing shader is stored as null too, so it is not searched for again.
  builtins_[name] = s;
  return s;
}

// The returned program is also the current one, so the caller can set uniforms at once. A failed
// compile or link sets compileFailed, and later calls return null without trying again. When the
// vertex stage fails the fragment stage is not compiled, so log keeps the first error.
Program* GlResources::UseShader(Shader* shader) {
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
    // A linked program keeps its own executable; the stage objects are needed only up to the link.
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
    // glUniform1i writes to the current program, so it is made current before the units are set.
    // Units are program state and last as long as it does.
    glUseProgram(prog);
    // Fixed texture units for the samplers the prelude declares.
    glUniform1i(glGetUniformLocation(prog, "_MainTex"), kUnitMain);
    glUniform1i(glGetUniformLocation(prog, "_CameraDepthTexture"), kUnitDepth);
    glUniform1i(glGetUniformLocation(prog, "u_ShadowMap"), kUnitShadow);
    state_.NoteProgram(prog);
  }
  state_.UseProgram(it->second.id);
  // An unordered_map does not move its elements when it grows, so this pointer stays valid while
  // other shaders are added.
  return &it->second;
}

// The version test makes a repeated bind cheap: pixels are sent only for a new name or a changed
// version. Claim runs before the name is tested, because the handle may have been filled by
// another renderer.
void GlResources::BindTexture(int unit, const Texture* tex) {
  if (!tex) {
    state_.BindRawTexture(unit, whiteTexture_);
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
    state_.NoteTexture(unit, g.texture);
    // Rows are tightly packed. An Alpha8 texture 5 pixels wide has rows of 5 bytes, where GL's
    // default alignment of 4 would step 8.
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
    // Keys are never negative, so -1 makes the sampler settings be sent after an upload.
    g.samplerKey = -1;
  }
  state_.BindRawTexture(unit, g.texture);
  int limit = tex->mipmaps() ? textureLimit_ : 0;
  // Packs all that the sampler settings depend on into one number. A mipmapped texture at limit 2
  // gives 16 + 64 = 80, plus its filter and wrap bits; a change of quality level therefore changes
  // the key.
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
    // The base level stops at the last one that exists. A 256 x 64 texture has 9 levels and takes
    // a limit of 3 as it is; a 4 x 4 one has 3 levels, so the same limit becomes 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::min(limit, levels - 1));
    g.samplerKey = key;
  }
}

// owner_before compares ownership rather than addresses, so the test also works once the other
// queue is gone. An empty owner counts as different too.
void GlResources::Claim(GpuHandle& g) {
  // A resource drawn by another renderer before (shared built-in meshes outlive renderers): its
  // names belong to that renderer's context, so they go back to it (or died with it).
  if (g.owner.owner_before(releases_) || releases_.owner_before(g.owner)) g.Release();
}

bool GlResources::PrepareMesh(Mesh& mesh) {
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
    // An attribute array whose length differs from the vertex count is dropped as a whole, not
    // used in part: 10 normals for 12 vertices give all 12 the up vector.
    Vec3 nv = nor.size() == n ? nor[i] : axis::kUp;
    d[3] = nv.x, d[4] = nv.y, d[5] = nv.z;
    Vec2 t = uv.size() == n ? uv[i] : Vec2(0);
    d[6] = t.x, d[7] = t.y;
    Color c = col.size() == n ? col[i] : Color::White();
    d[8] = c.r, d[9] = c.g, d[10] = c.b, d[11] = c.a;
  }
  state_.BindVertexArray(g.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  // The index buffer binding is part of the vertex array, so the array must be bound before this.
  // DrawInstanced relies on it and binds no index buffer itself.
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
    // Divisor 1 advances the model matrix once per instance instead of per vertex. The pointers
    // for locations 4 to 7 are set in DrawInstanced.
    glVertexAttribDivisor(4 + i, 1);
  }
  g.uploadedVersion = mesh.version();
  return true;
}

Shader* GlResources::FindBuiltin(const char* name) const {
  auto it = builtins_.find(name);
  return it != builtins_.end() ? it->second.get() : nullptr;
}

void GlResources::ApplyMaterial(Program& p, Material& m, FrameStats& stats) {
  // Materials are compared by address, not by content.
  if (state_.IsCurrentMaterial(&m)) return;
  state_.SetCurrentMaterial(&m);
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
    // Only textures that the program really samples use up a unit; those beyond the last unit are
    // left out.
    if (loc < 0 || unit >= kTextureUnits) continue;
    BindTexture(unit, t.get());
    glUniform1i(loc, unit);
    ++unit;
  }
}

void GlResources::DrawInstanced(Mesh& mesh, const Mat4* models, int count, FrameStats& stats) {
  if (count <= 0 || !PrepareMesh(mesh)) return;
  state_.BindVertexArray(mesh.gpu().vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  size_t bytes = static_cast<size_t>(count) * sizeof(Mat4);
  // Capacity at least doubles, so slow growth causes few steps: from 6400 bytes, a need of 6464
  // raises it to 12800.
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  // Orphaning keeps the driver from waiting on the previous draw that read the buffer.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), models);
  // A mat4 attribute takes four locations, one column each. Each pointer records the buffer bound
  // at the time of the call, so instanceBuffer_ must still be bound here.
  for (int i = 0; i < 4; ++i)
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                          reinterpret_cast<void*>(sizeof(Vec4) * i));
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh.indexCount()), GL_UNSIGNED_INT, nullptr,
                          count);
  ++stats.drawCalls;
  // A mesh of 36 indices drawn 10 times counts 12 * 10 = 120 triangles.
  stats.triangles += static_cast<int>(mesh.indexCount() / 3) * count;
}

// The vertex array is bound first so that the index buffer attaches to it. The vertex buffer stays
// bound on return, since the attribute pointers set next refer to it. Both stores are reallocated
// at full capacity on every call, which lets the driver leave the old contents to draws still
// reading them.
void GlResources::StreamDynamic(const void* vertices, size_t vertexBytes, const void* indices,
                                size_t indexBytes) {
  state_.BindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  if (vertexBytes > dynamicVboSize_) dynamicVboSize_ = std::max(vertexBytes, dynamicVboSize_ * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicVboSize_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
  if (indexBytes > dynamicIboSize_) dynamicIboSize_ = std::max(indexBytes, dynamicIboSize_ * 2);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicIboSize_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices);
}

}  // namespace engine

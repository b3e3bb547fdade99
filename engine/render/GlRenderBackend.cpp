/*
 * Draws a frame into the offscreen target frame_, then hands it out through Present or ReadPixels.
 * RenderFrame prepares resources and per-frame uniforms, lets the cameras draw in turn and puts
 * the screen overlays last. Present and ReadPixels do nothing useful until drewFrame_ is set by a
 * finished frame. GL setup waits for the first call that needs it, either PrepareBuiltinShaders or
 * RenderFrame.
 */
#include "engine/render/GlRenderBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/FileReader.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace engine {

using namespace gl_backend;

GlRenderBackend::GlRenderBackend(Window& window) : window_(window) {}

// Runs while resources_ still exists, since members are destroyed after this body. The GL context
// must still be current.
GlRenderBackend::~GlRenderBackend() {
  resources_.ProcessReleases();
  resources_.FreeTarget(frame_);
}

// Needs a current context. In the loop attribute 5, for example, gets (0,1,0,0), the second column
// of the identity.
void GlRenderBackend::Init() {
  ready_ = true;
  resources_.Init();
  // Draws without an instance stream (particles, overlays, full-screen passes) read the model
  // matrix from the generic attribute values: identity.
  for (int i = 0; i < 4; ++i) glVertexAttrib4f(4 + i, i == 0, i == 1, i == 2, i == 3);
  glFrontFace(GL_CW);  // the engine's triangles are clockwise seen from the front
  glCullFace(GL_BACK);
}

std::string GlRenderBackend::PrepareBuiltinShaders(RenderSystem& sys) {
  if (!ready_) Init();
  for (const char* name : kBuiltinShaders) {
    const std::string file = std::string("shaders/") + name + ".shader";
    // The file is read here for its failure reason; its contents are not used further in this
    // loop.
    const FileReadResult read = ReadWholeFile(sys.engine().assets().Resolve(file));
    if (!read) return "the built-in shader " + file + " " + read.reason;
    auto shader = resources_.Builtin(sys, name);
    if (!shader) return "the built-in shader " + file + " cannot be read as a shader";
    if (!resources_.UseShader(shader.get())) return "the built-in shader " + file + " does not compile";
  }
  return "";
}

void GlRenderBackend::RenderFrame(RenderSystem& sys, FrameStats& stats) {
  if (!ready_) Init();
  // The caller's stats are lent for this frame and taken back at the end, so no pointer to them is
  // left behind.
  state_.SetStats(&stats);
  for (const char* name : kBuiltinShaders) resources_.Builtin(sys, name);
  resources_.ProcessReleases();
  QualitySettings& q = sys.quality();
  resources_.SetTextureLimit(std::clamp(q.masterTextureLimit, 0, 3));
  window_.SetSwapInterval(q.vSyncCount);
  int w = 0, h = 0;
  window_.DrawableSize(w, h);
  // A window can report a size of 0, and a framebuffer needs attachments of at least 1 by 1.
  w = std::max(w, 1);
  h = std::max(h, 1);
  uniforms_.Begin(sys.settings(), sys.sun(), sys.engine().time().unscaledTime, w, h);
  resources_.EnsureTarget(frame_, w, h, false, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  glViewport(0, 0, w, h);
  // glClear obeys the scissor test, so a leftover rectangle would leave part of the frame
  // uncleared.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  for (Camera* cam : sys.cameras()) {
    cameras_.Render(sys, *cam, frame_, overlay_, stats);
    ++stats.cameras;
  }

  // Screen overlays on top of every camera.
  if (!sys.overlays().empty()) {
    // The camera passes bind targets of their own, so the frame and its viewport are set again.
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
    glViewport(0, 0, w, h);
    overlay_.BeginScreen(w, h);
    for (auto& o : sys.overlays()) o.drawer->DrawOverlay(overlay_);
    overlays_.Draw(overlay_, false, stats);
  }
  drewFrame_ = true;
  state_.SetStats(nullptr);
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

// Rows arrive bottom first, as glReadPixels delivers them. Without a drawn frame the outputs stay
// untouched; after a GL error they have already been changed.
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

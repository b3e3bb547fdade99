#pragma once
// What every shader of a frame reads besides its material: the camera's matrices, the frame's
// size and time, the sun, ambient light, tone, fog and the shadow cascades. Set at the start of
// a frame, sent to each program a camera switches to.
#include "engine/render/GlTypes.h"

namespace engine {

class Camera;
class GlShadowPass;
class Light;
struct RenderSettings;

class GlFrameUniforms {
 public:
  explicit GlFrameUniforms(const GlShadowPass& shadows) : shadows_(shadows) {}

  void Begin(const RenderSettings& settings, const Light* sun, double time, int width, int height) {
    settings_ = &settings;
    sun_ = sun;
    time_ = time;
    width_ = width;
    height_ = height;
  }
  // Per program and camera; cheap enough to send at each program switch.
  void Send(gl_backend::Program& p, const Camera& cam) const;

  int width() const { return width_; }
  int height() const { return height_; }
  const RenderSettings& settings() const { return *settings_; }
  const Light* sun() const { return sun_; }

 private:
  const GlShadowPass& shadows_;
  const RenderSettings* settings_ = nullptr;
  const Light* sun_ = nullptr;
  double time_ = 0;
  int width_ = 1, height_ = 1;
};

}  // namespace engine

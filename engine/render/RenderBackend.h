#pragma once
// What draws a frame: the GL ES 3 renderer, or the null renderer of headless runs.
#include <cstdint>
#include <vector>

namespace engine {

class RenderSystem;

struct FrameStats {
  int drawCalls = 0;
  int shadowDrawCalls = 0;  // part of drawCalls
  int stateChanges = 0;     // program, material, texture or render-state binds
  int triangles = 0;
  int culled = 0;
  int cameras = 0;
  double cpuMilliseconds = 0;  // renderer time on the CPU for the frame (GPU work not waited for)
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool isNull() const = 0;
  virtual void RenderFrame(RenderSystem& system, FrameStats& stats) = 0;
  // The last frame's pixels, rows bottom to top, RGBA8; false when nothing was drawn.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  // Shows the frame in the window (no-op offscreen).
  virtual void Present() {}
};

class NullRenderBackend : public RenderBackend {
 public:
  bool isNull() const override { return true; }
  void RenderFrame(RenderSystem&, FrameStats&) override {}
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
};

}  // namespace engine

#pragma once
// The overlay pass: the batched UI triangles an OverlayContext collected, on the screen or in
// the world (depth-tested against it), each batch with its texture and clip rectangle.
namespace engine {

class GlResources;
class GlStateCache;
class OverlayContext;
struct FrameStats;

class GlOverlayPass {
 public:
  GlOverlayPass(GlStateCache& state, GlResources& resources) : state_(state), resources_(resources) {}

  void Draw(const OverlayContext& ctx, bool world, FrameStats& stats);

 private:
  GlStateCache& state_;
  GlResources& resources_;
};

}  // namespace engine

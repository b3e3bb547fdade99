#pragma once
// Collects overlay triangles for one overlay pass. Vertices are taken to clip space on the CPU, so
// consecutive calls with the same texture and clip rectangle join into one draw whatever their
// transforms. The renderer draws the collected batches when the pass ends.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/OverlayVertex.h"
#include "engine/render/RectInt.h"

namespace engine {

class Texture;
class Camera;

class OverlayContext {
 public:
  struct ClipVertex {
    Vec4 position;  // clip space
    Vec2 uv;
    Color color;
  };
  struct Batch {
    const Texture* texture = nullptr;  // null: plain white
    bool clipped = false;
    RectInt clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };

  // texture null draws untextured (white). transform maps vertex positions to clip space (use
  // screenTransform() for pixels, viewProjection() * model for world positions). indices index
  // into vertices; out-of-range indices drop their triangle. clip is a scissor rectangle in
  // pixels, origin bottom left; null draws unclipped.
  void DrawTriangles(const Texture* texture, const Mat4& transform, std::span<const OverlayVertex> vertices,
                     std::span<const uint32_t> indices, const RectInt* clip = nullptr);

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  // Pixels (origin bottom left, z in [-1, 1]) to clip space.
  const Mat4& screenTransform() const { return screenTransform_; }
  // The camera's view-projection in a world pass; screenTransform() in a screen pass.
  const Mat4& viewProjection() const { return viewProjection_; }
  // The camera being drawn in a world pass, null in a screen pass.
  const Camera* camera() const { return camera_; }

  // ---- used by the renderer -----------------------------------------------------------------
  void Begin(int screenWidth, int screenHeight, const Camera* camera, const Mat4& viewProjection);
  // Begin for a screen pass.
  void BeginScreen(int screenWidth, int screenHeight);
  const std::vector<ClipVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<Batch>& batches() const { return batches_; }

 private:
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  Mat4 screenTransform_{1};
  Mat4 viewProjection_{1};
  const Camera* camera_ = nullptr;
  std::vector<ClipVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Batch> batches_;
};

}  // namespace engine

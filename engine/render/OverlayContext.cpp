/*
 * Gathers a pass's triangles into one vertex and one index array, split into batches by texture
 * and clip rectangle. Begin resets everything and sets the matrices, then each DrawTriangles call
 * appends to the arrays and either extends the last batch or opens a new one.
 */
#include "engine/render/OverlayContext.h"

namespace engine {

void OverlayContext::Begin(int screenWidth, int screenHeight, const Camera* camera,
                           const Mat4& viewProjection) {
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  // A zero or negative size becomes 1, which keeps the divisions below finite.
  float w = static_cast<float>(screenWidth > 0 ? screenWidth : 1);
  float h = static_cast<float>(screenHeight > 0 ? screenHeight : 1);
  // Pixels to clip space: x 0..w -> -1..1, y 0..h -> -1..1, z passes through.
  screenTransform_ = Mat4(1);
  // GLM indexes columns first, so [3] is the translation. With w = 800, x = 600 gives 600 * 2 /
  // 800 - 1 = 0.5.
  screenTransform_[0][0] = 2.0f / w;
  screenTransform_[1][1] = 2.0f / h;
  screenTransform_[3][0] = -1.0f;
  screenTransform_[3][1] = -1.0f;
  camera_ = camera;
  viewProjection_ = camera ? viewProjection : screenTransform_;
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

void OverlayContext::BeginScreen(int screenWidth, int screenHeight) {
  Begin(screenWidth, screenHeight, nullptr, Mat4(1));
}

void OverlayContext::DrawTriangles(const Texture* texture, const Mat4& transform,
                                   std::span<const OverlayVertex> vertices, std::span<const uint32_t> indices,
                                   const RectInt* clip) {
  if (vertices.empty() || indices.size() < 3) return;
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  const uint32_t firstIndex = static_cast<uint32_t>(indices_.size());
  const size_t n = vertices.size();
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    if (indices[t] >= n || indices[t + 1] >= n || indices[t + 2] >= n) continue;
    indices_.push_back(base + indices[t]);
    indices_.push_back(base + indices[t + 1]);
    indices_.push_back(base + indices[t + 2]);
  }
  const uint32_t added = static_cast<uint32_t>(indices_.size()) - firstIndex;
  // Leaves before any vertices are added if every triangle was dropped.
  if (added == 0) return;
  // Vertices of dropped triangles are kept too, since the indices stored above count from base
  // over the whole span.
  for (const OverlayVertex& v : vertices)
    vertices_.push_back({transform * Vec4(v.position, 1.0f), v.uv, v.color});

  const bool clipped = clip != nullptr;
  if (!batches_.empty()) {
    Batch& last = batches_.back();
    // Only the last batch can grow, which preserves draw order. A batch at 0 with 6 indices
    // accepts triangles starting at 6.
    if (last.texture == texture && last.clipped == clipped && (!clipped || last.clip == *clip) &&
        last.firstIndex + last.indexCount == firstIndex) {
      last.indexCount += added;
      return;
    }
  }
  Batch b;
  b.texture = texture;
  b.clipped = clipped;
  if (clipped) b.clip = *clip;
  b.firstIndex = firstIndex;
  b.indexCount = added;
  batches_.push_back(b);
}

}  // namespace engine

/*
 * Gathers a graphic's vertices and triangles and turns them into runs that can each be drawn with
 * one texture. After Clear, the Add methods append to shared arrays while SetTexture marks where a
 * new run begins; AddShiftedCopies then rebuilds the arrays with tinted duplicates, and Finish
 * closes the runs. Until Finish, indices count from the start of the whole mesh; afterwards they
 * count from their run's first vertex, so Finish comes last and once per fill.
 */
#include "engine/ui/VertexHelper.h"

namespace engine {

void VertexHelper::Clear() {
  vertices_.clear();
  indices_.clear();
  submeshes_.clear();
  textureSet_ = false;
}

void VertexHelper::AddVert(const Vec3& position, const Color& color, const Vec2& uv) {
  vertices_.push_back({position, uv, color});
}

// A negative index wraps to a huge unsigned value, so the range checks in AddShiftedCopies and
// Finish drop it like one that is too large.
void VertexHelper::AddTriangle(int a, int b, int c) {
  indices_.push_back(static_cast<uint32_t>(a));
  indices_.push_back(static_cast<uint32_t>(b));
  indices_.push_back(static_cast<uint32_t>(c));
}

// Corners go in from bottom-left by way of top-left, so both triangles share the diagonal to the
// top-right. With 4 vertices already present they are 4, 5, 6 and 6, 7, 4.
void VertexHelper::AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& color) {
  const int first = currentVertCount();
  AddVert({min.x, min.y, 0}, color, {uvMin.x, uvMin.y});
  AddVert({min.x, max.y, 0}, color, {uvMin.x, uvMax.y});
  AddVert({max.x, max.y, 0}, color, {uvMax.x, uvMax.y});
  AddVert({max.x, min.y, 0}, color, {uvMax.x, uvMin.y});
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first + 2, first + 3, first);
}

void VertexHelper::SetTexture(const Texture* texture) {
  // Setting the same texture again extends the open run instead of splitting it.
  if (!submeshes_.empty() && submeshes_.back().texture == texture) return;
  Submesh s;
  s.texture = texture;
  s.firstVertex = static_cast<uint32_t>(vertices_.size());
  s.firstIndex = static_cast<uint32_t>(indices_.size());
  submeshes_.push_back(s);
  textureSet_ = true;
}

void VertexHelper::AddShiftedCopies(std::span<const Vec2> offsets, const Color& color) {
  if (offsets.empty() || vertices_.empty()) return;
  scratchVertices_.clear();
  scratchIndices_.clear();
  const size_t runs = textureSet_ ? submeshes_.size() : 1;
  for (size_t s = 0; s < runs; ++s) {
    const uint32_t v0 = textureSet_ ? submeshes_[s].firstVertex : 0;
    const uint32_t v1 =
        s + 1 < runs ? submeshes_[s + 1].firstVertex : static_cast<uint32_t>(vertices_.size());
    const uint32_t i0 = textureSet_ ? submeshes_[s].firstIndex : 0;
    const uint32_t i1 = s + 1 < runs ? submeshes_[s + 1].firstIndex : static_cast<uint32_t>(indices_.size());
    const uint32_t newV0 = static_cast<uint32_t>(scratchVertices_.size());
    const uint32_t newI0 = static_cast<uint32_t>(scratchIndices_.size());
    // The copies first, so the original is drawn over them.
    for (size_t k = 0; k <= offsets.size(); ++k) {
      const bool copy = k < offsets.size();
      const uint32_t base = static_cast<uint32_t>(scratchVertices_.size());
      for (uint32_t v = v0; v < v1; ++v) {
        OverlayVertex out = vertices_[v];
        if (copy) {
          out.position += Vec3(offsets[k], 0);
          out.color = Color(color.r, color.g, color.b, color.a * out.color.a);
        }
        scratchVertices_.push_back(out);
      }
      for (uint32_t i = i0; i + 3 <= i1; i += 3) {
        const uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        if (a < v0 || b < v0 || c < v0 || a >= v1 || b >= v1 || c >= v1) continue;
        scratchIndices_.push_back(a - v0 + base);
        scratchIndices_.push_back(b - v0 + base);
        scratchIndices_.push_back(c - v0 + base);
      }
    }
    if (textureSet_) {
      // Only run s moves here: its successor keeps its old start, which this pass used as its end
      // and the next needs as its beginning. For two runs of 4 vertices and one offset, the starts
      // 0 and 4 become 0 and 8.
      submeshes_[s].firstVertex = newV0;
      submeshes_[s].firstIndex = newI0;
    }
  }
  vertices_.swap(scratchVertices_);
  indices_.swap(scratchIndices_);
}

void VertexHelper::Finish(const Texture* defaultTexture) {
  if (!textureSet_) {
    submeshes_.clear();
    submeshes_.push_back({defaultTexture, 0, 0, 0, 0, true});
  }
  const uint32_t vertexCount = static_cast<uint32_t>(vertices_.size());
  const uint32_t indexCount = static_cast<uint32_t>(indices_.size());
  // Rebase each run's triangles on its first vertex, dropping any that reach outside the run.
  uint32_t write = 0;
  for (size_t s = 0; s < submeshes_.size(); ++s) {
    Submesh& run = submeshes_[s];
    // Compacting in place works because write never overtakes i, and the following run's start is
    // not yet rewritten when read as this run's end. Index 6 in a run starting at vertex 4 becomes
    // 2.
    const uint32_t vEnd = s + 1 < submeshes_.size() ? submeshes_[s + 1].firstVertex : vertexCount;
    const uint32_t iEnd = s + 1 < submeshes_.size() ? submeshes_[s + 1].firstIndex : indexCount;
    run.vertexCount = vEnd - run.firstVertex;
    const uint32_t start = write;
    for (uint32_t i = run.firstIndex; i + 3 <= iEnd; i += 3) {
      const uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
      if (a < run.firstVertex || b < run.firstVertex || c < run.firstVertex || a >= vEnd || b >= vEnd ||
          c >= vEnd)
        continue;
      indices_[write++] = a - run.firstVertex;
      indices_[write++] = b - run.firstVertex;
      indices_[write++] = c - run.firstVertex;
    }
    run.firstIndex = start;
    run.indexCount = write - start;
  }
  indices_.resize(write);
}

}  // namespace engine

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

void VertexHelper::AddTriangle(int a, int b, int c) {
  indices_.push_back(static_cast<uint32_t>(a));
  indices_.push_back(static_cast<uint32_t>(b));
  indices_.push_back(static_cast<uint32_t>(c));
}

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
  if (!submeshes_.empty() && submeshes_.back().texture == texture) return;
  Submesh s;
  s.texture = texture;
  s.firstVertex = static_cast<uint32_t>(vertices_.size());
  s.firstIndex = static_cast<uint32_t>(indices_.size());
  submeshes_.push_back(s);
  textureSet_ = true;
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

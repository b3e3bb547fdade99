#pragma once
// The mesh a graphic fills: vertices in the graphic's own space (origin at its pivot, UI units),
// triangles indexing them, and runs of triangles per texture (text spans several glyph pages).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/OverlayVertex.h"

namespace engine {

class Texture;

class VertexHelper {
 public:
  struct Submesh {
    const Texture* texture = nullptr;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool usesMainTexture = false;  // drawn with the graphic's main texture, read at each draw
  };

  void Clear();
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }
  void AddVert(const Vec3& position, const Color& color, const Vec2& uv);
  // Indices count from the first vertex of the mesh; out-of-range triangles are dropped when
  // the mesh is finished.
  void AddTriangle(int a, int b, int c);
  // A quad from its bottom-left and top-right corners and the matching texture coordinates.
  void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& color);
  // Later vertices and triangles use this texture (null: plain white). Triangles must only use
  // vertices added since the texture was set.
  void SetTexture(const Texture* texture);
  // Draws what the mesh holds again, once per offset, shifted by it and in color (its alpha
  // times each vertex's), beneath the original within each texture run. Before Finish.
  void AddShiftedCopies(std::span<const Vec2> offsets, const Color& color);

  // ---- read by the canvas -------------------------------------------------------------------
  // Splits the mesh into its texture runs, with indices counted from each run's first vertex.
  void Finish(const Texture* defaultTexture);
  const std::vector<OverlayVertex>& vertices() const { return vertices_; }
  std::vector<OverlayVertex>& mutableVertices() { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<Submesh>& submeshes() const { return submeshes_; }

 private:
  std::vector<OverlayVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Submesh> submeshes_;
  // Kept between rebuilds so that copies allocate nothing once they have grown.
  std::vector<OverlayVertex> scratchVertices_;
  std::vector<uint32_t> scratchIndices_;
  bool textureSet_ = false;
};

}  // namespace engine

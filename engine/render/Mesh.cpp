#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Builds primitives face by face; flat faces get their own vertices so their normals stay sharp.
struct Builder {
  std::vector<Vec3> p;
  std::vector<Vec3> n;
  std::vector<Vec2> uv;
  std::vector<uint32_t> idx;

  uint32_t Add(const Vec3& pos, const Vec3& nor, const Vec2& t) {
    p.push_back(pos);
    n.push_back(nor);
    uv.push_back(t);
    return static_cast<uint32_t>(p.size() - 1);
  }
  // A quad a b c d, counter-clockwise as seen from outside in a left-handed view (front faces
  // are clockwise on screen in GL terms; the renderer sets that winding).
  void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& nor) {
    uint32_t i0 = Add(a, nor, {0, 0}), i1 = Add(b, nor, {0, 1}), i2 = Add(c, nor, {1, 1}),
             i3 = Add(d, nor, {1, 0});
    Tri(i0, i1, i2);
    Tri(i0, i2, i3);
  }
  // Triangles are stored clockwise when seen from their front, in the engine's left-handed space.
  void Tri(uint32_t a, uint32_t b, uint32_t c) {
    idx.push_back(a);
    idx.push_back(b);
    idx.push_back(c);
  }
  std::shared_ptr<Mesh> Finish(const char* name) {
    auto m = Mesh::Create(name);
    m->SetVertices(p);
    m->SetNormals(n);
    m->SetUVs(uv);
    m->SetTriangles(idx);
    return m;
  }
};

// Face quad helper: centre c, normal nrm, in-plane axes u (right) and v (up) as seen from outside.
void Face(Builder& b, const Vec3& c, const Vec3& u, const Vec3& v, const Vec3& nrm) {
  b.Quad(c - u - v, c - u + v, c + u + v, c + u - v, nrm);
}

std::shared_ptr<Mesh> MakeBox() {
  Builder b;
  const float h = 0.5f;
  // For a face seen from outside, u points right and v up in that view (left-handed).
  Face(b, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});   // front (-Z), seen looking +Z
  Face(b, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});    // back
  Face(b, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});     // right
  Face(b, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});  // left
  Face(b, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});     // top
  Face(b, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});  // bottom
  return b.Finish("Box");
}

std::shared_ptr<Mesh> MakePlane() {
  Builder b;
  const int n = 10;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      b.Add({-5.0f + static_cast<float>(x), 0, -5.0f + static_cast<float>(z)}, {0, 1, 0},
            {static_cast<float>(x) / n, static_cast<float>(z) / n});
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      uint32_t a = static_cast<uint32_t>(z * (n + 1) + x);
      uint32_t c = a + n + 1;
      b.Tri(a, c, a + 1);
      b.Tri(a + 1, c, c + 1);
    }
  return b.Finish("Plane");
}

std::shared_ptr<Mesh> MakeQuad() {
  Builder b;
  Face(b, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
  return b.Finish("Quad");
}

std::shared_ptr<Mesh> MakeSphere(int rings = 16, int segments = 24) {
  Builder b;
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
    for (int s = 0; s <= segments; ++s) {
      float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vec3 d(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
      b.Add(d * 0.5f, d, {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = static_cast<uint32_t>(r * (segments + 1) + s);
      uint32_t c = a + static_cast<uint32_t>(segments + 1);
      b.Tri(a, c, a + 1);
      b.Tri(a + 1, c, c + 1);
    }
  return b.Finish("Sphere");
}

// A cylinder-like solid of revolution around Y from y0 (radius r0) to y1 (radius r1), with caps.
void Revolve(Builder& b, float y0, float r0, float y1, float r1, int segments, bool caps) {
  const float slope = (r0 - r1) / (y1 - y0);
  uint32_t start = static_cast<uint32_t>(b.p.size());
  for (int s = 0; s <= segments; ++s) {
    float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    Vec3 d(std::sin(theta), 0, std::cos(theta));
    Vec3 nor = Normalized(Vec3(d.x, slope, d.z));
    float u = static_cast<float>(s) / segments;
    b.Add({d.x * r0, y0, d.z * r0}, nor, {u, 0});
    b.Add({d.x * r1, y1, d.z * r1}, nor, {u, 1});
  }
  for (int s = 0; s < segments; ++s) {
    uint32_t a = start + static_cast<uint32_t>(2 * s);
    b.Tri(a, a + 3, a + 1);
    b.Tri(a, a + 2, a + 3);
  }
  if (!caps) return;
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap == 0 ? y0 : y1;
    float r = cap == 0 ? r0 : r1;
    if (r <= 0) continue;
    Vec3 nor(0, cap == 0 ? -1.0f : 1.0f, 0);
    uint32_t centre = b.Add({0, y, 0}, nor, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
      float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      b.Add({std::sin(theta) * r, y, std::cos(theta) * r}, nor,
            {0.5f + 0.5f * std::sin(theta), 0.5f + 0.5f * std::cos(theta)});
    }
    for (int s = 0; s < segments; ++s) {
      uint32_t a = centre + 1 + static_cast<uint32_t>(s);
      if (cap == 0)
        b.Tri(centre, a + 1, a);
      else
        b.Tri(centre, a, a + 1);
    }
  }
}

std::shared_ptr<Mesh> MakeCylinder() {
  Builder b;
  Revolve(b, -1, 0.5f, 1, 0.5f, 24, true);
  return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MakeCone() {
  Builder b;
  Revolve(b, -1, 0.5f, 1, 0.0f, 24, true);
  return b.Finish("Cone");
}

std::shared_ptr<Mesh> MakeCapsule() {
  Builder b;
  const int rings = 8, segments = 24;
  // Two hemispheres of radius 0.5 at y = +-0.5, joined by a straight band.
  for (int half = 0; half < 2; ++half) {
    uint32_t start = static_cast<uint32_t>(b.p.size());
    float yc = half == 0 ? 0.5f : -0.5f;
    for (int r = 0; r <= rings; ++r) {
      float phi = 0.5f * kPi * static_cast<float>(r) / rings + (half == 0 ? 0.0f : 0.5f * kPi);
      for (int s = 0; s <= segments; ++s) {
        float theta = 2 * kPi * static_cast<float>(s) / segments;
        Vec3 d(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
        b.Add(Vec3(0, yc, 0) + d * 0.5f, d,
              {static_cast<float>(s) / segments, 0.5f + (yc + d.y * 0.5f) * 0.5f});
      }
    }
    for (int r = 0; r < rings; ++r)
      for (int s = 0; s < segments; ++s) {
        uint32_t a = start + static_cast<uint32_t>(r * (segments + 1) + s);
        uint32_t c = a + static_cast<uint32_t>(segments + 1);
        b.Tri(a, c, a + 1);
        b.Tri(a + 1, c, c + 1);
      }
  }
  Revolve(b, -0.5f, 0.5f, 0.5f, 0.5f, segments, false);
  return b.Finish("Capsule");
}

std::shared_ptr<Mesh> MakeWedge() {
  Builder b;
  const float h = 0.5f;
  // Full height at -Z, sloping to the bottom edge at +Z.
  Vec3 slopeN = Normalized(Vec3(0, 1, 1));
  Face(b, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});   // front wall
  Face(b, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});  // bottom
  // Slope: from the top front edge (y = h, z = -h) down to the bottom back edge (y = -h, z = h).
  b.Quad({h, -h, h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, slopeN);
  // Side triangles.
  {
    Vec3 nor(1, 0, 0);
    uint32_t a = b.Add({h, -h, -h}, nor, {0, 0}), c = b.Add({h, h, -h}, nor, {0, 1}),
             d = b.Add({h, -h, h}, nor, {1, 0});
    b.Tri(a, c, d);
  }
  {
    Vec3 nor(-1, 0, 0);
    uint32_t a = b.Add({-h, -h, h}, nor, {0, 0}), c = b.Add({-h, h, -h}, nor, {1, 1}),
             d = b.Add({-h, -h, -h}, nor, {1, 0});
    b.Tri(a, c, d);
  }
  return b.Finish("Wedge");
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Create(std::string name) { return std::make_shared<Mesh>(std::move(name)); }

bool Mesh::PrimitiveFromName(std::string_view name, Primitive& out) {
  static constexpr std::array<std::pair<std::string_view, Primitive>, 8> kNames{{
      {"Box", Primitive::Box},
      {"Plane", Primitive::Plane},
      {"Quad", Primitive::Quad},
      {"Sphere", Primitive::Sphere},
      {"Cylinder", Primitive::Cylinder},
      {"Cone", Primitive::Cone},
      {"Capsule", Primitive::Capsule},
      {"Wedge", Primitive::Wedge},
  }};
  for (auto& [n, p] : kNames)
    if (n == name) {
      out = p;
      return true;
    }
  return false;
}

std::shared_ptr<Mesh> Mesh::GetPrimitive(Primitive p) {
  // Built once per process: primitives are shared, read-only shapes. Their GPU copies belong to
  // whichever renderer draws them, through the release queue in their handle.
  static std::array<std::shared_ptr<Mesh>, 8> cache;
  auto& slot = cache[static_cast<size_t>(p)];
  if (!slot) {
    switch (p) {
      case Primitive::Box:
        slot = MakeBox();
        break;
      case Primitive::Plane:
        slot = MakePlane();
        break;
      case Primitive::Quad:
        slot = MakeQuad();
        break;
      case Primitive::Sphere:
        slot = MakeSphere();
        break;
      case Primitive::Cylinder:
        slot = MakeCylinder();
        break;
      case Primitive::Cone:
        slot = MakeCone();
        break;
      case Primitive::Capsule:
        slot = MakeCapsule();
        break;
      case Primitive::Wedge:
        slot = MakeWedge();
        break;
    }
  }
  return slot;
}

void Mesh::RegisterLoader(Assets& assets) {
  assets.RegisterLoader<Mesh>([](Assets&, const std::string& path) -> std::shared_ptr<Mesh> {
    Primitive p;
    if (PrimitiveFromName(path, p)) return GetPrimitive(p);
    Log::Warn(
        "mesh '", path,
        "': only the built-in shapes (Box, Plane, Quad, Sphere, Cylinder, Cone, Capsule, Wedge) are known");
    return nullptr;
  });
}

void Mesh::Clear() {
  positions_.clear();
  normals_.clear();
  uvs_.clear();
  colors_.clear();
  indices_.clear();
  boundsMin_ = boundsMax_ = Vec3(0);
  ++version_;
}

void Mesh::SetVertices(std::span<const Vec3> positions) {
  positions_.assign(positions.begin(), positions.end());
  // Attributes of another length no longer match; they are dropped rather than read past the end.
  if (normals_.size() != positions_.size()) normals_.clear();
  if (uvs_.size() != positions_.size()) uvs_.clear();
  if (colors_.size() != positions_.size()) colors_.clear();
  RecalculateBounds();
  ++version_;
}

void Mesh::SetNormals(std::span<const Vec3> normals) {
  if (normals.size() != positions_.size()) {
    Log::Warn("mesh '", name, "': ", normals.size(), " normals for ", positions_.size(),
              " vertices; ignored");
    return;
  }
  normals_.assign(normals.begin(), normals.end());
  ++version_;
}

void Mesh::SetUVs(std::span<const Vec2> uvs) {
  if (uvs.size() != positions_.size()) {
    Log::Warn("mesh '", name, "': ", uvs.size(), " texture coordinates for ", positions_.size(),
              " vertices; ignored");
    return;
  }
  uvs_.assign(uvs.begin(), uvs.end());
  ++version_;
}

void Mesh::SetColors(std::span<const Color> colors) {
  if (colors.size() != positions_.size()) {
    Log::Warn("mesh '", name, "': ", colors.size(), " colours for ", positions_.size(), " vertices; ignored");
    return;
  }
  colors_.assign(colors.begin(), colors.end());
  ++version_;
}

bool Mesh::SetTriangles(std::span<const uint32_t> indices) {
  if (indices.size() % 3 != 0) {
    Log::Warn("mesh '", name, "': ", indices.size(), " triangle indices is not a multiple of 3; ignored");
    return false;
  }
  for (uint32_t i : indices)
    if (i >= positions_.size()) {
      Log::Warn("mesh '", name, "': triangle index ", i, " is past the ", positions_.size(),
                " vertices; ignored");
      return false;
    }
  indices_.assign(indices.begin(), indices.end());
  ++version_;
  return true;
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> acc(positions_.size(), Vec3(0));
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const Vec3& a = positions_[indices_[t]];
    const Vec3& b = positions_[indices_[t + 1]];
    const Vec3& c = positions_[indices_[t + 2]];
    // Clockwise front faces in a left-handed space: (b - a) x (c - a) points out of the front.
    Vec3 n = glm::cross(b - a, c - a);
    acc[indices_[t]] += n;
    acc[indices_[t + 1]] += n;
    acc[indices_[t + 2]] += n;
  }
  for (auto& n : acc) {
    n = Normalized(n);
    if (n == Vec3(0)) n = axis::kUp;
  }
  normals_ = std::move(acc);
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (positions_.empty()) {
    boundsMin_ = boundsMax_ = Vec3(0);
    return;
  }
  boundsMin_ = boundsMax_ = positions_[0];
  for (const Vec3& p : positions_) {
    boundsMin_ = glm::min(boundsMin_, p);
    boundsMax_ = glm::max(boundsMax_, p);
  }
}

}  // namespace engine

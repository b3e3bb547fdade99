/*
 * Builds the mesh for a sprite or a plain coloured rectangle. MeshInputsChanged compares the
 * current settings with the snapshot from its last change, and OnPopulateMesh then reads the live
 * fields to emit the geometry. That is a single quad, up to nine quads for a sliced sprite, or a
 * cut quad or triangle fan for a partial fill. Positions and texture coordinates are derived from
 * the same fractions in a fill, so a partial fill crops the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/render/Texture.h"

namespace engine {

// The unnamed argument only picks the overload by its type; the table is built once and outlives
// every caller's reference.
const std::vector<std::pair<ImageType, const char*>>& EnumNamesOf(ImageType) {
  static const std::vector<std::pair<ImageType, const char*>> names = {
      {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Filled, "Filled"}};
  return names;
}

const std::vector<std::pair<FillMethod, const char*>>& EnumNamesOf(FillMethod) {
  static const std::vector<std::pair<FillMethod, const char*>> names = {
      {FillMethod::Horizontal, "Horizontal"},
      {FillMethod::Vertical, "Vertical"},
      {FillMethod::Radial360, "Radial360"}};
  return names;
}

void Image::Reflect(TypeBuilder<Image>& t) {
  ReflectGraphic(t);
  t.Field("sprite", &Image::sprite)
      .Field("imageType", &Image::type)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("fillCenter", &Image::fillCenter)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise);
}

const Texture* Image::mainTexture() const {
  const Sprite* s = sprite.get();
  return s ? s->texture.get() : nullptr;
}

Image::Inputs Image::Current() const {
  return {sprite.get(), type, preserveAspect, fillCenter, fillClockwise, fillMethod, fillAmount, fillOrigin};
}

// Answering true also stores the new snapshot, so a second call without changes answers false; the
// caller has to act on the first answer. hasBuilt_ forces a true the first time.
bool Image::MeshInputsChanged() {
  const Inputs now = Current();
  if (hasBuilt_ && now == built_) return false;
  built_ = now;
  hasBuilt_ = true;
  return true;
}

namespace {

// Position of a point given as a fraction of the rectangle, and its texture coordinate.
struct Mapper {
  Rect r;
  Vec2 uvMin, uvMax;
  Vec2 Pos(Vec2 f) const { return r.min + r.size * f; }
  Vec2 Uv(Vec2 f) const { return uvMin + (uvMax - uvMin) * f; }
};

// Where a ray from the centre at angle a (radians, 0 pointing right, counter-clockwise) leaves the
// unit square [0, 1]^2.
Vec2 SquareEdge(float a) {
  const Vec2 d(std::cos(a), std::sin(a));
  // Distance along the ray to the left or right side, half a unit from the centre. A nearly
  // vertical ray gets a huge value, so the other side wins the min. At 45 degrees both are about
  // 0.707, which gives the corner (1, 1).
  const float tx = std::abs(d.x) > 1e-6f ? 0.5f / std::abs(d.x) : 1e9f;
  const float ty = std::abs(d.y) > 1e-6f ? 0.5f / std::abs(d.y) : 1e9f;
  return Vec2(0.5f) + d * std::min(tx, ty);
}

}  // namespace

void Image::OnPopulateMesh(VertexHelper& vh, const Rect& rect) {
  const Sprite* s = sprite.get();
  Rect r = rect;
  Vec2 uvMin(0), uvMax(1);
  if (s) {
    uvMin = s->UvAt(Vec2(0));
    uvMax = s->UvAt(s->size());
  }
  // The size checks keep the divisions below away from zero.
  if (preserveAspect && s && s->size().x > 0 && s->size().y > 0 && r.size.x > 0 && r.size.y > 0) {
    const float spriteAspect = s->size().x / s->size().y;
    const float rectAspect = r.size.x / r.size.y;
    Vec2 size = r.size;
    // Shrinks one axis and centres the result: a 200x100 sprite in a 100x100 rectangle becomes
    // 100x50, moved up by 25.
    if (spriteAspect > rectAspect)
      size.y = r.size.x / spriteAspect;
    else
      size.x = r.size.y * spriteAspect;
    r.min += (r.size - size) * 0.5f;
    r.size = size;
  }

  // A sliced image without a sprite or borders falls through to the plain quad. This branch uses
  // the whole rect on screen if preserveAspect is off, else the fitted one.
  if (type == ImageType::Sliced && s && (s->border.x + s->border.y + s->border.z + s->border.w) > 0) {
    // Borders keep their size in UI units, shrunk evenly when the rectangle is smaller than them.
    Vec4 b = s->border;
    // Left and right borders of 30 in a width of 40 scale by 2/3 to 20 each, leaving no width for
    // the middle column.
    const float sx = (b.x + b.z) > r.size.x && (b.x + b.z) > 0 ? r.size.x / (b.x + b.z) : 1.0f;
    const float sy = (b.y + b.w) > r.size.y && (b.y + b.w) > 0 ? r.size.y / (b.y + b.w) : 1.0f;
    const float xs[4] = {r.min.x, r.min.x + b.x * sx, r.max().x - b.z * sx, r.max().x};
    const float ys[4] = {r.min.y, r.min.y + b.y * sy, r.max().y - b.w * sy, r.max().y};
    const Vec2 sz = s->size();
    // Texture cuts use the unscaled borders, so shrunken borders show their whole art, only
    // smaller.
    const float us[4] = {s->UvAt({0, 0}).x, s->UvAt({b.x, 0}).x, s->UvAt({sz.x - b.z, 0}).x, s->UvAt(sz).x};
    const float vs[4] = {s->UvAt({0, 0}).y, s->UvAt({0, b.y}).y, s->UvAt({0, sz.y - b.w}).y, s->UvAt(sz).y};
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        if (x == 1 && y == 1 && !fillCenter) continue;
        // Skips cells without area, such as a side with no border or a squeezed-out middle.
        if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
        vh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, color);
      }
    return;
  }

  const Mapper m{r, uvMin, uvMax};
  if (type != ImageType::Filled) {
    vh.AddQuad(r.min, r.max(), uvMin, uvMax, color);
    return;
  }
  const float amount = Clamp01(fillAmount);
  if (amount <= 0) return;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Vec2 f0(0), f1(1);
    const int axisIndex = fillMethod == FillMethod::Horizontal ? 0 : 1;
    // Origin 1 fills from the right or top, any other value from the left or bottom. An amount of
    // 0.25 covers 0.75 to 1 in the first case and 0 to 0.25 in the second.
    if (fillOrigin == 1)
      f0[axisIndex] = 1 - amount;
    else
      f1[axisIndex] = amount;
    vh.AddQuad(m.Pos(f0), m.Pos(f1), m.Uv(f0), m.Uv(f1), color);
    return;
  }
  // Radial: a fan from the centre over the swept part of the rectangle's outline.
  const float startAngles[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
  const float start = startAngles[std::clamp(fillOrigin, 0, 3)];
  // Angles grow counter-clockwise, so a clockwise fill sweeps negatively: a quarter from the
  // bottom runs from -90 to -180 degrees, ending at the left.
  const float sweep = amount * 2 * kPi * (fillClockwise ? -1.0f : 1.0f);
  // A full turn takes 64 steps and a quarter 16; tiny amounts still get 4.
  const int steps = std::max(4, static_cast<int>(std::ceil(amount * 64)));
  // The helper may already hold vertices, so indices count from here: rim point i is center + 1 +
  // i.
  const int center = vh.currentVertCount();
  vh.AddVert(Vec3(m.Pos(Vec2(0.5f)), 0), color, m.Uv(Vec2(0.5f)));
  for (int i = 0; i <= steps; ++i) {
    const Vec2 f = SquareEdge(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
    vh.AddVert(Vec3(m.Pos(f), 0), color, m.Uv(f));
    if (i > 0) {
      // The previous and current rim points swap places with the direction, so both fills wind
      // their triangles the same way.
      if (fillClockwise)
        vh.AddTriangle(center, center + i, center + i + 1);
      else
        vh.AddTriangle(center, center + i + 1, center + i);
    }
  }
}

}  // namespace engine

#pragma once
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

// One corner of an overlay triangle: position in the space the draw's transform maps to clip
// space, texture coordinate, and a colour multiplied with the texture.
struct OverlayVertex {
  Vec3 position{0};
  Vec2 uv{0};
  Color color = Color::White();
};

}  // namespace engine

#pragma once
// A picture for images: a region of a texture, with borders (in pixels) that stay unstretched
// when the image is sliced. One pixel of a sprite is one UI unit.
//
// Loaded by path ("sprites/button.png"); an optional "<picture>.sprite.yaml" next to it gives
// border: [left, bottom, right, top] and rect: [x, y, width, height] in pixels.
#include <memory>

#include "engine/math/Math.h"

namespace engine {

class Assets;
class Texture;

class Sprite {
 public:
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vec4 rect, Vec4 border = Vec4(0));
  static void RegisterLoader(Assets& assets);

  std::shared_ptr<Texture> texture;
  Vec4 rect{0};    // x, y, width, height in texture pixels (rows bottom to top)
  Vec4 border{0};  // left, bottom, right, top in pixels

  Vec2 size() const { return {rect.z, rect.w}; }
  // Texture coordinates of a point given in sprite pixels from its bottom-left corner.
  Vec2 UvAt(Vec2 spritePixel) const;
};

}  // namespace engine

#pragma once
// A texture drawn over the rectangle through a rectangle of texture coordinates (the video
// player's frames, render targets, pictures made in code).
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  AssetRef<Texture> texture;
  Vec4 uvRect{0, 0, 1, 1};  // x, y, width, height in texture coordinates

  static void Reflect(TypeBuilder<RawImage>& t);

  void SetTexture(std::shared_ptr<Texture> t) {
    texture.asset = std::move(t);
    texture.path.clear();
  }
  // Read at every draw: a texture swapped or rewritten needs no rebuild.
  const Texture* mainTexture() const override { return texture.get(); }

 protected:
  void OnPopulateMesh(VertexHelper& vh, const Rect& r) override;
  bool MeshInputsChanged() override;

 private:
  Vec4 builtUv_{-1};
};

}  // namespace engine

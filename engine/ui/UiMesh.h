#pragma once
// A graphic whose vertices another component supplies: it calls SetFill with a function that
// fills the mesh, and SetVerticesDirty whenever the vertices should be rebuilt.
#include <functional>
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class UiMesh : public Graphic {
 public:
  using Fill = std::function<void(VertexHelper&, const Rect&)>;
  AssetRef<Texture> texture;

  static void Reflect(TypeBuilder<UiMesh>& t);

  void SetFill(Fill fill) {
    fill_ = std::move(fill);
    SetVerticesDirty();
  }
  void SetTexture(std::shared_ptr<Texture> t) {
    texture.asset = std::move(t);
    texture.path.clear();
  }
  const Texture* mainTexture() const override { return texture.get(); }

 protected:
  void OnPopulateMesh(VertexHelper& vh, const Rect& r) override {
    if (fill_) fill_(vh, r);
  }

 private:
  Fill fill_;
};

}  // namespace engine

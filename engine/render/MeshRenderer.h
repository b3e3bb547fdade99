#pragma once
// Draws its object's MeshFilter mesh with a material. Drawn while enabled and active.
#include <array>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Component {
 public:
  AssetRef<Material> material;
  bool castShadows = true;
  bool receiveShadows = true;

  static void Reflect(TypeBuilder<MeshRenderer>& t);
  Material* GetMaterial() const { return material.get(); }
  void SetMaterial(std::shared_ptr<Material> m) {
    material.path = m ? m->name : "";
    material.asset = std::move(m);
  }
  // The sibling MeshFilter, looked up once.
  MeshFilter* filter() const;
  // The eight corners of its mesh's bounding box, in world space; false without a mesh.
  bool WorldBoundsCorners(std::array<Vec3, 8>& out) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  mutable MeshFilter* filter_ = nullptr;
};

}  // namespace engine

#pragma once
// Holds the mesh an object shows (drawn by its MeshRenderer). Scene data names a built-in shape
// ("Box", "Sphere", ...); code can give any mesh.
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  AssetRef<Mesh> mesh;

  static void Reflect(TypeBuilder<MeshFilter>& t) { t.Field("mesh", &MeshFilter::mesh); }
  Mesh* GetMesh() const { return mesh.get(); }
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh.asset; }
  void SetMesh(std::shared_ptr<Mesh> m) {
    mesh.path = m ? m->name : "";
    mesh.asset = std::move(m);
  }
};

}  // namespace engine
